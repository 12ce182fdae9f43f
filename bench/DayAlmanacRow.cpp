// A day's almanac row as the day page reads it: the day's JYDATA row (day officer, pillars), then
// the suitable and avoided activities of that officer and day pillar from TGDZYJ, split into
// words, for every day of 1931-2099 in turn.
#include "engine/AlmanacTables.h"
#include "engine/QKGlobalDatabase.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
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
        char key[9];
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
        benchmark::DoNotOptimize(words(verdict[0][3]));
        benchmark::DoNotOptimize(words(verdict[0][4]));
    }
}
BENCHMARK(BM_DayAlmanacRowByQuery)->Unit(benchmark::kMicrosecond);

// From the tables read once into memory, as the program asks them.
void BM_DayAlmanacRow(benchmark::State& state)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { bundlePath() } };
    using namespace std::chrono;
    const sys_days first { year(1931) / 1 / 1 };
    const int days = (sys_days { year(2099) / 12 / 31 } - first).count() + 1;
    AlmanacTables::day(first); // the one read of the tables, as at the first day page
    int i = 0;
    for (auto _ : state) {
        auto day = AlmanacTables::day(first + std::chrono::days(i++ % days));
        if (!day) {
            state.SkipWithError("a day without its row");
            break;
        }
        auto activities = AlmanacTables::activities(day->officer, day->dayPillar, AlmanacTables::Script::Simplified);
        if (!activities) {
            state.SkipWithError("a day without its activities");
            break;
        }
        benchmark::DoNotOptimize(activities->suitable.size() + activities->avoided.size());
    }
    AlmanacTables::forget();
}
BENCHMARK(BM_DayAlmanacRow)->Unit(benchmark::kMicrosecond);

} // namespace
