#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/Timer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using qk::Seconds;

namespace {

struct Event {
    double at; // seconds since the test's start
    std::string what;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& event)
{
    return out << event.at << ' ' << event.what;
}

// Records what happened when, as seen by the installed clock.
struct Journal {
    qk::Time start = qk::now();
    std::vector<Event> events;
    void note(std::string what) { events.push_back({ (qk::now() - start).count(), std::move(what) }); }
};

} // namespace

// The main screen's start-up: a repeating 20 s reminder timer and one-time jobs spread over 2, 4, 5 and
// 8 seconds. However the clock is moved, everything fires at its own time and in time order.
TEST(RunLoop, TimersAndDelayedCallsFireInTimeOrder)
{
    for (double step : { 45.0, 1.0, 0.7, 7.0, 0.25 }) {
        SCOPED_TRACE(step);
        qk::testing::VirtualClockGuard clock;
        auto screen = std::make_shared<int>();
        Journal journal;
        auto timer = qk::Timer::scheduledTimer(
            20s, screen, [&](qk::Timer&) { journal.note("tick"); }, qk::Repeats::Yes);
        for (int delay : { 8, 2, 5, 4 })
            qk::performAfterDelay(screen, Seconds(delay), [&, delay] { journal.note("job " + std::to_string(delay)); });
        // A main-queue task posted on the way runs at the time it was posted.
        qk::performAfterDelay(screen, 4s, [&] { qk::dispatchMain({}, [&] { journal.note("posted at 4"); }); });

        for (double moved = 0; moved < 45 - 1e-9; moved += step)
            clock.advance(Seconds(std::min(step, 45 - moved)));

        std::vector<Event> expected { { 2, "job 2" }, { 4, "job 4" }, { 4, "posted at 4" }, { 5, "job 5" },
            { 8, "job 8" }, { 20, "tick" }, { 40, "tick" } };
        ASSERT_EQ(journal.events.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(journal.events[i].at, expected[i].at, 1e-6) << i;
            EXPECT_EQ(journal.events[i].what, expected[i].what) << i;
        }
        EXPECT_NEAR((clock.now() - journal.start).count(), 45, 1e-4); // summed steps round
        EXPECT_TRUE(timer->isValid());
        EXPECT_NEAR((timer->fireDate() - journal.start).count(), 60, 1e-6);
    }
}

// What shows "today" hears of each new day just after local midnight, and stops hearing once its
// owner is gone.
TEST(RunLoop, EachNewDayIsToldJustAfterMidnightWhileTheOwnerLives)
{
    qk::TimeZoneGuard zone("Asia/Shanghai");
    qk::testing::VirtualClockGuard clock(
        qk::Time(Seconds(qk::dateFrom(2026, 3, 10, 23, 59, 30).timeIntervalSince1970())));
    auto screen = std::make_shared<int>();
    std::vector<int> days;
    qk::performEachNewDay(screen, [&] { days.push_back(qk::components(qk::Date(qk::now())).day); });
    clock.advance(29s);
    EXPECT_TRUE(days.empty());
    clock.advance(2s);
    EXPECT_EQ(days, std::vector<int> { 11 });
    clock.advance(Seconds(86400));
    EXPECT_EQ(days, (std::vector<int> { 11, 12 }));
    screen.reset();
    clock.advance(Seconds(86400));
    EXPECT_EQ(days, (std::vector<int> { 11, 12 }));
}

// A host's wait before each move of the clock: what it lets arrive runs at the instant before the
// move, can cancel the deadline the clock was heading for, and standing still waits for nothing.
TEST(RunLoop, VirtualClockLetsOutsideWorkArriveBeforeItMoves)
{
    qk::testing::VirtualClockGuard clock;
    auto screen = std::make_shared<int>();
    Journal journal;
    std::shared_ptr<qk::Timer> timeout = qk::performAfterDelay(screen, 2s, [&] { journal.note("timed out"); });
    int waits = 0;
    clock.clock().setBeforeMoving([&] {
        if (++waits == 1) // the answer a worker posts while the host waits
            std::thread([&] {
                qk::dispatchMain({}, [&] {
                    journal.note("answer");
                    timeout->invalidate();
                });
            }).join();
    });
    clock.advance(0);
    EXPECT_EQ(waits, 0);
    clock.advance(5);
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].what, "answer");
    EXPECT_NEAR(journal.events[0].at, 0, 1e-9);
    // Once for the move to 5 s: nothing else fell due on the way.
    EXPECT_EQ(waits, 1);
    qk::performAfterDelay(screen, 1s, [&] { journal.note("one"); });
    clock.advance(3);
    EXPECT_EQ(waits, 3); // before moving to the delayed call, and before moving on to the end
    clock.clock().setBeforeMoving({});
}

TEST(RunLoop, StoppedTimersNeverFireAgain)
{
    struct Case {
        const char* name;
        std::vector<double> expectedTicks;
        // Gets the timer and the timer's target right after scheduling; may stop it.
        std::function<void(qk::Timer&, std::shared_ptr<int>&)> before;
        // Runs inside each firing.
        std::function<void(qk::Timer&)> inside;
    };
    const Case cases[] {
        { "invalidated before its first firing", {}, [](qk::Timer& timer, auto&) { timer.invalidate(); }, {} },
        { "invalidates itself on its first firing", { 3 }, {}, [](qk::Timer& timer) { timer.invalidate(); } },
        { "its target is gone", {}, [](qk::Timer&, std::shared_ptr<int>& target) { target.reset(); }, {} },
        { "keeps firing while valid", { 3, 6, 9 }, {}, {} },
    };
    for (auto& each : cases) {
        SCOPED_TRACE(each.name);
        qk::testing::VirtualClockGuard clock;
        auto target = std::make_shared<int>();
        Journal journal;
        auto timer = qk::Timer::scheduledTimer(
            3s, target,
            [&](qk::Timer& fired) {
                journal.note("tick");
                if (each.inside)
                    each.inside(fired);
            },
            qk::Repeats::Yes);
        if (each.before)
            each.before(*timer, target);
        clock.advance(10s);
        std::vector<double> ticks;
        for (auto& event : journal.events)
            ticks.push_back(event.at);
        EXPECT_EQ(ticks, each.expectedTicks);
        EXPECT_EQ(timer->isValid(), each.expectedTicks.size() == 3);
    }
}

TEST(RunLoop, DelayedCallsRunOnlyWhileTheirOwnerLives)
{
    struct Case {
        const char* name;
        bool ownerSurvives;
        bool cancelled;
        bool expectRun;
    };
    const Case cases[] {
        { "owner alive", true, false, true },
        { "owner gone", false, false, false },
        { "cancelled", true, true, false },
    };
    for (auto& each : cases) {
        SCOPED_TRACE(each.name);
        qk::testing::VirtualClockGuard clock;
        auto screen = std::make_shared<std::string>("screen");
        bool ran = false;
        auto call = qk::performAfterDelay(screen, 2s, [&] { ran = true; });
        if (!each.ownerSurvives)
            screen.reset();
        if (each.cancelled)
            call->invalidate();
        clock.advance(3s);
        EXPECT_EQ(ran, each.expectRun);
    }
}

TEST(RunLoop, AnUnownedDelayedCallAlwaysRuns)
{
    qk::testing::VirtualClockGuard clock;
    bool ran = false;
    qk::performAfterDelay({}, 0s, [&] { ran = true; });
    clock.advance(0s);
    EXPECT_TRUE(ran);
}

TEST(RunLoop, OwnerIsKeptAliveWhileItsCallRuns)
{
    qk::testing::VirtualClockGuard clock;
    auto screen = std::make_shared<std::string>("screen");
    std::weak_ptr<std::string> watch = screen;
    bool aliveInside = false;
    qk::performAfterDelay(screen, 1s, [&] {
        screen.reset(); // the call drops the last outside reference
        aliveInside = !watch.expired();
    });
    clock.advance(1s);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(watch.expired());
}

// A clock the test sets by hand, to play a loop that woke up late.
class SteppedClock final : public qk::Clock {
public:
    qk::Time at = qk::testing::defaultStartTime();
    qk::Time now() const override { return at; }
    std::chrono::nanoseconds idleUntil(std::optional<qk::Time>) override { return {}; }
    void sleep(qk::Seconds seconds) override { at += seconds; }
};

TEST(RunLoop, ALateLoopFiresARepeatingTimerOnceAndKeepsItsSchedule)
{
    qk::testing::VirtualClockGuard guard;
    auto clock = std::make_shared<SteppedClock>();
    auto previous = qk::Clock::install(clock);
    int ticks = 0;
    auto timer = qk::Timer::scheduledTimer(
        1s, {}, [&](qk::Timer&) { ++ticks; }, qk::Repeats::Yes);
    clock->at += 3.5s;
    qk::RunLoop::main().pumpOnce();
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR((timer->fireDate() - qk::testing::defaultStartTime()).count(), 4, 1e-9);
    timer->invalidate();
    qk::Clock::install(previous);
}

TEST(RunLoop, ARepeatingTimerWithNoIntervalDoesNotHoldTheLoop)
{
    qk::testing::VirtualClockGuard clock;
    int ticks = 0;
    qk::Timer::scheduledTimer(
        0s, {}, [&](qk::Timer&) { ++ticks; }, qk::Repeats::Yes);
    clock.advance(0.001s); // with no floor under the interval this would never return
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 11);
}

TEST(RunLoop, FrameStepsRunEachFrameUntilTheyFinish)
{
    qk::testing::VirtualClockGuard clock;
    auto view = std::make_shared<int>();
    Journal journal;
    qk::RunLoop::main().addFrameStep(view, [&](qk::Time at) {
        EXPECT_EQ(at, qk::now());
        journal.note("frame");
        return (at - journal.start) < 0.09s;
    });
    std::vector<double> gone;
    auto doomed = std::make_shared<int>();
    qk::RunLoop::main().addFrameStep(doomed, [&](qk::Time at) {
        gone.push_back((at - journal.start).count());
        return true;
    });
    clock.advance(1.0 / 60);
    doomed.reset();
    clock.advance(1s);

    ASSERT_EQ(journal.events.size(), 6u); // frames at 1/60 .. 6/60, the last one past 0.09 s
    for (size_t i = 0; i < journal.events.size(); ++i)
        EXPECT_NEAR(journal.events[i].at, (i + 1) / 60.0, 1e-6); // a double holds 1970 seconds to 0.2 µs
    EXPECT_EQ(gone.size(), 1u);
    EXPECT_FALSE(qk::RunLoop::main().nextDeadline()) << "no frames are due once every step has finished";
}

TEST(RunLoop, RunSkipsIdleVirtualTimeUntilQuit)
{
    qk::testing::VirtualClockGuard clock;
    Journal journal;
    qk::performAfterDelay({}, 2s, [&] { journal.note("2"); });
    qk::performAfterDelay({}, 5s, [&] {
        journal.note("5");
        qk::RunLoop::main().quit();
    });
    qk::performAfterDelay({}, 9s, [&] { journal.note("9"); });
    qk::RunLoop::main().run();
    EXPECT_EQ(journal.events, (std::vector<Event> { { 2, "2" }, { 5, "5" } }));
}

TEST(RunLoop, APostFromAnotherThreadWakesAnIdleRun)
{
    qk::testing::VirtualClockGuard clock;
    std::thread poster([] { qk::dispatchMain({}, [] { qk::RunLoop::main().quit(); }); });
    qk::RunLoop::main().run(); // returns only once the post arrived
    poster.join();
}

TEST(Dispatch, AWorkersResultArrivesOnTheMainThread)
{
    qk::testing::VirtualClockGuard clock;
    auto screen = std::make_shared<int>();
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workedOn;
    std::optional<std::pair<int, std::thread::id>> received;
    qk::dispatchGlobal(
        screen,
        [&] {
            workedOn = std::this_thread::get_id();
            return 42;
        },
        [&](int result) {
            received = { result, std::this_thread::get_id() };
        });
    clock.advance(0s);
    ASSERT_TRUE(received.has_value());
    EXPECT_NE(workedOn, mainThread);
    EXPECT_EQ(received->first, 42);
    EXPECT_EQ(received->second, mainThread);
    EXPECT_TRUE(qk::RunLoop::main().isMainThread());
}

TEST(Dispatch, ManyWorkersAllReportBack)
{
    qk::testing::VirtualClockGuard clock;
    std::atomic<int> worked = 0;
    int reported = 0;
    for (int i = 0; i < 50; ++i)
        qk::dispatchGlobal(
            {}, [&] { ++worked; }, [&] { ++reported; });
    clock.advance(0s);
    EXPECT_EQ(reported, 50);
    EXPECT_EQ(worked, 50);
}

TEST(Dispatch, AWorkerCanWaitForTheMainQueue)
{
    qk::testing::VirtualClockGuard clock;
    std::atomic<bool> finished = false;
    bool ranOnMain = false;
    qk::dispatchGlobal([&] {
        qk::dispatchMainSync([&] { ranOnMain = qk::RunLoop::main().isMainThread(); });
        finished = true;
    });
    clock.advance(0s);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ranOnMain);
}

// Work handed to workers takes no virtual time: however far the clock is moved in one go, a job
// started by a timer reports back at the timer's time, and a chain of hops between the main queue
// and the workers runs to its end before time moves on.
TEST(Dispatch, AdvanceWaitsForWorkersAtEachStop)
{
    qk::testing::VirtualClockGuard clock;
    Journal journal;
    auto screen = std::make_shared<int>();
    qk::performAfterDelay(screen, 2s, [&] {
        qk::dispatchGlobal(
            screen, [] { return 7; }, [&](int result) { journal.note("job " + std::to_string(result)); });
    });
    int hops = 0;
    std::function<void()> hop = [&] {
        qk::dispatchGlobal(
            screen, [] {},
            [&] {
                if (++hops < 20)
                    hop();
                else
                    journal.note("hops done");
            });
    };
    qk::performAfterDelay(screen, 5s, hop);
    qk::performAfterDelay(screen, 5s, [&] { journal.note("same instant"); });
    qk::performAfterDelay(screen, 6s, [&] { journal.note("later"); });

    clock.advance(10s);
    EXPECT_EQ(journal.events,
        (std::vector<Event> { { 2, "job 7" }, { 5, "same instant" }, { 5, "hops done" }, { 6, "later" } }));
    EXPECT_EQ(qk::globalJobsInFlight(), 0);
}

TEST(Dispatch, APostedTaskDiesWithItsOwner)
{
    qk::testing::VirtualClockGuard clock;
    auto screen = std::make_shared<int>();
    auto closed = std::make_shared<int>();
    std::string ran;
    qk::RunLoop::main().post(screen, [&] { ran += "open "; });
    qk::RunLoop::main().post(closed, [&] { ran += "closed "; });
    qk::RunLoop::main().post({}, [&] { ran += "nobody's"; });
    closed.reset();
    clock.advance(0s);
    EXPECT_EQ(ran, "open nobody's");
}

// At exit the pool stops while a worker still hands work to a main loop that nobody pumps any more;
// the program must still end instead of waiting for that worker for good.
TEST(DispatchDeathTest, ExitEndsWhileAWorkerWaitsForTheMainQueue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> started = false;
            qk::dispatchGlobal([&] {
                started = true;
                for (int i = 0; i < 3; ++i)
                    qk::dispatchMainSync([] {});
            });
            while (!started)
                std::this_thread::yield();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(RunLoopDeathTest, APostAfterShutDownIsRefusedAndDropped)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Run in a child: shutting the main loop down is for good.
    EXPECT_EXIT(
        {
            qk::RunLoop::main().shutDown();
            auto watched = std::make_shared<int>();
            std::weak_ptr<int> watch = watched;
            bool posted = qk::RunLoop::main().post({}, [watched = std::move(watched)] {});
            // A refused task is dropped at once, so what it holds is released.
            std::exit(!posted && watch.expired() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A service built on the worker pool asks for the main loop as it starts, so that the loop
// outlives its own thread. When that was the program's first ask, the worker became the main
// thread, and the thread that runs the loop no longer was.
TEST(RunLoopDeathTest, AWorkerThatAsksFirstDoesNotBecomeTheMainThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Run in a child, where nothing has asked for the main loop yet.
    EXPECT_EXIT(
        {
            bool workerIsMain = true;
            std::thread([&] { workerIsMain = qk::RunLoop::main().isMainThread(); }).join();
            std::exit(!workerIsMain && qk::RunLoop::main().isMainThread() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Dispatch, MainQueueTasksRunInPostOrderAndLaterPostsWaitForTheNextPass)
{
    qk::testing::VirtualClockGuard clock;
    std::string order;
    qk::dispatchMain({}, [&] {
        order += 'a';
        qk::dispatchMain({}, [&] { order += 'c'; });
    });
    qk::dispatchMain({}, [&] { order += 'b'; });
    qk::RunLoop::main().pumpOnce();
    EXPECT_EQ(order, "ab");
    qk::RunLoop::main().pumpOnce();
    EXPECT_EQ(order, "abc");
}

TEST(VirtualClockGuard, StartsAtItsDateAndPutsThePreviousClockBack)
{
    auto before = qk::Clock::current();
    {
        qk::testing::VirtualClockGuard clock;
        EXPECT_EQ(qk::now().time_since_epoch().count(), 1590199200.0); // 2020-05-23 10:00 +08:00
        bool leftover = false;
        qk::performAfterDelay({}, 1s, [&] { leftover = true; });
        qk::testing::VirtualClockGuard inner(qk::now() + 100s);
        inner.advance(5s);
        EXPECT_FALSE(leftover) << "an earlier test's pending calls are dropped";
    }
    EXPECT_EQ(qk::Clock::current(), before);
}

TEST(SerialQueue, RunsJobsOneAtATimeInOrder)
{
    qk::testing::VirtualClockGuard clock;
    std::vector<int> done; // unguarded on purpose: jobs must never overlap
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<int> finished = 0;
    {
        qk::SerialQueue queue;
        for (int i = 0; i < 40; ++i) {
            queue.async([&, i] {
                if (++running > 1)
                    overlapped = true;
                done.push_back(i);
                --running;
                ++finished;
            });
            if (i == 20)
                std::this_thread::yield(); // let the queue run dry and start again
        }
    }
    clock.advance(0s);
    EXPECT_EQ(finished, 40);
    EXPECT_FALSE(overlapped);
    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(done, expected);
}
