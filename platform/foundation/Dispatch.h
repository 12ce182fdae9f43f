#pragma once

#include "platform/foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace qk {

// Runs `task` on the main loop's next pass unless `owner` is gone by then. From any thread.
void dispatchMain(Owner owner, std::function<void()> task);

// Runs `task` on the main loop and waits for it; on the main thread it runs at once. Returns false
// when the loop has shut down (at exit) and the task was dropped unrun.
bool dispatchMainSync(std::function<void()> task);

// Runs `work` on the global worker pool: a few fixed threads, taking work in the order it came.
// Work there touches no views; it reports back through the main queue. Returns false, dropping
// `work`, once the pool has shut down at exit.
bool dispatchGlobal(std::function<void()> work);

// The program's end, before anything static goes: work still queued is dropped, the main loop
// refuses posts, every wait that asks globalQueueStopping() gives up, and the call returns once
// every worker has finished the job in hand. Work dispatched afterwards is dropped. Called once,
// as the program ends; the pool does it as it goes, too.
void shutDownGlobalQueue();
// True from the start of shutDownGlobalQueue(): a worker waiting for something outside the program
// (a lock another program holds) stops waiting.
bool globalQueueStopping();

// Jobs the worker pool has taken and not finished, queued or running. A virtual clock waits for
// none to be left before it moves on, so work on the pool takes no virtual time.
int globalJobsInFlight();

// Runs `work` on the worker pool, then hands its result to `done` on the main loop, unless `owner` is
// gone by then. `done` takes the result of `work`, or nothing when `work` returns nothing.
template <typename Work, typename Done> void dispatchGlobal(Owner owner, Work work, Done done)
{
    dispatchGlobal([owner = std::move(owner), work = std::move(work), done = std::move(done)]() mutable {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            dispatchMain(std::move(owner), std::move(done));
        } else {
            dispatchMain(
                std::move(owner), [done = std::move(done), result = work()]() mutable { done(std::move(result)); });
        }
    });
}

// Reads on the worker pool whose result is wanted only while it is the latest of its kind: a fetcher
// reading its answers there while a newer request may start keeps one. It lives in its owner.
class LatestRead {
public:
    // Runs `work` on the worker pool, then `done` with its result on the main loop, unless `owner` is
    // gone by then, or another run() or a drop() came in between.
    template <typename Work, typename Done> void run(Owner owner, Work work, Done done)
    {
        const std::uint64_t ticket = m_current = ++m_started;
        dispatchGlobal(
            std::move(owner), std::move(work), [this, ticket, done = std::move(done)](auto&&... result) mutable {
                if (ticket != m_current)
                    return;
                m_current = 0;
                done(std::forward<decltype(result)>(result)...);
            });
    }
    // The read in hand, if any, goes unheard.
    void drop() { m_current = 0; }
    // A read whose result is still to be heard.
    bool pending() const { return m_current != 0; }

private:
    std::uint64_t m_current = 0; // the read to be heard; 0: none
    std::uint64_t m_started = 0;
};

} // namespace qk
