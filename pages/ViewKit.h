#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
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

// How a page sets a text: the font, the colour and where the line sits across its box.
struct TextStyle {
    qk::Font font;
    qk::Color colour;
    qk::TextAlignment alignment = qk::TextAlignment::Left;
};

// A label in `style`.
std::shared_ptr<qk::Label> label(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const TextStyle& style);

// A picture, showing the bundle's image `image` when one is named.
std::shared_ptr<qk::ImageView> picture(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const char* image = nullptr);

// A picture no test looks for (a band, a badge, a part of a drawing), showing `image`.
std::shared_ptr<qk::ImageView> picture(qk::View& parent, const qk::Rect& frame, const qk::Image& image = {});

// A button named after its action; `pressed` runs only while `owner`, the page, is alive.
std::shared_ptr<qk::Button> button(
    qk::View& parent, const std::string& action, const qk::Rect& frame, qk::Owner owner, std::function<void()> pressed);
// A button named `name` with no action yet: one that only shows, or whose action is bound later
// with onTap.
std::shared_ptr<qk::Button> button(qk::View& parent, const std::string& name, const qk::Rect& frame);

// A button titled `title` in `style`'s font and colour.
std::shared_ptr<qk::Button> button(qk::View& parent, const std::string& action, const qk::Rect& frame,
    const std::string& title, const TextStyle& style, qk::Owner owner, std::function<void()> pressed);

// Makes `button` call `action` when tapped, while `owner` is alive; an empty action does nothing.
void onTap(qk::Button& button, qk::Owner owner, std::function<void()> action);

} // namespace ViewKit
