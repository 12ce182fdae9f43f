#include "platform/foundation/Clock.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerWaits.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace qk {

namespace {

// Bounds a real-time wait so that a change of the system time is noticed within a minute.
constexpr std::chrono::nanoseconds longestWait = std::chrono::minutes(1);

// A task that keeps posting itself would hold virtual time still forever.
constexpr int mostPassesAtOneInstant = 100000;

std::mutex clockMutex;

// Outlives every static: objects that statics hold may still ask the time while they go away.
std::shared_ptr<Clock>& installed()
{
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
    return *clock;
}

} // namespace

std::shared_ptr<Clock> Clock::current()
{
    std::lock_guard lock(clockMutex);
    return installed();
}

std::shared_ptr<Clock> Clock::install(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(clockMutex);
    std::swap(installed(), clock);
    return clock;
}

Time now()
{
    return Clock::current()->now();
}

Time RealClock::now() const
{
    return std::chrono::time_point_cast<Seconds>(std::chrono::system_clock::now());
}

std::chrono::nanoseconds RealClock::idleUntil(std::optional<Time> deadline)
{
    if (!deadline)
        return longestWait;
    auto left = *deadline - now();
    if (left <= Seconds::zero())
        return std::chrono::nanoseconds::zero();
    if (left >= longestWait)
        return longestWait;
    // Round up: waking a hair early would make the loop spin until the deadline.
    return std::chrono::ceil<std::chrono::nanoseconds>(left);
}

void RealClock::sleep(Seconds seconds)
{
    if (seconds > Seconds::zero())
        std::this_thread::sleep_for(seconds);
}

VirtualClock::VirtualClock(Time start)
    : m_seconds(start.time_since_epoch().count())
{
}

Time VirtualClock::now() const
{
    return Time(Seconds(m_seconds.load()));
}

void VirtualClock::set(Time time)
{
    m_seconds = time.time_since_epoch().count();
}

std::chrono::nanoseconds VirtualClock::idleUntil(std::optional<Time> deadline)
{
    if (!deadline)
        return longestWait;
    if (*deadline > now())
        set(*deadline);
    return std::chrono::nanoseconds::zero();
}

void VirtualClock::sleep(Seconds seconds)
{
    if (seconds > Seconds::zero())
        set(now() + seconds);
}

void VirtualClock::advance(Seconds seconds)
{
    auto& loop = RunLoop::main();
    const Time target = now() + std::max(seconds, Seconds::zero());
    auto workersIdle = [] { return globalJobsInFlight() == 0; };
    bool gaveWay = false;
    auto settle = [&] {
        for (int pass = 0;; ++pass) {
            if (pass == mostPassesAtOneInstant) {
                NSLog("VirtualClock: the main loop never settled; moving on");
                return;
            }
            if (loop.pumpOnce())
                continue;
            if (workersIdle())
                return;
            if (auto& giveWay = workerWaitsGiveWay(); giveWay && giveWay()) {
                gaveWay = true;
                return;
            }
            // A worker's result comes back as a post; the pool wakes the loop when it runs dry.
            loop.waitUntil(workersIdle);
        }
    };
    bool waited = false;
    for (int stalls = 0;;) {
        settle();
        if (gaveWay)
            return;
        auto next = loop.nextDeadline();
        bool last = !next || *next > target;
        if (m_beforeMoving && !waited && (last ? target : *next) > now()) {
            // What arrives now runs at this instant, and may cancel the deadline just found.
            m_beforeMoving();
            waited = true;
            continue;
        }
        if (last)
            break;
        if (*next > now()) {
            set(*next);
            waited = false;
        } else if (++stalls == mostPassesAtOneInstant) // work still due now: a worker keeps posting
            break;
    }
    // A sleep on the way may have moved time past the target already.
    if (target > now())
        set(target);
    settle();
}

} // namespace qk
