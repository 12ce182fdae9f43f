// Speed of one full almanac day (pillars, officer, hours, nines, gods, mansion, taboos, clash),
// in each script, over days spread across the whole range.
#include "almanac/DayAlmanac.h"
#include "almanac/PengzuTaboos.h"
#include "platform/foundation/Sandbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_AlmanacDay(benchmark::State& state, AlmanacScript script)
{
    const char* build = std::getenv("QK_BUILD_DIR");
    std::string bundle = build ? std::string(build) + "/bundle" : "bundle";
    std::string home = (std::filesystem::temp_directory_path() / "qk-bench-almanac").string();
    qk::Sandbox::setHome(home);
    qk::Sandbox::setBundle(bundle);
    // The page reads the taboo list once and keeps it; the day's computation is what repeats.
    PengzuTaboos taboos = PengzuTaboos::load(script);
    long long day = 0;
    for (auto _ : state) {
        qk::CivilDate date = qk::addDays(DayAlmanac::kFirstDay, (day * 367) % 73000);
        benchmark::DoNotOptimize(DayAlmanac::compute(date, static_cast<int>(day % 24), script, taboos));
        ++day;
    }
    std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_AlmanacDay, simplified, AlmanacScript::Simplified);
BENCHMARK_CAPTURE(BM_AlmanacDay, traditional, AlmanacScript::Traditional);

} // namespace
