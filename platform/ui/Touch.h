#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Forward.h"

#include <vector>

namespace qk {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What a touch comes from, as the host saw it: a finger on the screen (a touch screen, a script's
// tap and swipe) or the desktop's mouse. A finger drags the page; the mouse's drag over a text being
// edited selects. The host says which: no view guesses it from the moves.
enum class TouchSource { Finger, Mouse };

// One finger on the screen. Locations are kept in window coordinates and converted on request.
struct Touch {
    Point windowLocation;
    Point previousWindowLocation;
    TouchPhase phase = TouchPhase::Began;
    double timestamp = 0; // seconds of the clock
    int tapCount = 1;
    View* view = nullptr; // the view the touch began in
    Window* window = nullptr;
    TouchSource source = TouchSource::Finger; // the same for every phase of one touch

    // Location in `view`'s own coordinates; window coordinates when `view` is null.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
};

using Touches = std::vector<Touch>;

} // namespace qk
