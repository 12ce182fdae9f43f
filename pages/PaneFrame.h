#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

// The frame that the festival and record pages share: a background picture, the 58-point top bar
// with a centred title, and the translucent pane below it down to 28 points above the bottom.
struct PaneFrame {
    static constexpr double kBarHeight = 58;
    static constexpr double kBottomMargin = 28;

    // The bar buttons' actions run only while `owner`, the page, is alive.
    static PaneFrame build(const std::string& viewName, const qk::Image& background, qk::Owner owner);

    // A white-titled bar button named after its action, so that tests and scripts find it.
    std::shared_ptr<qk::Button> addBarButton(
        const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed);

    qk::Owner owner;
    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::Label> titleLabel;
};
