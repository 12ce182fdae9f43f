// Speed of one whole birth chart: from the reference day table (births from 1931) and computed
// from the epochs (earlier births).
#include "birthchart/BirthChart.h"
#include "platform/foundation/Sandbox.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_BirthChart(benchmark::State& state, qk::CivilDate first)
{
    std::string home = (std::filesystem::temp_directory_path() / "qk-bench-birthchart").string();
    qk::Sandbox::setHome(home);
    qk::Sandbox::setBundle(QK_BUNDLE_DIR);
    long long day = 0;
    for (auto _ : state) {
        qk::CivilDate birth = qk::addDays(first, (day * 37) % 10000);
        benchmark::DoNotOptimize(BirthChart::AllLabelInfo(
            birth, static_cast<int>(day % 24), { 2026, 12, 12 }, BirthChart::Script::Simplified));
        ++day;
    }
    std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_BirthChart, table, qk::CivilDate { 1960, 1, 1 });
BENCHMARK_CAPTURE(BM_BirthChart, computed, qk::CivilDate { 1901, 3, 1 });

} // namespace
