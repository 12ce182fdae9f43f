#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"

#include <algorithm>

namespace qk {

namespace {

// A repeating timer with no interval would fire on every pass and starve the loop.
constexpr Seconds shortestRepeat { 0.0001 };

} // namespace

Timer::Timer(Seconds interval, Owner target, std::function<void(Timer&)> fire, Repeats repeats)
    : m_interval(repeats == Repeats::Yes ? std::max(interval, shortestRepeat) : std::max(interval, Seconds::zero()))
    , m_target(std::move(target))
    , m_fire(std::move(fire))
    , m_repeats(repeats)
{
}

std::shared_ptr<Timer> Timer::scheduledTimer(
    Seconds interval, Owner target, std::function<void(Timer&)> fire, Repeats repeats)
{
    std::shared_ptr<Timer> timer(new Timer(interval, std::move(target), std::move(fire), repeats));
    auto& loop = RunLoop::main();
    loop.schedule(timer, now() + timer->m_interval);
    return timer;
}

void Timer::invalidate()
{
    if (m_valid.exchange(false))
        RunLoop::main().unschedule(*this);
}

Time Timer::fireDate() const
{
    std::lock_guard lock(RunLoop::main().m_mutex);
    return m_fireDate;
}

std::shared_ptr<Timer> performAfterDelay(Owner owner, Seconds delay, std::function<void()> call)
{
    return Timer::scheduledTimer(
        delay, std::move(owner), [call = std::move(call)](Timer&) { call(); }, Repeats::No);
}

void performEachNewDay(Owner owner, std::function<void()> call)
{
    // A moment after midnight, so that the day read in `call` is surely the new one.
    constexpr double kPastMidnight = 1.0;
    Date now(qk::now());
    Date midnight = dateFrom(addDays(components(now).civilDate(), 1));
    double delay = std::max(0.0, midnight.timeIntervalSinceDate(now)) + kPastMidnight;
    Owner next = owner;
    performAfterDelay(std::move(owner), Seconds(delay), [next = std::move(next), call = std::move(call)]() mutable {
        call();
        performEachNewDay(std::move(next), std::move(call));
    });
}

} // namespace qk
