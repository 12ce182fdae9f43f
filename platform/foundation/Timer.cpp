#include "platform/foundation/Timer.h"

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

} // namespace qk
