// Launch of the whole program to its first painted frame at scale 2, over a sandbox an earlier
// launch has set up (the user database in place, the settings written), as a user starts it on
// any day but the first. The frame is painted into memory, never written as a picture. Caches the
// process keeps between launches (fonts, the reference tables) are warm after the first round.
#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalSettings.h"
#include "platform/graphics/Image.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

std::unique_ptr<qk::testing::AppHarness> harnessFor(std::shared_ptr<QKCalendarAppDelegate>& app, bool awaitNetwork)
{
    qk::testing::AppHarness::Options options;
    options.awaitNetwork = awaitNetwork;
    return std::make_unique<qk::testing::AppHarness>(
        [&app] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
}

void LaunchToFirstFrame(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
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
        harness->launch();
        qk::Image frame = harness->screenshot();
        state.PauseTiming();
        if (!frame) {
            state.SkipWithError("no frame painted");
            break;
        }
        harness.reset();
        app.reset();
        state.ResumeTiming();
    }
    QKGlobal::ResetGlobalDictionaries();
}
BENCHMARK(LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
