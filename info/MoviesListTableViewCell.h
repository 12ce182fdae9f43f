#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace qk {
class Button;
}

// A row of the movie page: the poster at the left, the film's name and its short description
// beside it, a hairline at the foot, and an invisible button over the row whose title carries the
// film's packed page.
class MoviesListTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MoviesListTableViewCell";
    static constexpr double kHeight = 135;

    explicit MoviesListTableViewCell(double width);

    // The hairline's thickness for the device class, put on `lineLabel`.
    void awakeFromNib();
    // Shows `movie` (`pic`, `title`, `summary`; `mid` for the packed page).
    void show(const qk::Plist& movie);

    std::shared_ptr<qk::Label> lineLabel;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Label> contentLabel;
    std::shared_ptr<qk::ImageView> movieImageView;
    double lineConstraint = 0.5;
    std::shared_ptr<qk::Button> touchMovieBtn;

    std::string className() const override { return "MoviesListTableViewCell"; }
};
