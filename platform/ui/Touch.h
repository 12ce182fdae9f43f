#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Forward.h"

#include <vector>

namespace qk {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen. Locations are kept in window coordinates and converted on request.
struct Touch {
    Point windowLocation;
    Point previousWindowLocation;
    TouchPhase phase = TouchPhase::Began;
    double timestamp = 0; // seconds of the clock
    int tapCount = 1;
    View* view = nullptr; // the view the touch began in
    Window* window = nullptr;

    // Location in `view`'s own coordinates; window coordinates when `view` is null.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
};

using Touches = std::vector<Touch>;

} // namespace qk
