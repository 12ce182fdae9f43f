#pragma once

#include "platform/ui/Forward.h"

#include <functional>
#include <memory>

// The ways a page comes over another besides a plain push. Each page removes its own
// view (or pops itself) when it closes.
namespace Presentations {

// Adds `page` on top of `host`, moved by (dx, dy) and shown, and animates it to its place.
void slideIn(qk::View& host, const std::shared_ptr<qk::View>& page, double dx, double dy, double duration);

// Adds `page` on top of `host` while `host` turns over from the right.
void flipIn(qk::View& host, const std::shared_ptr<qk::View>& page, double duration);

// Removes `page` from its superview while that superview turns over from the right: the way back
// from flipIn.
void flipOut(const std::shared_ptr<qk::View>& page, double duration);

// Pushes `page` without the bar's slide; the navigation view reveals it from the right instead.
void pushWithReveal(qk::NavigationController& navigation, std::shared_ptr<qk::ViewController> page, double duration);

enum class RevealFrom { Left, Bottom };

// Hides `page` at once and reveals what lies under it from the left (or from the bottom) on
// `carrier`'s layer (under "slideanimation"); `ended` runs when the reveal is over, at once without
// a carrier.
void revealOut(qk::View& page, qk::View* carrier, double duration, std::function<void()> ended,
    RevealFrom from = RevealFrom::Left);

// The same on `page`'s superview, then takes `page` out of it: a page closed for good leaves no
// hidden view behind in the page it lay over.
void revealAway(const std::shared_ptr<qk::View>& page, double duration);

} // namespace Presentations
