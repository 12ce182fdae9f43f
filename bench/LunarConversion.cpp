// Speed of the Gregorian-lunar conversion and of the month grid's lunar texts.
#include "compare/ComparisonDates.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Sandbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Solar dates spread over the whole table, visited in turn.
void BM_GetNLDate(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        int year = 1811 + i % 361;
        int month = 1 + i % 12;
        int day = 1 + i % 28;
        benchmark::DoNotOptimize(QKGlobal::GetNLDate(year, month, day));
        ++i;
    }
}
BENCHMARK(BM_GetNLDate);

// Every day of 1901-2099 in the scattered order the library comparison gives each side.
void BM_GetNLDateScattered(benchmark::State& state)
{
    std::int64_t n = 0;
    for (auto _ : state) {
        comparison::Ymd day = comparison::dayAt(n++);
        benchmark::DoNotOptimize(QKGlobal::GetNLDate(day.year, day.month, day.day));
    }
}
BENCHMARK(BM_GetNLDateScattered);

void BM_GetGLDate(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QKGlobal::GetGLDate(1810 + i % 363, 1 + i % 12, 1 + i % 30));
        ++i;
    }
}
BENCHMARK(BM_GetGLDate);

// One month of the grid: keys and texts for 31 days, captions from the built bundle.
void BM_GetNLDatesMonth(benchmark::State& state)
{
    const char* build = std::getenv("QK_BUILD_DIR");
    std::string bundle = build ? std::string(build) + "/bundle" : "bundle";
    std::string home = (std::filesystem::temp_directory_path() / "qk-bench-lunar").string();
    qk::Sandbox::setHome(home);
    qk::Sandbox::setBundle(bundle);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QKGlobal::GetNLDates(1901 + i % 199, 1 + i % 12, 1, 31));
        ++i;
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_GetNLDatesMonth);

} // namespace
