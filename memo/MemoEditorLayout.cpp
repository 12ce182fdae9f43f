#include "memo/MemoEditorLayout.h"

namespace MemoEditorLayout {

DeviceLayout layoutFor(bool wide, bool tall, double systemVersion)
{
    bool modern = systemVersion >= 7;
    if (wide)
        return DeviceLayout::Wide;
    if (tall)
        return modern ? DeviceLayout::Tall : DeviceLayout::TallEarly;
    return modern ? DeviceLayout::Small : DeviceLayout::SmallEarly;
}

Frames frames(DeviceLayout layout, double width, double height)
{
    Frames f;
    switch (layout) {
    case DeviceLayout::Wide:
        f.view = { 0, 0, width, height };
        f.middleBandHeight = height - 98;
        f.scrollHeight = height - 98;
        f.imagesMiddleHeight = height - 98;
        f.gengduobeijing = qk::Rect { 19, height - 130, width - 39, 61 };
        f.centredShift = (width - 320) / 2;
        break;
    case DeviceLayout::Tall:
        f.view = { 0, 0, 320, 568 };
        f.gengduobeijing = qk::Rect { 19, 438, 281, 61 };
        break;
    case DeviceLayout::TallEarly:
        f.view = { 0, 0, 320, 548 };
        f.topBandHidden = true;
        f.middleBandHidden = true;
        f.bottomBandHidden = true;
        f.scrollY = -40;
        f.secondBackgroundShown = true;
        f.gengduobeijing = qk::Rect { 19, 418, 281, 61 };
        break;
    case DeviceLayout::Small:
        f.view = { 0, 0, 320, 480 };
        f.middleBandHeight = 382;
        f.scrollY = 60;
        f.scrollHeight = 380;
        f.imagesMiddleHeight = 382;
        f.toolBarAtBottom = false;
        break;
    case DeviceLayout::SmallEarly:
        f.view = { 0, 0, 320, 460 };
        f.topBandHeight = 38;
        f.middleBandY = 38;
        f.middleBandHeight = 382;
        f.scrollY = 40;
        f.scrollHeight = 380;
        f.imagesMiddleHeight = 382;
        f.toolBarAtBottom = false;
        break;
    }
    return f;
}

double shrinkLimit(DeviceLayout layout, double height)
{
    switch (layout) {
    case DeviceLayout::Wide:
        return height - 267;
    case DeviceLayout::Tall:
    case DeviceLayout::TallEarly:
        return 301;
    default:
        return 213;
    }
}

double restoreLimit(DeviceLayout layout, double height)
{
    switch (layout) {
    case DeviceLayout::Wide:
        return height - 143;
    case DeviceLayout::Tall:
    case DeviceLayout::TallEarly:
        return 425;
    default:
        return 337;
    }
}

KeyboardStep keyboardStep(double systemVersion, int height, int previousHeight)
{
    if (systemVersion > 8)
        return height != 0 && height != 216 ? KeyboardStep::MakeRoom : KeyboardStep::Nothing;
    if (systemVersion >= 8)
        return KeyboardStep::Nothing;
    if (height == 216)
        return previousHeight == 252 ? KeyboardStep::Grow36 : KeyboardStep::MakeRoom;
    if (height == 252)
        return previousHeight == 216 ? KeyboardStep::Shrink36 : KeyboardStep::MakeRoom;
    return KeyboardStep::Nothing;
}

} // namespace MemoEditorLayout
