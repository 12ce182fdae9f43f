#include "testing/VirtualClock.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace qk::testing {

Time defaultStartTime()
{
    using namespace std::chrono;
    return Time(sys_days(year(2020) / May / 23) + hours(10 - 8));
}

VirtualClockGuard::VirtualClockGuard(Time start)
    : m_clock(std::make_shared<VirtualClock>(start))
{
    RunLoop::main().discardPending();
    m_previous = Clock::install(m_clock);
}

VirtualClockGuard::~VirtualClockGuard()
{
    // Work a test left on the worker pool finishes before the test's sandbox and dictionaries go (or
    // the process exits under it); its reports to the main loop are taken in meanwhile.
    if (globalJobsInFlight() > 0 && !pumpUntil([] { return globalJobsInFlight() == 0; }, std::chrono::seconds(10)))
        NSLog("VirtualClockGuard: work on the worker pool outlived its test");
    RunLoop::main().discardPending();
    Clock::install(m_previous);
}

bool VirtualClockGuard::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return pumpUntil(done, limit);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    auto& loop = RunLoop::main();
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (loop.pumpOnce()) { }
        if (done())
            return true;
        auto left = giveUp - std::chrono::steady_clock::now();
        if (left <= decltype(left)::zero())
            return false;
        // Woken early by a post; the slice bounds the wait when a worker signals `done` without one.
        loop.waitForPost(std::min<std::chrono::nanoseconds>(left, std::chrono::milliseconds(5)));
    }
}

} // namespace qk::testing
