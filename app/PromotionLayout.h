#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Forward.h"

#include <functional>
#include <string>

#include <memory>

// The three device classes the promotion and about pages lay out for.
enum class PageDevice { Wide, FourInch, ThreePointFiveInch };

namespace PromotionLayout {

// The device class of the screen the program runs on.
PageDevice currentDevice();

// The view and background of the product page.
qk::Rect productPageFrame(PageDevice device, qk::Size screen);

// The about page's frames; the translucent overlay is only for systems before version 7.
struct AboutFrames {
    qk::Rect view; // also `beijing` and `touming`
    qk::Rect text;
    qk::Rect top;
    qk::Rect middle;
};
AboutFrames aboutPageFrames(PageDevice device, qk::Size screen);

// How a page leaves: its view is hidden at once, a reveal from the left shows it going, and
// `ended` runs when the transition is over.
enum class BackLayer { Superview, OwnView };
void slideOut(qk::View& pageView, double duration, BackLayer layer, std::function<void()> ended);

// A button of the pages' layouts with a white title, added on top of `parent` and named after its
// action so that tests and scripts find it; `pressed` runs while `owner` (the page) lives.
std::shared_ptr<qk::Button> actionButton(qk::View& parent, const std::string& action, const std::string& title,
    const qk::Rect& frame, qk::Owner owner, std::function<void()> pressed);

} // namespace PromotionLayout
