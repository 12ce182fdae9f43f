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

// What the fortune pages are drawn from besides their page frame (PageFrame with the red bar):
// the theme's background and the title button of the star-sign pages.
namespace FortuneViews {

// The theme's background picture over the whole screen.
std::shared_ptr<qk::ImageView> background();

struct TitleButton {
    std::shared_ptr<qk::Button> button; // named `name`
    std::shared_ptr<qk::Label> label; // white and bold, centred in the button
};
// A button across the middle of a title bar, showing its label; `pressed` runs only while
// `owner` lives.
TitleButton titleButton(qk::View& bar, const std::string& name, qk::Owner owner, std::function<void()> pressed);

} // namespace FortuneViews
