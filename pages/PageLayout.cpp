#include "pages/PageLayout.h"

#include <array>

namespace {

constexpr std::array kRows {
    PageLayout { qk::DeviceClass::Phone35, { 320, 480 }, false, true, 64 },
    PageLayout { qk::DeviceClass::Phone4, { 320, 568 }, false, false, 64 },
    PageLayout { qk::DeviceClass::Phone47, { 375, 667 }, true, false, 64 },
    PageLayout { qk::DeviceClass::Phone55, { 414, 736 }, true, false, 64 },
};

} // namespace

const PageLayout& PageLayout::of(qk::DeviceClass device)
{
    for (const auto& row : kRows)
        if (row.device == device)
            return row;
    return kRows[1];
}

const PageLayout& PageLayout::current()
{
    return of(qk::Screen::main().deviceClass());
}
