#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// The wall's small factories on platform classes: colours from hexadecimal texts, and buttons,
// labels and picture views made in one call.
namespace AWCategories {

// "#eaeaea", "0Xeaeaea" or "eaeaea", trimmed and in any case; nothing when the text is not six
// hexadecimal digits after its prefixes.
std::optional<qk::Color> colorWithHexString(std::string_view text, double alpha);
// The same for the wall's own fixed colours, where no colour means a clear one.
qk::Color hexColor(std::string_view text, double alpha = 1);

std::shared_ptr<qk::Button> buttonWithTitle(const std::string& title, const std::string& backgroundImage,
    const std::string& highlightImage, qk::Owner owner, std::function<void()> action);
// A close button for a navigation bar, from the wall's picture bundle.
std::shared_ptr<qk::Button> dmDefaultBackButton(qk::Owner owner, std::function<void()> action);
std::shared_ptr<qk::Label> labelWithRect(const qk::Rect& frame, double fontSize, const qk::Color& textColor);
std::shared_ptr<qk::ImageView> imageView(const qk::Rect& frame, const std::string& imageName);

} // namespace AWCategories
