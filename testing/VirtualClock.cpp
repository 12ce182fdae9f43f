#include "testing/VirtualClock.h"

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
