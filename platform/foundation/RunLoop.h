#pragma once

#include "platform/foundation/Clock.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace qk {

class Timer;

// Who a callback belongs to. Once the owner is gone its callbacks are dropped unrun, so a screen's
// timers, delayed calls and observers die with it. While a callback runs, its owner is kept alive.
// A default Owner belongs to nobody and never dies.
class Owner {
public:
    Owner() = default;
    template <typename T>
    Owner(const std::shared_ptr<T>& object)
        : m_object(object)
        , m_bound(true)
    {
    }
    template <typename T>
    Owner(const std::weak_ptr<T>& object)
        : m_object(object)
        , m_bound(true)
    {
    }

    bool isGone() const { return m_bound && m_object.expired(); }
    bool isSame(const Owner& other) const
    {
        return m_bound && other.m_bound && !m_object.owner_before(other.m_object)
            && !other.m_object.owner_before(m_object);
    }

    // Calls `call` with the owner held alive; false (and no call) when the owner is gone.
    template <typename Call> bool runIfAlive(Call&& call) const
    {
        auto held = m_object.lock();
        if (m_bound && !held)
            return false;
        call();
        return true;
    }

private:
    std::weak_ptr<const void> m_object;
    bool m_bound { false };
};

// The main loop. A desktop host sets an input hook that reads its window's events and calls run(); a
// headless host installs a VirtualClock and advances it. The UI layer sets the paint hook and drives
// animations with frame steps.
//
// Each pass runs the host's input hook, the timers and delayed calls due by the
// installed clock (in time order), the main-queue tasks posted before the pass, the animation frame
// steps when a frame is due, and the paint hook.
class RunLoop {
public:
    // The loop of the main thread. A program binds it to its main thread as it starts; until then
    // the process's first thread is taken for it, whoever asks first: a worker that made the loop
    // (building a service on the worker pool, say) once became the main thread itself.
    static RunLoop& main();
    // Makes the calling thread the main loop's thread. Programs, hosts and test mains call it before
    // they start any thread; binding it to a second thread is a fault (an assertion in debug builds).
    static RunLoop& bindMain();
    bool isMainThread() const { return std::this_thread::get_id() == m_thread.load(); }

    // Runs passes until quit(), waiting (by the clock) between them when idle.
    void run();
    // One pass without waiting. Returns whether it ran a timer, a task or a frame step.
    bool pumpOnce();
    // From any thread. The task runs on the loop's next pass unless `owner` is gone by then. Returns
    // false, and drops the task at once, after shutDown(): nobody would ever run it.
    bool post(Owner owner, std::function<void()> task);
    void quit();
    // Blocks until something is posted, quit() is called or `limit` of real time passes.
    void waitForPost(std::chrono::nanoseconds limit);
    // Blocks until something is posted, quit() is called or `ready` holds. `ready` is checked under
    // the loop's lock, so whoever makes it true must call wake() afterwards.
    void waitUntil(const std::function<bool()>& ready);
    void wake();
    // At exit: drops everything pending and refuses later posts, so a worker that posts or waits for
    // the main queue while the program ends is released instead of blocking for good.
    void shutDown();

    // Hosts read their input here; while an input hook is set an idle loop still passes every frame.
    void setInputHook(std::function<void()> hook);
    // The UI layer draws here, once per pass.
    void setPaintHook(std::function<void()> hook);
    // Calls `step` with the frame's time once per animation frame (60 a second of clock time) until
    // it returns false or its owner is gone.
    void addFrameStep(Owner owner, std::function<bool(Time)> step);
    static constexpr Seconds frameInterval { 1.0 / 60 };

    // When the loop next has something to do; none when nothing is scheduled.
    std::optional<Time> nextDeadline() const;
    // Drops every timer, task and frame step, so one test's leftovers never run in the next.
    void discardPending();

    // The longest pass a user would wait through: its wall time and the loop thread's processor
    // time, in ms. Passes are timed from startTimingPasses() until the take, which stops timing.
    struct PassTime {
        double wallMs = 0;
        double processorMs = 0;
    };
    void startTimingPasses();
    PassTime takeLongestPass();
    // The wall time, in ms, the loop's thread has spent blocked in waitUntil() and waitForPost()
    // since the program started: time it was idle, not busy. Read on the loop's thread.
    double idleMilliseconds() const { return m_idleMs; }

private:
    friend class Timer;
    struct FrameStep {
        Owner owner;
        std::function<bool(Time)> step;
    };
    struct Task {
        Owner owner;
        std::function<void()> run;
    };
    struct TimerOrder {
        bool operator()(const std::shared_ptr<Timer>& a, const std::shared_ptr<Timer>& b) const;
    };

    RunLoop();
    static RunLoop& instance();
    bool pass();
    void schedule(std::shared_ptr<Timer> timer, Time fireDate);
    void unschedule(Timer& timer);
    bool fireDueTimers(Time now);
    bool runTasks();
    bool stepFrame(Time now);
    void startFrames(Time now);
    std::optional<Time> nextDeadlineLocked(Time now) const;

    // Unset until bound; read from any thread.
    std::atomic<std::thread::id> m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    std::set<std::shared_ptr<Timer>, TimerOrder> m_timers;
    std::vector<FrameStep> m_frameSteps;
    Time m_firstFrame {};
    Time m_nextFrame {};
    std::int64_t m_framesSinceFirst { 0 };
    std::uint64_t m_nextTimerOrder { 0 };
    bool m_quit { false };
    bool m_shutDown { false };
    std::function<void()> m_inputHook;
    std::function<void()> m_paintHook;
    bool m_timingPasses { false };
    PassTime m_longestPass;
    double m_idleMs { 0 };
};

} // namespace qk
