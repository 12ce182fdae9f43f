// Launch of the whole program over a 47 MB settings file, and a batch of defaults changes over
// an 8 MB defaults file: both must stay well under the seconds a user would wait (5 s for the
// launch). Each launch reads the settings once for the dictionary and once for the rating
// counter and writes them back atomically.
#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"
#include "userdata/UserFestivalIndex.h"

#include <benchmark/benchmark.h>

namespace {

void LaunchOverA47MBSettingsFile(benchmark::State& state)
{
    qk::SandboxGuard sandbox(qk::SandboxGuard::Options { QK_BUNDLE_DIR });
    UserFestivalIndex::install(); // as the program does at its start
    qk::Plist settings = qk::Plist::dictionary();
    settings.set("QKSETTINGS_LSSZ", qk::Plist(3));
    settings.set("ballast", qk::Plist(std::string(47u << 20, 'x')));
    settings.writeFile(QKGlobal::filePath("QKSettings.plist"), qk::Plist::Atomically::Yes);
    for (auto _ : state) {
        QKGlobal::ResetGlobalDictionaries();
        std::shared_ptr<QKCalendarAppDelegate> app;
        qk::testing::AppHarness harness([&] { return app = std::make_shared<QKCalendarAppDelegate>(); });
        benchmark::DoNotOptimize(harness.launch());
        harness.advance(0.5);
        state.PauseTiming();
        harness.advance(1);
        state.ResumeTiming();
    }
    QKGlobal::ResetGlobalDictionaries();
}
BENCHMARK(LaunchOverA47MBSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void HundredDefaultsChangesOverAn8MBFile(benchmark::State& state)
{
    qk::SandboxGuard sandbox;
    qk::Plist big = qk::Plist::array();
    for (int i = 0; i < 200000; ++i)
        big.append(qk::Plist("条目 " + std::to_string(i) + " 的内容"));
    qk::UserDefaults::standard().setObject("big", big);
    qk::UserDefaults::flushAll();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            qk::UserDefaults::standard().setObject("flag" + std::to_string(i), i);
        benchmark::DoNotOptimize(qk::UserDefaults::flushAll());
    }
}
BENCHMARK(HundredDefaultsChangesOverAn8MBFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
