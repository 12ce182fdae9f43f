// A signal that asks the run to end reaches a main loop that is held, or a run whose end waits for
// a worker that never finishes: the process ends as the signal would end it, and a run that winds
// down in time is left to end by itself.
#include "platform/host/EndSignals.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace qk;

namespace {

constexpr std::chrono::milliseconds kAnswerWithin { 20 };

// The main thread held as by a write that never returns: a read of a pipe nobody writes. The alarm
// only keeps a fault from holding the test for good.
[[noreturn]] void holdTheLoop()
{
    int ends[2];
    if (::pipe(ends) != 0)
        std::_Exit(90);
    ::alarm(30);
    char byte;
    for (;;)
        [[maybe_unused]] auto got = ::read(ends[0], &byte, 1);
}

[[noreturn]] void signalWhileHeld(int signal)
{
    RunLoop::bindMain();
    EndSignals signals(kAnswerWithin);
    ::raise(signal);
    holdTheLoop();
}

// The loop hears the signal at its next pass and winds down; then the program goes on well past
// the time the run had, and ends as it chooses.
[[noreturn]] void signalWhileRunning(int signal)
{
    RunLoop::bindMain();
    {
        EndSignals signals(kAnswerWithin);
        ::raise(signal);
        while (!EndSignals::received())
            RunLoop::main().pumpOnce();
    }
    std::this_thread::sleep_for(kAnswerWithin * 10);
    std::_Exit(7);
}

void say(const char* text)
{
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// An application whose launch hands the worker pool a task that asks the run to end and then
// waits, as a worker held by another program's lock would, on a pipe nobody writes; its
// background says that the run got there.
struct StuckWorker : ApplicationDelegate {
    explicit StuckWorker(int asked)
        : signal(asked)
    {
    }
    bool didFinishLaunching(Application&) override
    {
        if (::pipe(never) != 0)
            std::_Exit(90);
        dispatchGlobal([this] {
            ::kill(::getpid(), signal);
            char byte;
            [[maybe_unused]] auto got = ::read(never[0], &byte, 1);
        });
        return true;
    }
    void didEnterBackground(Application&) override { say("went to the background\n"); }

    int signal;
    int never[2] {};
};

// The signal comes while the script's `launch` waits for the worker. The run used to count the
// signal as answered as soon as that wait ran the main loop, and then waited for good.
[[noreturn]] void signalWhileAWorkerIsStuck(int signal)
{
    ::alarm(30); // only a fault holds the run that long
    qk::SandboxGuard sandbox;
    // Time enough for the run to reach its background on a loaded machine.
    EndSignals signals(std::chrono::seconds(2));
    auto app = std::make_shared<StuckWorker>(signal);
    {
        qk::testing::AppHarness host([app] { return app; });
        std::istringstream script("launch\nadvance 1\n");
        std::ostringstream out;
        host.runScript(script, out);
        host.end();
    }
    std::_Exit(7);
}

struct Case {
    int signal;
    const char* name;
};
constexpr Case kCases[] { { SIGTERM, "SIGTERM" }, { SIGINT, "SIGINT" }, { SIGHUP, "SIGHUP" } };

} // namespace

TEST(EndSignalsDeathTest, AHeldLoopEndsAsTheSignalWouldEndIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            signalWhileHeld(c.signal), ::testing::KilledBySignal(c.signal), std::string("did not answer ") + c.name);
    }
}

TEST(EndSignalsDeathTest, ALoopThatAnswersEndsTheRunItself)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(signalWhileRunning(c.signal), ::testing::ExitedWithCode(7), "");
    }
}

TEST(EndSignalsDeathTest, ARunWhoseWorkerNeverFinishesEndsWithinItsTime)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(signalWhileAWorkerIsStuck(c.signal), ::testing::KilledBySignal(c.signal),
            std::string("went to the background(.|\n)*did not answer ") + c.name);
    }
}
