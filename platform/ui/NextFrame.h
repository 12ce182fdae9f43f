#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>

namespace qk {

// Runs `task` on the main loop once the frame its next pass paints is drawn (on the pass after
// that one), unless `owner` is gone by then: work that is needed soon, but not in that frame.
void afterNextFrame(Owner owner, std::function<void()> task);

} // namespace qk
