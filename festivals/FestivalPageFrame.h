#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class NavigationController;
class ViewController;
class ImageView;
class Label;
class View;
} // namespace qk

// The frame the festival pages share: the theme background, the 58-point top bar with its title
// and buttons, and the translucent middle pane down to 28 points above the bottom.
struct FestivalPageFrame {
    // The bar buttons' actions run only while `owner`, the page, is alive.
    static FestivalPageFrame build(const std::string& viewName, qk::Owner owner);

    // The page's content area below the bar.
    qk::Rect content() const;

    // A bar button named after its action so that tests and scripts find it.
    std::shared_ptr<qk::Button> addBarButton(
        const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed);

    // The navigation controller that holds `page`, or, for a page whose view lies over another
    // page's view, the one that holds that page; null when none does.
    static qk::NavigationController* navigationOf(qk::ViewController& page);

    // Hides the page's view and reveals what lies under it from the left.
    static void revealOut(qk::View& pageView, std::function<void()> ended);

    qk::Owner owner;
    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::Label> titleLabel;
};
