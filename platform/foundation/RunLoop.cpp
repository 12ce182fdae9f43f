/*
 * Runs a loop of passes over three shared collections (tasks, timers and frame steps) guarded by
 * one mutex. pumpOnce() makes a single pass, while run() repeats passes and sleeps on the
 * condition variable in between when no task is queued. Each stage takes its work out of the
 * shared collections under the lock and calls it with the lock released, so a callback may post,
 * schedule or add steps without deadlocking. The hooks, the pass timing and the idle total are
 * used without the lock, so they belong to the loop's thread.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include <unistd.h>

namespace qk {

// Equal dates fall back to the scheduling number, so timers due together fire in the order they
// were scheduled. Without it the set would take two timers with one date for duplicates and drop
// the second.
bool RunLoop::TimerOrder::operator()(const std::shared_ptr<Timer>& a, const std::shared_ptr<Timer>& b) const
{
    if (a->m_fireDate != b->m_fireDate)
        return a->m_fireDate < b->m_fireDate;
    return a->m_order < b->m_order;
}

RunLoop::RunLoop() = default;

namespace {

bool onFirstThread()
{
    // On Linux the first thread's id equals the process id.
    return ::gettid() == ::getpid();
}

} // namespace

RunLoop& RunLoop::instance()
{
    static RunLoop loop;
    return loop;
}

RunLoop& RunLoop::main()
{
    RunLoop& loop = instance();
    if (loop.m_thread.load() != std::thread::id())
        return loop;
    if (onFirstThread()) {
        std::thread::id unbound;
        // Binds only if the loop is still unbound, so a bindMain() that got in since the check
        // above is not overwritten.
        loop.m_thread.compare_exchange_strong(unbound, std::this_thread::get_id());
        return loop;
    }
#ifndef NDEBUG
    static std::once_flag warned;
    std::call_once(warned, [] { logWarning("the main loop was asked for on a worker before the program bound it"); });
#endif
    return loop;
}

RunLoop& RunLoop::bindMain()
{
    RunLoop& loop = instance();
    // The exchange stands outside the assertion because release builds compile the assertion away
    // and must still bind.
    [[maybe_unused]] std::thread::id was = loop.m_thread.exchange(std::this_thread::get_id());
    assert(was == std::thread::id() || was == std::this_thread::get_id());
    return loop;
}

void RunLoop::run()
{
    for (;;) {
        pumpOnce();
        std::unique_lock lock(m_mutex);
        // Looked at only after a pass, so a quit() made before run() still lets one pass happen.
        // Clearing the flag lets run() be called again.
        if (m_quit) {
            m_quit = false;
            return;
        }
        if (!m_tasks.empty())
            continue;
        auto clock = Clock::current();
        auto wait = clock->idleUntil(nextDeadlineLocked(clock->now()));
        // Input is polled, not signalled, so the sleep is capped at one frame: 1/60 s, rounded up
        // to 16,666,667 ns.
        if (m_inputHook)
            wait = std::min(wait, std::chrono::ceil<std::chrono::nanoseconds>(frameInterval));
        if (wait > std::chrono::nanoseconds::zero())
            m_wake.wait_for(lock, wait, [this] { return m_quit || !m_tasks.empty(); });
    }
}

void RunLoop::startTimingPasses()
{
    m_timingPasses = true;
    m_longestPass = {};
}

RunLoop::PassTime RunLoop::takeLongestPass()
{
    m_timingPasses = false;
    return std::exchange(m_longestPass, {});
}

bool RunLoop::pumpOnce()
{
    if (!m_timingPasses)
        return pass();
    double wall = clockMilliseconds(CLOCK_MONOTONIC), processor = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    bool worked = pass();
    PassTime took { clockMilliseconds(CLOCK_MONOTONIC) - wall, clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - processor };
    // Wall time alone picks the longest pass; the processor time kept is that same pass's, not a
    // maximum of its own.
    if (took.wallMs > m_longestPass.wallMs)
        m_longestPass = took;
    return worked;
}

bool RunLoop::pass()
{
    if (m_inputHook)
        m_inputHook();
    auto clock = Clock::current();
    bool worked = fireDueTimers(clock->now());
    // The call comes first in the "or", since the other way round a fired timer would skip the
    // tasks. The queue is taken here, so tasks posted by the input hook or a timer still run in
    // this pass.
    worked = runTasks() || worked;
    worked = stepFrame(clock->now()) || worked;
    if (m_paintHook)
        m_paintHook();
    return worked;
}

bool RunLoop::post(Owner owner, std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_shutDown)
            return false; // the refused task is destroyed on return, after the lock is released
        m_tasks.push_back({ std::move(owner), std::move(task) });
    }
    m_wake.notify_all();
    return true;
}

void RunLoop::wake()
{
    {
        // The empty locked block matters: a waiter that has just found ready() false holds the
        // mutex until it sleeps, so the notification below cannot fall in between and be lost.
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_all();
}

void RunLoop::waitUntil(const std::function<bool()>& ready)
{
    double from = clockMilliseconds(CLOCK_MONOTONIC);
    {
        std::unique_lock lock(m_mutex);
        // ready() runs with the mutex held, so it must not call back into anything here that locks
        // it, such as post().
        m_wake.wait(lock, [&] { return m_quit || !m_tasks.empty() || ready(); });
    }
    m_idleMs += clockMilliseconds(CLOCK_MONOTONIC) - from;
}

void RunLoop::shutDown()
{
    {
        std::lock_guard lock(m_mutex);
        // Set before the queues are emptied, so no task can slip in after discardPending() has
        // cleared them.
        m_shutDown = true;
    }
    discardPending();
    m_wake.notify_all();
}

void RunLoop::quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
}

void RunLoop::waitForPost(std::chrono::nanoseconds limit)
{
    double from = clockMilliseconds(CLOCK_MONOTONIC);
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, limit, [this] { return m_quit || !m_tasks.empty(); });
    }
    m_idleMs += clockMilliseconds(CLOCK_MONOTONIC) - from;
}

void RunLoop::setInputHook(std::function<void()> hook)
{
    m_inputHook = std::move(hook);
}

void RunLoop::setPaintHook(std::function<void()> hook)
{
    m_paintHook = std::move(hook);
}

void RunLoop::addFrameStep(Owner owner, std::function<bool(Time)> step)
{
    auto at = now();
    std::lock_guard lock(m_mutex);
    if (m_frameSteps.empty())
        startFrames(at);
    m_frameSteps.push_back({ std::move(owner), std::move(step) });
}

void RunLoop::startFrames(Time now)
{
    m_firstFrame = m_nextFrame = now + frameInterval;
    m_framesSinceFirst = 0;
}

std::optional<Time> RunLoop::nextDeadline() const
{
    auto at = now();
    std::lock_guard lock(m_mutex);
    return nextDeadlineLocked(at);
}

// The caller must hold m_mutex. A queued task counts as due now, so the result is then never later
// than `now`.
std::optional<Time> RunLoop::nextDeadlineLocked(Time now) const
{
    std::optional<Time> next;
    auto consider = [&](Time time) {
        if (!next || time < *next)
            next = time;
    };
    if (!m_tasks.empty())
        consider(now);
    if (!m_timers.empty())
        consider((*m_timers.begin())->m_fireDate);
    if (!m_frameSteps.empty())
        consider(m_nextFrame);
    return next;
}

void RunLoop::discardPending()
{
    std::deque<Task> tasks;
    std::set<std::shared_ptr<Timer>, TimerOrder> timers;
    std::vector<FrameStep> steps;
    {
        std::lock_guard lock(m_mutex);
        tasks.swap(m_tasks);
        timers.swap(m_timers);
        steps.swap(m_frameSteps);
    }
    for (auto& timer : timers)
        timer->m_valid = false;
    // The callbacks are destroyed here, outside the lock: their captures may schedule or post.
}

void RunLoop::schedule(std::shared_ptr<Timer> timer, Time fireDate)
{
    std::lock_guard lock(m_mutex);
    // Date and number are the set's sort key, so the timer must not be in the set while they
    // change.
    timer->m_fireDate = fireDate;
    timer->m_order = m_nextTimerOrder++;
    m_timers.insert(std::move(timer));
    m_wake.notify_all();
}

void RunLoop::unschedule(Timer& timer)
{
    std::shared_ptr<Timer> removed; // released outside the lock
    std::lock_guard lock(m_mutex);
    auto found = std::find_if(m_timers.begin(), m_timers.end(), [&](auto& each) { return each.get() == &timer; });
    if (found != m_timers.end()) {
        removed = *found;
        m_timers.erase(found);
    }
}

bool RunLoop::fireDueTimers(Time now)
{
    bool fired = false;
    std::uint64_t scheduledBefore;
    {
        std::lock_guard lock(m_mutex);
        // Timers numbered from here on were scheduled during this pass.
        scheduledBefore = m_nextTimerOrder;
    }
    for (;;) {
        std::shared_ptr<Timer> timer;
        {
            std::lock_guard lock(m_mutex);
            // Timers scheduled or rescheduled during this pass wait for the next one, so a timer
            // that keeps rescheduling itself at "now" cannot hold the pass forever.
            auto due = std::find_if(m_timers.begin(), m_timers.end(),
                [&](auto& each) { return each->m_fireDate > now || each->m_order < scheduledBefore; });
            // The search stops at the first older timer or the first one not yet due. As the set
            // is in date order, a date past `now` means nothing is left to fire.
            if (due == m_timers.end() || (*due)->m_fireDate > now)
                return fired;
            timer = *due;
            m_timers.erase(due);
            if (timer->m_repeats == Repeats::Yes) {
                auto next = timer->m_fireDate + timer->m_interval;
                if (next <= now) {
                    // Missed firings are skipped, not made up, and the timer keeps its rhythm. Due
                    // at 10 with interval 2 and now 15: missed is 2, so the next date is 10 + 3 *
                    // 2 = 16.
                    auto missed = std::floor((now - timer->m_fireDate) / timer->m_interval);
                    next = timer->m_fireDate + (missed + 1) * timer->m_interval;
                }
                timer->m_fireDate = next;
                timer->m_order = m_nextTimerOrder++;
                m_timers.insert(timer);
            } else {
                timer->m_valid = false;
            }
        }
        fired = true;
        if (!timer->m_target.runIfAlive([&] { timer->m_fire(*timer); }))
            timer->invalidate();
    }
}

bool RunLoop::runTasks()
{
    std::deque<Task> tasks;
    {
        std::lock_guard lock(m_mutex);
        // Tasks posted by these tasks land in the emptied queue and wait for the next pass.
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks)
        task.owner.runIfAlive(task.run);
    return !tasks.empty();
}

bool RunLoop::stepFrame(Time now)
{
    std::vector<FrameStep> steps;
    {
        std::lock_guard lock(m_mutex);
        if (m_frameSteps.empty() || now < m_nextFrame)
            return false;
        steps.swap(m_frameSteps);
        // Counted from the first frame rather than summed, so frames keep their times.
        m_nextFrame = m_firstFrame + ++m_framesSinceFirst * frameInterval;
        // A late pass runs the steps once, however many frames went by. With a first frame at
        // 1.000 s and the pass at 1.050 s, the count gives 1.017 s, already past, so frames
        // restart at 1.067 s.
        if (m_nextFrame <= now)
            startFrames(now);
    }
    // A step leaves the list when its owner is gone or it returns false.
    std::erase_if(steps, [&](FrameStep& each) {
        bool more = false;
        return !each.owner.runIfAlive([&] { more = each.step(now); }) || !more;
    });
    std::lock_guard lock(m_mutex);
    // Steps added while these ran go after them.
    steps.insert(
        steps.end(), std::make_move_iterator(m_frameSteps.begin()), std::make_move_iterator(m_frameSteps.end()));
    m_frameSteps.swap(steps);
    return true;
}

} // namespace qk
