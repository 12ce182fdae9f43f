#include "platform/ui/NextFrame.h"

#include "platform/foundation/Dispatch.h"

namespace qk {

void afterNextFrame(Owner owner, std::function<void()> task)
{
    // A task posted now runs before the next paint; the one it posts runs only on the pass after.
    dispatchMain(owner, [owner, task = std::move(task)]() mutable { dispatchMain(std::move(owner), std::move(task)); });
}

} // namespace qk
