// A day's almanac row with its suitable and avoided activities decoded into words, over days
// spread across the range: as the day page reads it from memory, beside it by two queries a
// day, and the almanac page's whole computed day (over the days the library comparison gives
// each side).
#include "compare/ComparisonDates.h"

#include "almanac/AlmanacActivities.h"
#include "almanac/DayAlmanac.h"
#include "almanac/PengzuTaboos.h"
#include "engine/AlmanacTables.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

// Through the statements the gateway keeps compiled.
void BM_DayAlmanacRowByQuery(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    using namespace std::chrono;
    const sys_days first { year(1931) / 1 / 1 };
    const int days = (sys_days { year(2099) / 12 / 31 } - first).count() + 1;
    int i = 0;
    for (auto _ : state) {
        year_month_day date { first + std::chrono::days(i++ % days) };
        // Room for any int year, so that the compiler sees no cut.
        char key[32];
        std::snprintf(key, sizeof key, "%04d%02u%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
        auto day = QKGlobal::SelectDataBySql("select * from JYDATA where JYDATE=?1", 7, { std::string(key) });
        if (day.empty()) {
            state.SkipWithError("a day without its row");
            break;
        }
        auto verdict = QKGlobal::SelectDataBySql("select  * from TGDZYJ Where diyi=?1 and dier=?2;", 5,
            { std::int64_t { std::atoi(day[0][1].c_str()) }, std::int64_t { std::atoi(day[0][3].c_str()) } });
        if (verdict.empty()) {
            state.SkipWithError("a day without its activities");
            break;
        }
        benchmark::DoNotOptimize(AlmanacTables::wordsOf(verdict[0][3]));
        benchmark::DoNotOptimize(AlmanacTables::wordsOf(verdict[0][4]));
    }
}
BENCHMARK(BM_DayAlmanacRowByQuery)->Unit(benchmark::kMicrosecond);

// The day's row and its activities as the day page reads them: both from the tables kept in
// memory, the activities already split into words.
void BM_DayAlmanacRowFromMemory(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    using namespace std::chrono;
    const sys_days first { year(1931) / 1 / 1 };
    const int days = (sys_days { year(2099) / 12 / 31 } - first).count() + 1;
    // Wide enough that the stride never overflows, however many iterations the library asks for.
    std::int64_t i = 0;
    for (auto _ : state) {
        auto day = AlmanacTables::day(first + std::chrono::days((i++ * 367) % days));
        if (!day) {
            state.SkipWithError("a day without its row");
            break;
        }
        auto activities = AlmanacTables::activities(day->officer, day->dayPillar, AlmanacTables::Script::Simplified);
        if (!activities) {
            state.SkipWithError("a day without its activities");
            break;
        }
        benchmark::DoNotOptimize(activities->suitable.data());
        benchmark::DoNotOptimize(activities->avoided.data());
    }
    AlmanacTables::forget();
}
BENCHMARK(BM_DayAlmanacRowFromMemory)->Unit(benchmark::kMicrosecond);

// The almanac page's whole day: the day's almanac computed, then its suitable and avoided activities
// from the tables read once into memory, split into words.
void BM_DayAlmanacRow(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    PengzuTaboos taboos = PengzuTaboos::load(AlmanacScript::Simplified);
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto [year, month, day] = comparison::dayAt(i++);
        auto computed = DayAlmanac::compute({ year, month, day }, 10, AlmanacScript::Simplified, taboos);
        auto* almanac = std::get_if<DayAlmanac>(&computed);
        if (!almanac) {
            state.SkipWithError("a day the almanac cannot compute");
            break;
        }
        auto activities
            = AlmanacActivities::select(almanac->officerIndex, almanac->dayIndex, AlmanacScript::Simplified);
        if (!activities) {
            state.SkipWithError("a day without its activities");
            break;
        }
        benchmark::DoNotOptimize(AlmanacTables::wordsOf(activities->YiString));
        benchmark::DoNotOptimize(AlmanacTables::wordsOf(activities->JiString));
    }
    AlmanacTables::forget();
}
BENCHMARK(BM_DayAlmanacRow)->Unit(benchmark::kMicrosecond);

} // namespace
