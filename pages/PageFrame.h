#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class NavigationController;
class View;
class ViewController;
} // namespace qk

// The frame a page is drawn in: a view over the whole screen with a background picture, the top
// bar picture with a centred title, the translucent pane below the bar down to 28 points above
// the bottom (for the pages that want one), and the bar's back and right buttons. Every action of
// the frame runs only while its owner, the page, is alive.
struct PageFrame {
    static constexpr double kBarHeight = 58;
    static constexpr double kBottomMargin = 28;

    // A button of the bar, named after its action: a white title, or the bundle's picture.
    struct BarButton {
        std::string action;
        std::string title;
        qk::Rect frame;
        std::function<void()> pressed;
        const char* picture = nullptr;
    };

    // The bar: the bundle's bar picture with the title and buttons over it, or the fortune pages'
    // red bar, a view 64 points high holding the back button, on a 320 x 480 view with a status
    // strip; the red bar's title comes with setTitle.
    enum class Bar { Picture, Red };

    struct Options {
        std::string viewName;
        Bar bar = Bar::Picture;
        // The theme's background when none is given.
        std::optional<qk::Image> background;
        double barHeight = kBarHeight;
        // The translucent pane below the bar, over a white view.
        bool pane = true;
        std::string title;
        // The title runs across the bar from 60 points in from either side.
        double titleTop = 22;
        double titleHeight = 30;
        // The page's way back, which Escape presses.
        std::optional<BarButton> back;
        std::optional<BarButton> right;
        // A swipe to the right does what the back button does.
        bool swipeBack = false;
    };

    static PageFrame build(Options options, qk::Owner owner);

    // The red bar alone, laid out for a 320-point screen: 58 points high, the back button named
    // `backName` titled 返回.
    struct RedBar {
        std::shared_ptr<qk::View> view;
        std::shared_ptr<qk::Button> back;
    };
    static RedBar redBar(const std::string& backName, qk::Owner owner, std::function<void()> back);

    // The bar's title: the title label's text, or for the red bar a white title across its middle.
    void setTitle(const std::string& title);

    // A bar button added after the build.
    std::shared_ptr<qk::Button> addBarButton(
        const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed);
    // The page's way back in the bar (返回, or 取消 on a page that is a question), what Escape presses.
    std::shared_ptr<qk::Button> addBackBarButton(
        const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed);
    // The back button of the memo pages: the bar's left arrow.
    std::shared_ptr<qk::Button> addBackButton(const std::string& action, std::function<void()> pressed);
    // A picture over what the page holds so far.
    std::shared_ptr<qk::ImageView> addPicture(
        const std::string& name, const qk::Rect& frame, const char* image = nullptr);
    // A white-titled button named after its action.
    std::shared_ptr<qk::Button> addButton(
        qk::View& parent, const std::string& action, const qk::Rect& frame, std::function<void()> pressed);

    // The page's content area below the bar.
    qk::Rect content() const;

    // Hides the page's view and reveals what lies under it from the left.
    static void revealOut(qk::View& pageView, std::function<void()> ended);
    // The same, then takes the view out of its superview.
    static void close(qk::View& pageView);
    // The navigation controller that holds `page`, or, for a page whose view lies over another
    // page's view, the one that holds that page; null when none does.
    static qk::NavigationController* navigationOf(qk::ViewController& page);

    qk::Owner owner;
    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxMiddle; // none without a pane
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Button> backButton;
    std::shared_ptr<qk::Button> rightButton;
    std::shared_ptr<qk::View> headView; // the red bar
    std::shared_ptr<qk::Label> statusLabel; // with the red bar
};
