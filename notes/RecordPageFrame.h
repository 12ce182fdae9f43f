#pragma once

#include "platform/foundation/RunLoop.h"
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

// The frame of the record pages: the theme background, the 58-point top bar with a title, and
// the translucent pane below it down to 28 points above the bottom.
struct RecordPageFrame {
    static constexpr double kBarHeight = 58;
    static constexpr double kBottomMargin = 28;

    // The bar buttons' actions run only while `owner`, the page, is alive.
    static RecordPageFrame build(const std::string& viewName, const std::string& title, qk::Owner owner);

    // A bar button named after its action, so that tests and scripts find it.
    std::shared_ptr<qk::Button> addBarButton(
        const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed);

    // Hides the page's view at once, reveals what lies under it from the left and then takes the
    // view out of its superview.
    static void close(qk::View& pageView);

    qk::Owner owner;
    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::Label> titleLabel;
};

// Makes `button` call `action` when tapped, while `owner` is alive.
void onTap(qk::Button& button, qk::Owner owner, std::function<void()> action);
