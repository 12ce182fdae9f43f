#pragma once

#include "platform/ui/TableViewCell.h"

#include <array>
#include <memory>

namespace qk {
class Button;
}

// A row of the dream list: three name buttons, tagged 1 to 3 from the left. On a screen wider
// than 320 points the second stands (width − 320) / 2 and the third (width − 320) further right.
class JieMengTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "JieMengTableViewCell";

    JieMengTableViewCell();

    // The button tagged 1, 2 or 3.
    qk::Button& button(int tag) const { return *m_buttons.at(std::size_t(tag - 1)); }

private:
    std::array<std::shared_ptr<qk::Button>, 3> m_buttons;
};
