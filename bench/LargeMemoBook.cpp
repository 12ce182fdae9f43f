// The pages and queries of a memo book of 10,000 memos (see LargeMemoBook.h): adding a memo and
// redrawing the month's marks, a day's memos, the memo list's first load, a search keystroke, the
// day page of a busy day and the weather page's first paint. Pages are pushed from a plain host
// screen and painted at scale 2 into memory.
#include "LargeMemoBook.h"

#include "calendar/DayPageData.h"
#include "engine/QKGlobalDateHelpers.h"
#include "memo/MemoNextOccurrence.h"
#include "memo/SearchViewController.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKShowYJViewControllerArguments.h"
#include "pages/arguments/SearchViewControllerArguments.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TextField.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/UserMemoIndex.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

// A sandbox over the built bundle holding the book, the program's pages registered, and a host
// screen launched on 2026-05-23 (inside the book's ten years).
struct Stage {
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { largebook::bundlePath() } };
    std::shared_ptr<qk::testing::PageHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    bool ready = false;

    Stage()
    {
        if (!largebook::fill())
            return;
        PageRegistry::forgetAll();
        registerCalendarPages();
        registerMemoBook();
        registerWeatherPages();
        qk::testing::AppHarness::Options options;
        options.dateTime = "2026-05-23 10:00:00";
        options.awaitNetwork = false;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<qk::testing::PageHost>(); }, options);
        ready = harness->launch();
        harness->advance(1);
    }
    ~Stage()
    {
        harness.reset();
        host.reset();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }

    // Opens the page as its openers do and paints the first frame that shows it.
    template <typename Arguments> std::shared_ptr<qk::ViewController> open(const char* name, const Arguments& arguments)
    {
        auto page = PageRegistry::make(name, *host->opener, arguments);
        if (!page)
            return nullptr;
        host->navigation->pushViewController(page, qk::Animated::No);
        harness->advance(0);
        benchmark::DoNotOptimize(harness->screenshot());
        return page;
    }
    void close()
    {
        host->navigation->popToRootViewController(qk::Animated::No);
        harness->advance(0);
    }
};

// Opens the page, visit after visit, timing each opening to its first painted frame.
template <typename Arguments> void timeVisits(benchmark::State& state, const char* page, const Arguments& arguments)
{
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no memo book");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage.open(page, arguments));
        state.PauseTiming();
        stage.close();
        state.ResumeTiming();
    }
}

void BM_AddMemoThenMonthMarks(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no memo book");
        return;
    }
    std::int64_t second = largebook::kFirstCreateSecond + 100000;
    // The process CPU time of the two halves: the store's write with all that follows it, and
    // the month's marks; and of the widget's copy following the change on the main loop's next
    // pass, after the marks are drawn (not in the timed time).
    std::clock_t storeTime = 0, marksTime = 0, widgetTime = 0;
    for (auto _ : state) {
        MemoInput input = largebook::memo(int(second % largebook::kOneOff));
        input.createSecond = second++;
        input.title = "新增";
        std::clock_t started = std::clock();
        auto saved = BmemoStore::insert(BmemoRow::derive(input));
        std::clock_t stored = std::clock();
        storeTime += stored - started;
        auto day = qk::components(input.start);
        std::vector<std::string> texts(QKGlobal::getDayCountOfaMonth(day.month, day.year), "初一");
        benchmark::DoNotOptimize(
            QKGlobal::SetRUREDURToArray(texts, day.year, day.month, static_cast<int>(texts.size())));
        marksTime += std::clock() - stored;
        state.PauseTiming();
        std::clock_t drawn = std::clock();
        qk::RunLoop::main().pumpOnce();
        widgetTime += std::clock() - drawn;
        if (!saved.saved()) {
            state.SkipWithError("the memo was not saved");
            break;
        }
        BmemoStore::remove(saved.createSecond);
        qk::RunLoop::main().pumpOnce();
        // The month as it stands again, so the next round starts from the book of 10,000.
        benchmark::DoNotOptimize(
            QKGlobal::SetRUREDURToArray(texts, day.year, day.month, static_cast<int>(texts.size())));
        state.ResumeTiming();
    }
    auto milliseconds = [](std::clock_t time) {
        return benchmark::Counter(double(time) * 1000.0 / CLOCKS_PER_SEC, benchmark::Counter::kAvgIterations);
    };
    state.counters["store_cpu_ms"] = milliseconds(storeTime);
    state.counters["marks_cpu_ms"] = milliseconds(marksTime);
    state.counters["widget_cpu_ms"] = milliseconds(widgetTime);
}
BENCHMARK(BM_AddMemoThenMonthMarks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The day page's memo rows of a day, day after day.
void BM_DayMemos(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no memo book");
        return;
    }
    int i = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto day = qk::addDays({ 2021, 1, 1 }, (i++ * 37) % 3000);
        rows += DayPageData::memoRows(day).size();
    }
    state.counters["rows/day"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DayMemos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The memo list's entries as its first load reads them: every record at its next occurrence.
void BM_MemoListFirstLoad(benchmark::State& state)
{
    timeVisits(state, "QKDiaryListViewController", PageRegistry::NoArguments {});
}
BENCHMARK(BM_MemoListFirstLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same, on the first visit after the launch: the memos kept in memory are only those the
// launch's month grid asked for.
void BM_MemoListFirstVisitAfterLaunch(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no memo book");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        UserMemoIndex::forget();
        std::vector<std::string> texts(31, "初一");
        benchmark::DoNotOptimize(QKGlobal::SetRUREDURToArray(texts, 2026, 5, 31));
        state.ResumeTiming();
        benchmark::DoNotOptimize(stage.open("QKDiaryListViewController", PageRegistry::NoArguments {}));
        state.PauseTiming();
        stage.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoListFirstVisitAfterLaunch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One keystroke in the search field: the search for the new text and the list painted.
void BM_SearchKeystroke(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no memo book");
        return;
    }
    auto page = std::dynamic_pointer_cast<SearchViewController>(
        stage.open("SearchViewController", SearchViewControllerArguments {}));
    if (!page || !page->txtFieldView) {
        state.SkipWithError("no search page");
        return;
    }
    static const char* kTyped[] = { "备", "备忘", "备忘 1", "备忘 12", "备忘 123", "例", "例行 9", "内容 5" };
    int i = 0;
    for (auto _ : state) {
        page->txtFieldView->setText(kTyped[i++ % std::size(kTyped)]);
        page->chageTextFiled();
        benchmark::DoNotOptimize(stage.harness->screenshot());
    }
    stage.close();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The day page opened on a busy day: every daily memo of the book and the day's one-off ones.
void BM_DayPageOfABusyDay(benchmark::State& state)
{
    QKShowYJViewControllerArguments arguments;
    arguments.currentDate.year = 2026;
    arguments.currentDate.month = 5;
    arguments.currentDate.day = 23;
    timeVisits(state, "QKShowYJViewController", arguments);
}
BENCHMARK(BM_DayPageOfABusyDay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The weather page's first paint, visit after visit, with the content server out of reach.
void BM_WeatherPageFirstPaint(benchmark::State& state)
{
    timeVisits(state, "QKWeatherViewController", PageRegistry::NoArguments {});
}
BENCHMARK(BM_WeatherPageFirstPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
