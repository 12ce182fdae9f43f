#pragma once

// The days and months every side of the library comparison visits, so that each side does the same
// work: every day of 1901-01-01 … 2099-12-31 in a scattered order (a stride prime to the day count, so
// one lap visits each day once and no two neighbours share a month), every month of 1901 … 2099 in
// turn, and every month of the memo book's years in turn. bench/compare/js/compare.js spells the
// order of days out for the JavaScript side.
#include <chrono>
#include <cstdint>
#include <numeric>

namespace comparison {

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

inline constexpr int kFirstYear = 1901;
inline constexpr int kLastYear = 2099;
inline constexpr std::int64_t kDayCount = 72684;
inline constexpr std::int64_t kStride = 40507;

static_assert((std::chrono::sys_days { std::chrono::year { kLastYear } / 12 / 31 }
                  - std::chrono::sys_days { std::chrono::year { kFirstYear } / 1 / 1 })
                  .count()
        + 1
    == kDayCount);
static_assert(std::gcd(kStride, kDayCount) == 1);

// The `n`th day of the scattered order (any n ≥ 0; the order repeats after kDayCount days).
inline Ymd dayAt(std::int64_t n)
{
    using namespace std::chrono;
    year_month_day date { sys_days { year { kFirstYear } / 1 / 1 } + days { (n % kDayCount) * kStride % kDayCount } };
    return { int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())) };
}

inline constexpr int kMonthCount = 12 * (kLastYear - kFirstYear + 1);

// The `n`th month in turn from January 1901 (any n ≥ 0; it repeats after kMonthCount months).
inline constexpr Ymd monthAt(std::int64_t n)
{
    int index = int(n % kMonthCount);
    return { kFirstYear + index / 12, 1 + index % 12, 1 };
}

// The years of the memo book the month comparison runs over (bench/LargeMemoBook.h): a user with
// a book pages through the months that hold its memos, not through two centuries of empty ones.
inline constexpr int kBookFirstYear = 2020;
inline constexpr int kBookLastYear = 2029;
inline constexpr int kBookMonthCount = 12 * (kBookLastYear - kBookFirstYear + 1);

// The `n`th month in turn from January of the book's first year (any n ≥ 0; it repeats after
// kBookMonthCount months).
inline constexpr Ymd bookMonthAt(std::int64_t n)
{
    int index = int(n % kBookMonthCount);
    return { kBookFirstYear + index / 12, 1 + index % 12, 1 };
}

} // namespace comparison
