// One full drawing pass of the month grid at scale 2, as the screen repaints it after a month
// turn: texts gathered, cells, badges and the year line drawn, with the seed user database in
// place as the program has it. A frame is 16 ms.
#include "LaunchedSeed.h"

#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

static void BM_MonthGridRedraw(benchmark::State& state)
{
    const char* build = std::getenv("QK_BUILD_DIR");
    std::string bundle = build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundle } };
    launchedseed::place(bundle);
    qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone55);
    qk::Rect screen = qk::Screen::main().bounds();
    auto window = std::make_shared<qk::Window>(screen);
    auto grid = TdCalendarView::initWithFrame({ 0, 0, screen.width(), screen.height() - 49 });
    window->addSubview(grid);
    grid->setCurrentMonthDate({ 2020, 5, 1 });
    grid->SetZrResult({ "20200505", "20200517" }, "8");
    window->paint(2);
    int month = 0;
    for (auto _ : state) {
        grid->setCurrentMonthDate({ 2020, static_cast<std::int8_t>(1 + month++ % 12), 1 });
        benchmark::DoNotOptimize(window->paint(2));
    }
}
BENCHMARK(BM_MonthGridRedraw)->Unit(benchmark::kMillisecond);
