// The C lunar-date library's side of the engine comparison: a month's calendar texts as the Linux
// desktop's calendar asks for them (each day set, then its calendar text), and solar→lunar conversion
// over the same scattered days as ours. Built only where the library's development package is found.
#include "ComparisonDates.h"

#include <lunar-date/lunar-date.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct LunarDateHandle {
    LunarDateHandle()
        : date(lunar_date_new())
    {
    }
    ~LunarDateHandle() { lunar_date_free(date); }
    LunarDateHandle(const LunarDateHandle&) = delete;
    LunarDateHandle& operator=(const LunarDateHandle&) = delete;
    LunarDate* date;
};

int daysInMonth(int year, int month)
{
    using namespace std::chrono;
    return int(unsigned(
        year_month_day_last { std::chrono::year { year } / std::chrono::month(unsigned(month)) / last }.day()));
}

bool setSolar(benchmark::State& state, LunarDate* date, const comparison::Ymd& day)
{
    GError* error = nullptr;
    lunar_date_set_solar_date(date, GDateYear(day.year), GDateMonth(day.month), GDateDay(day.day), 0, &error);
    if (!error)
        return true;
    state.SkipWithError(error->message);
    g_error_free(error);
    return false;
}

// Each day of the month `monthAt` gives the nth, set and asked its calendar text.
template <comparison::Ymd (*monthAt)(std::int64_t)> void monthTexts(benchmark::State& state)
{
    LunarDateHandle handle;
    std::int64_t n = 0;
    for (auto _ : state) {
        comparison::Ymd month = monthAt(n++);
        int dayCount = daysInMonth(month.year, month.month);
        for (int day = 1; day <= dayCount; ++day) {
            if (!setSolar(state, handle.date, { month.year, month.month, day }))
                return;
            gchar* text = lunar_date_get_calendar(handle.date, 3);
            benchmark::DoNotOptimize(text);
            g_free(text);
        }
    }
}

void BM_LunarDateMonthTexts(benchmark::State& state)
{
    monthTexts<comparison::monthAt>(state);
}
BENCHMARK(BM_LunarDateMonthTexts)->Unit(benchmark::kMicrosecond);

// The months of the memo book's years, as ours walks them with the book in place.
void BM_LunarDateMonthTextsOfTheBooksYears(benchmark::State& state)
{
    monthTexts<comparison::bookMonthAt>(state);
}
BENCHMARK(BM_LunarDateMonthTextsOfTheBooksYears)->Unit(benchmark::kMicrosecond);

void BM_LunarDateSolarToLunar(benchmark::State& state)
{
    LunarDateHandle handle;
    std::int64_t n = 0;
    for (auto _ : state) {
        if (!setSolar(state, handle.date, comparison::dayAt(n++)))
            return;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LunarDateSolarToLunar);

} // namespace
