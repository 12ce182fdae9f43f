#pragma once

#include "pages/PaneFrame.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class View;
} // namespace qk

// The frame of the record pages: the theme background, the 58-point top bar with a title, and
// the translucent pane below it down to 28 points above the bottom.
struct RecordPageFrame : PaneFrame {
    // The bar buttons' actions run only while `owner`, the page, is alive.
    static RecordPageFrame build(const std::string& viewName, const std::string& title, qk::Owner owner);

    // Hides the page's view at once, reveals what lies under it from the left and then takes the
    // view out of its superview.
    static void close(qk::View& pageView);
};

// Makes `button` call `action` when tapped, while `owner` is alive.
void onTap(qk::Button& button, qk::Owner owner, std::function<void()> action);
