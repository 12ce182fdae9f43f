#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace qk {

// Runs `task` on the main loop's next pass. From any thread.
void dispatchMain(std::function<void()> task);

// Runs `task` on the main loop and waits for it; on the main thread it runs at once.
void dispatchMainSync(std::function<void()> task);

// Runs `work` on the global worker pool: a few fixed threads, taking work in the order it came.
// Work there touches no views; it reports back through the main queue.
void dispatchGlobal(std::function<void()> work);

// Runs `work` on the worker pool, then hands its result to `done` on the main loop, unless `owner` is
// gone by then. `done` takes the result of `work`, or nothing when `work` returns nothing.
template <typename Work, typename Done> void dispatchGlobal(Owner owner, Work work, Done done)
{
    dispatchGlobal([owner = std::move(owner), work = std::move(work), done = std::move(done)]() mutable {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            dispatchMain([owner = std::move(owner), done = std::move(done)]() mutable { owner.runIfAlive(done); });
        } else {
            dispatchMain([owner = std::move(owner), done = std::move(done), result = work()]() mutable {
                owner.runIfAlive([&] { done(std::move(result)); });
            });
        }
    });
}

} // namespace qk
