// Launch of the whole program to its first painted frame at scale 2, over a sandbox an earlier
// launch has set up (the user database in place, the settings written), as a user starts it on
// any day but the first: over the seed's memos, and over a book of 10,000 (see LargeMemoBook.h)
// with the memo book's start-up calls (today's reminder lists) registered as the program does.
// The frame is painted into memory, never written as a picture. Caches the process keeps between
// launches (fonts, the reference tables) are warm after the first round.
#include "LargeMemoBook.h"

#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoStore.h"
#include "userdata/UserFestivalIndex.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using largebook::bundlePath;

std::unique_ptr<qk::testing::AppHarness> harnessFor(std::shared_ptr<QKCalendarAppDelegate>& app, bool awaitNetwork)
{
    qk::testing::AppHarness::Options options;
    options.awaitNetwork = awaitNetwork;
    return std::make_unique<qk::testing::AppHarness>(
        [&app] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
}

enum class Book { Seed, TenThousandMemos };

void LaunchToFirstFrame(benchmark::State& state, Book book)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    UserFestivalIndex::install(); // as the program does at its start
    if (book == Book::TenThousandMemos) {
        if (!largebook::fill()) {
            state.SkipWithError("no memo book");
            return;
        }
        registerCalendarPages();
        registerMemoBook();
    }
    {
        // The first launch provisions the sandbox and lets its start-up work finish.
        std::shared_ptr<QKCalendarAppDelegate> app;
        QKGlobal::ResetGlobalDictionaries();
        auto harness = harnessFor(app, true);
        harness->launch();
        harness->advance(5);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QKGlobal::ResetGlobalDictionaries();
        std::shared_ptr<QKCalendarAppDelegate> app;
        // The virtual clock never moves: no timer of the launch runs before the frame.
        auto harness = harnessFor(app, false);
        state.ResumeTiming();
        // As a host runs the program: the launch, then the main loop's first pass (the main-queue
        // work the launch posted, then the paint). What waits for later passes or for the worker
        // pool is not in the time.
        qk::Application::shared().setDelegate(app = std::make_shared<QKCalendarAppDelegate>());
        bool launched = qk::Application::shared().launch();
        qk::RunLoop::main().pumpOnce();
        qk::Image frame = harness->screenshot();
        state.PauseTiming();
        harness->advance(0);
        if (!launched || !frame) {
            state.SkipWithError("no frame painted");
            break;
        }
        harness.reset();
        app.reset();
        state.ResumeTiming();
    }
    PageRegistry::forgetAll();
    SubsystemCalls::forgetAll();
    QKGlobal::ResetGlobalDictionaries();
}
BENCHMARK_CAPTURE(LaunchToFirstFrame, seed, Book::Seed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(LaunchToFirstFrame, tenThousandMemos, Book::TenThousandMemos)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
