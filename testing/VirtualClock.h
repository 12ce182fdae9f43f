#pragma once

#include "platform/foundation/Clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace qk::testing {

// 2020-05-23 10:00 in Asia/Shanghai.
Time defaultStartTime();

// Pumps the main loop without moving the installed clock until `done` holds, waiting in real time
// for a post. Only for answers from outside the worker pool (the HTTP client's transfer thread, a
// server): work on the pool is settled by advancing the virtual clock, even by zero. Returns false
// once `limit` of real time has passed.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Installs a virtual clock for one test and puts the previous clock back afterwards. The main loop's
// pending timers, tasks and frame steps are dropped on the way in and out, so tests don't leak into
// each other.
class VirtualClockGuard {
public:
    explicit VirtualClockGuard(Time start = defaultStartTime());
    ~VirtualClockGuard();
    VirtualClockGuard(const VirtualClockGuard&) = delete;
    VirtualClockGuard& operator=(const VirtualClockGuard&) = delete;

    VirtualClock& clock() { return *m_clock; }
    Time now() const { return m_clock->now(); }
    void advance(Seconds seconds) { m_clock->advance(seconds); }
    void advance(double seconds) { m_clock->advance(seconds); }

    // pumpUntil with this clock installed.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    std::shared_ptr<VirtualClock> m_clock;
    std::shared_ptr<Clock> m_previous;
};

} // namespace qk::testing
