#pragma once

#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <functional>
#include <memory>

namespace qk {

enum class Repeats { No, Yes };

// A timer on the main loop, fired by the installed clock. The loop keeps a valid timer alive; it
// stops when invalidated or, at its next firing, when its target is gone. The callback should capture
// its target as a raw `this`: the target is held alive while it runs, and a captured shared_ptr would
// keep the target alive for as long as the timer.
class Timer {
public:
    // The first firing is `interval` from now; a repeating timer then fires every `interval` after
    // its previous due time, so it does not drift. Missed firings of a late loop are not made up.
    static std::shared_ptr<Timer> scheduledTimer(
        Seconds interval, Owner target, std::function<void(Timer&)> fire, Repeats repeats);

    void invalidate();
    bool isValid() const { return m_valid; }
    Seconds timeInterval() const { return m_interval; }
    Time fireDate() const;

private:
    friend class RunLoop;
    Timer(Seconds interval, Owner target, std::function<void(Timer&)> fire, Repeats repeats);

    Seconds m_interval;
    Owner m_target;
    std::function<void(Timer&)> m_fire;
    Repeats m_repeats;
    std::atomic<bool> m_valid { true };
    // Guarded by the loop's mutex; they order the loop's timer set.
    Time m_fireDate {};
    std::uint64_t m_order { 0 };
};

// Calls `call` once, `delay` from now, on the main loop, unless `owner` is gone by then. The returned
// timer may be invalidated to cancel the call.
std::shared_ptr<Timer> performAfterDelay(Owner owner, Seconds delay, std::function<void()> call);

// Calls `call` on the main loop just after every local midnight from now on, as long as `owner` lives:
// for what shows "today" and must follow the clock into the next day.
void performEachNewDay(Owner owner, std::function<void()> call);

} // namespace qk
