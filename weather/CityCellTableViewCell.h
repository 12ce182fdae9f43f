#pragma once

#include "platform/ui/TableViewCell.h"

#include <array>
#include <memory>

namespace qk {
class Button;
}

// A row of four city buttons (view tags 1 to 4), 80 points each on a 320-point screen.
class CityCellTableViewCell : public qk::TableViewCell {
public:
    explicit CityCellTableViewCell(std::string reuseIdentifier);

    // Moves the four columns right by 0, 1/3, 2/3 and all of the width beyond 320 points.
    void stretchTo(double width);

    std::shared_ptr<qk::Button> btn1, btn2, btn3, btn4;
    std::array<qk::Button*, 4> buttons() const { return { btn1.get(), btn2.get(), btn3.get(), btn4.get() }; }

    static constexpr double kHeight = 40;
};
