// A signal that asks the run to end reaches a main loop that is held: the process ends as the
// signal would end it, and a loop that answers is left to end the run by itself.
#include "platform/host/EndSignals.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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

// The loop answers the signal at its next pass, then goes on well past the time it had to
// answer, and ends as it chooses.
[[noreturn]] void signalWhileRunning(int signal)
{
    RunLoop::bindMain();
    EndSignals signals(kAnswerWithin);
    ::raise(signal);
    while (!EndSignals::received())
        RunLoop::main().pumpOnce();
    std::this_thread::sleep_for(kAnswerWithin * 10);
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
