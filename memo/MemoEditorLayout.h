#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>

// The memo editor's frames by device class and system version, and how its scroll area makes
// room for the keyboard: plain numbers, so the rules are tested without the screen.
namespace MemoEditorLayout {

enum class DeviceLayout {
    Wide, // 375 or 414 points wide
    Tall, // 320 wide, taller than 500, system 7 or later
    TallEarly, // the same before system 7
    Small, // every other phone, system 7 or later
    SmallEarly,
};

DeviceLayout layoutFor(bool wide, bool tall, double systemVersion);

struct Frames {
    qk::Rect view; // the view and the background picture
    bool topBandHidden = false;
    double topBandHeight = 58;
    bool middleBandHidden = false;
    double middleBandY = 58;
    double middleBandHeight = 470;
    bool bottomBandHidden = false;
    double scrollY = 58;
    double scrollHeight = 470;
    double imagesMiddleHeight = 470; // the middle band without a keyboard
    bool secondBackgroundShown = false;
    std::optional<qk::Rect> gengduobeijing; // none: where the editor puts it anyway
    bool toolBarAtBottom = true; // the bottom tool bar sits 40 points above the view's bottom
    double centredShift = 0; // the header's date texts move right by this
};

Frames frames(DeviceLayout layout, double width, double height);

// Above this the scroll area gives up the keyboard's height when editing starts.
double shrinkLimit(DeviceLayout layout, double height);
// Below this the scroll area takes the keyboard's height back when the keyboard goes.
double restoreLimit(DeviceLayout layout, double height);

// What a keyboard notification does to the scroll area beyond the tool bar and the middle band,
// from the keyboard's height now and before it: systems before 7 follow the Chinese keyboard's
// candidate bar (216 ↔ 252 points) by 36 points.
enum class KeyboardStep { Nothing, MakeRoom, Grow36, Shrink36 };
KeyboardStep keyboardStep(double systemVersion, int height, int previousHeight);

} // namespace MemoEditorLayout
