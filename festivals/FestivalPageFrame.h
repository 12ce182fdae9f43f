#pragma once

#include "pages/PaneFrame.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class NavigationController;
class ViewController;
class View;
} // namespace qk

// The frame the festival pages share: the theme background, the 58-point top bar with its title
// and buttons, and the translucent middle pane down to 28 points above the bottom.
struct FestivalPageFrame : PaneFrame {
    // The bar buttons' actions run only while `owner`, the page, is alive.
    static FestivalPageFrame build(const std::string& viewName, qk::Owner owner);

    // The page's content area below the bar.
    qk::Rect content() const;

    // The navigation controller that holds `page`, or, for a page whose view lies over another
    // page's view, the one that holds that page; null when none does.
    static qk::NavigationController* navigationOf(qk::ViewController& page);

    // Hides the page's view and reveals what lies under it from the left.
    static void revealOut(qk::View& pageView, std::function<void()> ended);
};
