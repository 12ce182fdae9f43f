#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
struct Color;
class Font;
class ImageView;
class Label;
class View;
} // namespace qk

// The small views every page is made of, each added on top of `parent` and named, so that tests
// and scripts find it.
namespace ViewKit {

// A label in `font` and `colour`.
std::shared_ptr<qk::Label> label(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const qk::Font& font, const qk::Color& colour);

// A picture, showing the bundle's image `image` when one is named.
std::shared_ptr<qk::ImageView> picture(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const char* image = nullptr);

// A button named after its action; `pressed` runs only while `owner`, the page, is alive.
std::shared_ptr<qk::Button> button(
    qk::View& parent, const std::string& action, const qk::Rect& frame, qk::Owner owner, std::function<void()> pressed);
// A button named `name` with no action yet: one that only shows, or whose action is bound later
// with onTap.
std::shared_ptr<qk::Button> button(qk::View& parent, const std::string& name, const qk::Rect& frame);

// Makes `button` call `action` when tapped, while `owner` is alive.
void onTap(qk::Button& button, qk::Owner owner, std::function<void()> action);

} // namespace ViewKit
