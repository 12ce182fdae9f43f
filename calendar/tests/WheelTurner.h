#pragma once

#include "platform/ui/PickerView.h"
#include "testing/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace wheeltest {

// Turns one wheel of `picker` the way a finger would: a slow drag of a few rows while the target
// is far, then a tap on its row once it is in sight. Touches stay inside `reach` (window
// coordinates), the part of the wheel that nothing covers.
inline void turnWheel(qk::testing::AppHarness& harness, qk::PickerView& picker, int component, int row, qk::Rect reach)
{
    using qk::Point;
    constexpr double rowHeight = qk::PickerView::defaultRowHeight;
    qk::View* wheel = picker.viewNamed("wheel" + std::to_string(component));
    ASSERT_NE(wheel, nullptr);
    qk::Rect onScreen = wheel->convertRectTo(wheel->bounds(), nullptr).intersection(reach);
    Point band { onScreen.midX(), wheel->convertPointTo(wheel->bounds().center(), nullptr).y };
    double below = onScreen.maxY() - band.y - 1; // room under the band that touches reach
    double above = band.y - onScreen.y() - 1;
    for (int turn = 0; turn < 60; ++turn) {
        int off = row - picker.selectedRowInComponent(component);
        if (off == 0)
            return;
        if ((off > 0 && off * rowHeight <= below + rowHeight / 2)
            || (off < 0 && -off * rowHeight <= above + rowHeight / 2)) {
            harness.tap(band + Point { 0, off * rowHeight });
        } else {
            int rows = std::clamp(off, -3, 3);
            double reachable = std::floor((rows > 0 ? below : above) / rowHeight);
            rows = int(std::clamp(double(rows), -std::max(1.0, reachable), std::max(1.0, reachable)));
            Point from = band + Point { 0, rows > 0 ? below : -above };
            harness.swipe(from, from - Point { 0, rows * rowHeight }, 2.0);
        }
        harness.advance(1);
    }
    ADD_FAILURE() << "wheel " << component << " never reached row " << row;
}

} // namespace wheeltest
