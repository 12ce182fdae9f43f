#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

// The frame of the recorder and the player: the page 320 points wide on the small screens
// (480 or 568 high, the panel 442 or 540) and the screen's bounds on the wider ones (the panel
// 28 points short of the bottom), the theme background, the 58-point top bar with a title and a
// back button, and the panel below it.
struct VoiceMemoPageFrame {
    static VoiceMemoPageFrame build(const std::string& viewName, const std::string& title, std::function<void()> back);

    static qk::Rect pageBounds();
    static double panelHeight();

    // A button named after its action, so that tests and scripts find it.
    std::shared_ptr<qk::Button> addButton(
        const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed);

    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::Label> titleLabel;
};
