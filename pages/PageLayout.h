#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Screen.h"

// What a page lays itself out by: one row for each device class, so that a page asks the row of
// the screen it runs on instead of testing the classes itself. Most pages are drawn for a
// 320-point-wide screen (480 or 568 points high); a wider screen keeps their rows' left edges and
// widens them, moves what stands at the right edge by the extra width and what stands at the
// foot by the extra height.
struct PageLayout {
    qk::DeviceClass device;
    qk::Size screen; // points
    // 375 and 414 points wide: the pages take the screen's width.
    bool wide;
    // The 3.5-inch screen, the only one shorter than 568 points.
    bool shortScreen;
    // The red bar of the fortune and almanac-search pages reaches under the status bar.
    double redBarHeight;

    // The row of the main screen's device class.
    static const PageLayout& current();
    static const PageLayout& of(qk::DeviceClass device);

    bool is(qk::DeviceClass other) const { return device == other; }
    double width() const { return screen.width; }
    double height() const { return screen.height; }
    qk::Rect bounds() const { return { 0, 0, screen.width, screen.height }; }
    double extraWidth() const { return screen.width - 320; }
    // Above the 568-point design: negative on the 3.5-inch screen.
    double extraHeight() const { return screen.height - 568; }

    // A frame of the 320-point design widened by the extra width, its left edge kept.
    qk::Rect across(const qk::Rect& frame) const
    {
        return { frame.x(), frame.y(), frame.width() + extraWidth(), frame.height() };
    }
    // A frame of the 320-point design kept at its distance from the right edge.
    qk::Rect fromRight(const qk::Rect& frame) const { return frame.offsetBy(extraWidth(), 0); }
    // A frame of the 320-point design kept in the middle of the screen's width.
    qk::Rect centred(const qk::Rect& frame) const { return frame.offsetBy(extraWidth() / 2, 0); }
    // A frame of the 568-point design kept at its distance from the bottom.
    qk::Rect fromBottom(const qk::Rect& frame) const { return frame.offsetBy(0, extraHeight()); }
    // A frame of the 568-point design reaching down as far from the bottom as there, and across
    // the width.
    qk::Rect filling(const qk::Rect& frame) const
    {
        return { frame.x(), frame.y(), frame.width() + extraWidth(), frame.height() + extraHeight() };
    }
};
