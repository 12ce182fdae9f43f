#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class Label;
} // namespace qk

// A news list row without a picture: the title, two or three lines of text, an invisible button
// over the row carrying the row's packed page string, and a hairline at the bottom.
class newsWithoutNoImageTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "newsWithoutNoImageTableViewCell";
    static constexpr double kHeight = 90;
    static constexpr double kContentHeight = 52; // three lines

    newsWithoutNoImageTableViewCell();

    // Frames for the screen width and the hairline's height.
    void awakeFromNib();
    // The row's text, right under the title (at most three lines).
    void setContentText(const std::string& text);

    std::shared_ptr<qk::Label> title;
    std::shared_ptr<qk::Label> content;
    std::shared_ptr<qk::Button> button;
    std::shared_ptr<qk::Label> lineLabel;

protected:
    // The texts start at `textX`: right of a picture, or at the margin.
    newsWithoutNoImageTableViewCell(std::string reuseIdentifier, double textX);
};
