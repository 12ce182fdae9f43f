#pragma once

#include "platform/ui/TableViewCell.h"

#include <array>
#include <memory>

namespace qk {
class Button;
}

// The information page's movie card: a title line with a "more" button, then up to three posters
// with the film's name under each, and a hairline at the foot. The card row fills it.
class MoviesTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MoviesTableViewCell";
    static constexpr double kHeight = 217;

    // `screenWidth` places the "more" button, `rowWidth` the three film slots.
    MoviesTableViewCell(double screenWidth, double rowWidth);

    // The hairline's thickness for the device class, put on `lineLabel`.
    void awakeFromNib();

    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Label> lineLabel;
    double lineConstraint = 0.5;
    // The posters' height.
    double MovieImageViewConstraint = 140;
    std::array<std::shared_ptr<qk::ImageView>, 3> filmImageView;
    std::array<std::shared_ptr<qk::Label>, 3> filmNameLabel;
    std::array<std::shared_ptr<qk::Button>, 3> filmButton;
    std::shared_ptr<qk::Button> moreButton;

    std::string className() const override { return "MoviesTableViewCell"; }
};
