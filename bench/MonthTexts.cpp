// A month's grid texts as the program gathers them for a redraw: lunar days, festivals of the
// chosen regions from the user database, nines and dog days, solar terms and the holiday badges,
// for every month of 1901-2099 in turn (the months the library comparison gives each side) with
// the seed user database in place, and for every month of the memo book's years (2020-2029) over
// a book of 10,000 memos and over one of 7,272 repeating memos.
#include "LargeMemoBook.h"
#include "LaunchedSeed.h"
#include "compare/ComparisonDates.h"

#include "calendar/MonthTexts.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserFestivalIndex.h"
#include "userdata/UserMemoIndex.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace {

std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

// A sandbox over the built bundle with the seed user database in place, as the program runs:
// the memo book is read once, as the program reads it after its first frame (the first frame's
// own month is timed with the launch).
struct SeededSandbox {
    SeededSandbox()
    {
        UserFestivalIndex::install();
        launchedseed::place(bundlePath());
        UserMemoIndex::prepare();
    }
    ~SeededSandbox() { QKGlobal::ResetGlobalDictionaries(); }
    qk::SandboxGuard guard { qk::SandboxGuard::Options { bundlePath() } };
};

void BM_MonthGridTexts(benchmark::State& state)
{
    SeededSandbox sandbox;
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto [year, month, first] = comparison::monthAt(i++);
        benchmark::DoNotOptimize(MonthGrid::buildMonthData(year, month, QKGlobal::getMonthWeekday(year, month) % 7));
    }
}
BENCHMARK(BM_MonthGridTexts)->Unit(benchmark::kMicrosecond);

static_assert(comparison::kBookFirstYear == largebook::kFirstYear && comparison::kBookLastYear == largebook::kLastYear,
    "the comparison walks the years the memo book's memos fall in");

// Every month of the memo book's years in turn, over the home of a book filled by `fill`: a user
// with a book pages through the months that hold its memos, where the day tests run on every day
// and the kept months of one-off memos are read as the walk reaches them.
void monthsOfTheBooksYears(benchmark::State& state, const std::function<bool()>& fill)
{
    UserFestivalIndex::install();
    qk::SandboxGuard guard { qk::SandboxGuard::Options { bundlePath() } };
    if (!fill()) {
        state.SkipWithError("the memo book could not be written");
        return;
    }
    UserMemoIndex::prepare();
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto [year, month, first] = comparison::bookMonthAt(i++);
        benchmark::DoNotOptimize(MonthGrid::buildMonthData(year, month, QKGlobal::getMonthWeekday(year, month) % 7));
    }
    QKGlobal::ResetGlobalDictionaries();
}

// The months of 2020-2029 over a book of 10,000 memos (9,500 one-off ones in those years, 500
// repeating ones from 2020 on).
void BM_MonthGridTextsOfTheBooksYears(benchmark::State& state)
{
    monthsOfTheBooksYears(state, [] { return largebook::fill(); });
}
BENCHMARK(BM_MonthGridTextsOfTheBooksYears)->Unit(benchmark::kMicrosecond);

// The same months over a heavy book of 7,272 repeating memos, every one tested on every day.
void BM_MonthGridTextsOfTheBooksYearsRepeating(benchmark::State& state)
{
    monthsOfTheBooksYears(state, [] { return largebook::fill(largebook::kOneOff, 7272); });
}
BENCHMARK(BM_MonthGridTextsOfTheBooksYearsRepeating)->Unit(benchmark::kMicrosecond);

// The engine's share of the same texts: lunar days, festivals, nines and terms, holiday badges,
// without the memo book's pass over the user's memos.
void BM_MonthGridTextsOfTheEngine(benchmark::State& state)
{
    SeededSandbox sandbox;
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto [year, month, first] = comparison::monthAt(i++);
        int dayCount = QKGlobal::getDayCountOfaMonth(month, year);
        auto lunar = QKGlobal::GetNLDates(year, month, 1, dayCount);
        QKGlobal::SetJiriToArray(
            lunar.keys, lunar.texts, year, month, dayCount, (QKGlobal::getMonthWeekday(year, month) + 6) % 7);
        for (const auto& [day, name] : QKGlobal::GetJIEQI(year, month))
            lunar.texts[std::size_t(day - 1)] = name + "0";
        auto badges = QKGlobal::holidayBadgesOfMonth(year, month, dayCount);
        benchmark::DoNotOptimize(lunar);
        benchmark::DoNotOptimize(badges);
    }
}
BENCHMARK(BM_MonthGridTextsOfTheEngine)->Unit(benchmark::kMicrosecond);

} // namespace
