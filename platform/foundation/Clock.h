#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <time.h>

namespace qk {

// A clock of the system's (CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID …) read
// in milliseconds: for timing what the program itself does, never the installed Clock's time.
inline double clockMilliseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Seconds since 1970 as a double: the same representation as a property list's date.
using Seconds = std::chrono::duration<double>;
using Time = std::chrono::sys_time<Seconds>;

// The program's time source. The programs run on the real clock; tests and the headless host install
// a virtual clock and move it forward themselves, so nothing waits on real time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Time now() const = 0;

    // The main loop has nothing to do before `deadline` (none: nothing is scheduled). Returns how long
    // it may block in real time; a posted task or quit wakes it earlier.
    virtual std::chrono::nanoseconds idleUntil(std::optional<Time> deadline) = 0;

    // Blocks the calling thread for `seconds` of this clock's time; nothing of the main loop runs
    // meanwhile, so what falls due fires late, at the next pass.
    virtual void sleep(Seconds seconds) = 0;
    // Whether sleep() holds the thread for as long as it says; a clock whose sleep only moves its
    // own time on (VirtualClock) answers false, and what waits for an answer meanwhile gets none.
    virtual bool sleepsInRealTime() const { return true; }

    static std::shared_ptr<Clock> current();
    // Installs `clock` for the whole program and returns the one it replaces.
    static std::shared_ptr<Clock> install(std::shared_ptr<Clock> clock);
};

// The installed clock's time: what application code asks for "now".
Time now();

class RealClock final : public Clock {
public:
    Time now() const override;
    std::chrono::nanoseconds idleUntil(std::optional<Time> deadline) override;
    void sleep(Seconds seconds) override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Time start);

    Time now() const override;
    // An idle loop running on virtual time skips straight to its next deadline.
    std::chrono::nanoseconds idleUntil(std::optional<Time> deadline) override;
    // Moves time on at once, without running anything.
    void sleep(Seconds seconds) override;
    bool sleepsInRealTime() const override { return false; }

    // Moves time forward by `seconds`, stopping at every timer, delayed call and animation frame that
    // falls due on the way and running the main loop there, so each happens at its own time and in
    // order. Main-queue tasks posted on the way run at the time they were posted. At each stop it
    // waits (in real time) until the worker pool has nothing in flight, so work handed to workers
    // takes no virtual time and its results arrive where it was started. advance(0) thus settles
    // everything due now. Call it on the main thread with this clock installed.
    void advance(Seconds seconds);
    void advance(double seconds) { advance(Seconds(seconds)); }

    // Called on the main thread whenever advance() is about to move time forward, once per instant:
    // a host waits there (in real time) for work outside the loop, such as network answers, to post
    // its results, which then run at the instant their work began. Unset: time moves without waiting.
    void setBeforeMoving(std::function<void()> wait) { m_beforeMoving = std::move(wait); }

private:
    void set(Time time);

    std::atomic<double> m_seconds { 0 };
    std::function<void()> m_beforeMoving;
};

} // namespace qk
