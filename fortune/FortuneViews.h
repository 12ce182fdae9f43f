#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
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

} // namespace FortuneViews
