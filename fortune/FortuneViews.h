#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

// What the fortune pages are drawn from: the theme's background, the red title bar with its
// back button, and the swipe to the right that goes back.
namespace FortuneViews {

// The theme's background picture over the whole screen.
std::shared_ptr<qk::ImageView> background();

struct TitleBar {
    std::shared_ptr<qk::View> view; // 320 x 58, as laid out for the narrow screens
    std::shared_ptr<qk::Button> back; // named `backName`, titled 返回
};
// `back` runs only while `owner`, the page, is alive.
TitleBar titleBar(const std::string& backName, qk::Owner owner, std::function<void()> back);

struct TitleButton {
    std::shared_ptr<qk::Button> button; // named `name`
    std::shared_ptr<qk::Label> label; // white and bold, centred in the button
};
// A button across the middle of a title bar, showing its label; `pressed` runs only while
// `owner` lives.
TitleButton titleButton(qk::View& bar, const std::string& name, qk::Owner owner, std::function<void()> pressed);

// The frame of a fortune page, laid out for a 320 x 480 screen: the theme's background, the red
// title bar (the screen's width, 64 points) with its back button named `backName`, and the status
// label. The back button acts only while `owner` lives.
struct Frame {
    static Frame build(
        const std::string& className, const std::string& backName, qk::Owner owner, std::function<void()> back);
    // A fixed white title in the bar.
    void setTitle(const std::string& title);

    std::shared_ptr<qk::View> view, headView;
    std::shared_ptr<qk::Button> back;
    std::shared_ptr<qk::Label> statusLabel, titleLabel;
};

} // namespace FortuneViews
