#pragma once

#include "platform/foundation/Dates.h"

#include <optional>
#include <string_view>

// The first days (day of the month) of the periods a year's nines and dog days are counted from.
struct SeasonStarts {
    int sanJiu = 0; // third nine, January
    int liuJiu = 0; // sixth nine, February
    int jiuJiu = 0; // ninth nine, March
    int chuFu = 0; // first dog days, July
    int zhongFu = 0; // middle dog days, July
    int moFu = 0; // last dog days, August
    int dongZhi = 0; // winter solstice, first nine, December

    // From the table of nines and dog days; none for a year it lacks (before 1931, after 2180).
    static std::optional<SeasonStarts> ofYear(int year);
};

// The nine nine-day periods from the winter solstice and the three dog-day periods of summer:
// which one a day falls in and which day of it it is. The periods shown are those counted from
// the start days of the day's own year (the nines of January go on from the December before).
namespace SeasonPeriods {

struct Day {
    std::string_view period; // "一九" … "九九", "初伏", "中伏", "末伏"
    int number = 0; // 1 on the period's first day
    bool operator==(const Day&) const = default;
};

// None for a day in no period.
std::optional<Day> dayOf(qk::CivilDate date, const SeasonStarts& starts);
// With the starts of the date's year; none also in a year the table lacks.
std::optional<Day> dayOf(qk::CivilDate date);

} // namespace SeasonPeriods
