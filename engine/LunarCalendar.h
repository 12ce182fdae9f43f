#pragma once

#include "engine/LunarTables.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace LunarCalendarDetail {

// One lunar year as the calendar uses it: where it starts and how long each of its months is.
struct LunarYear {
    std::chrono::sys_days newYear {};
    int leapMonth = 0; // 0: none; L: the leap month follows month L
    int monthCount = 12; // months in sequence, the leap month right after its namesake
    std::array<int, 13> monthDays {}; // 29 or 30 for each month in sequence
    std::array<int, 14> monthStart {}; // days from the new year to each month; [monthCount] = the year's length

    constexpr int length() const { return monthStart[std::size_t(monthCount)]; }
    constexpr std::chrono::sys_days end() const { return newYear + std::chrono::days { length() }; }
    // Month in sequence (1-based) holding the day `offset` days after the new year (0 … length − 1).
    constexpr int monthAt(int offset) const
    {
        // Counted without a branch, as one pass over the month starts the compiler can do side by
        // side: scattered days would make a search mispredict. In a year of twelve months the
        // twelfth start is the year's length, which no day reaches.
        int month = 1;
        for (std::size_t k = 1; k <= 12; ++k)
            month += offset >= monthStart[k] ? 1 : 0;
        return month;
    }
    // Sequence number of ordinary month `month` (1-12): a leap month before it takes a place.
    constexpr int sequenceOf(int month) const { return leapMonth && leapMonth < month ? month + 1 : month; }
};

constexpr int digitAt(std::string_view row, std::size_t index)
{
    return row[index] - '0';
}

// A row: 13 month digits (1 = 30 days; the 13th counts only in a leap year), the leap month, and
// the month and day of the new year.
constexpr LunarYear readRow(int lunarYear, std::string_view row)
{
    LunarYear year;
    year.leapMonth = digitAt(row, 13) * 10 + digitAt(row, 14);
    year.monthCount = year.leapMonth ? 13 : 12;
    unsigned month = unsigned(digitAt(row, 15) * 10 + digitAt(row, 16));
    unsigned day = unsigned(digitAt(row, 17) * 10 + digitAt(row, 18));
    year.newYear = std::chrono::sys_days { std::chrono::year { lunarYear } / month / day };
    for (std::size_t m = 0; m < std::size_t(year.monthCount); ++m) {
        year.monthDays[m] = 29 + digitAt(row, m);
        year.monthStart[m + 1] = year.monthStart[m] + year.monthDays[m];
    }
    return year;
}

inline constexpr auto kYears = [] {
    using QKGlobal::tables::LunarYearTable19;
    std::array<LunarYear, LunarYearTable19.size()> years {};
    for (std::size_t i = 0; i < years.size(); ++i)
        years[i] = readRow(QKGlobal::tables::kLunarFirstYear + int(i), LunarYearTable19[i]);
    return years;
}();

constexpr bool yearsFollowEachOther()
{
    for (std::size_t i = 0; i + 1 < kYears.size(); ++i) {
        if (kYears[i].end() != kYears[i + 1].newYear)
            return false;
    }
    return true;
}

} // namespace LunarCalendarDetail

// The program's one lunar calendar: the generated tables of engine/LunarTables.h read once, at
// compile time, into years that know their new-year day and the days of each month. The main
// conversion and the pickers' engine both answer from here, so they cannot disagree; a date is
// one day count (sys_days), and a conversion is an offset into a year, never a walk.
class LunarCalendar {
public:
    using Year = LunarCalendarDetail::LunarYear;

    static constexpr int FirstYear = QKGlobal::tables::kLunarFirstYear;
    static constexpr int LastYear = QKGlobal::tables::kLunarLastYear;
    static constexpr int FirstTermYear = QKGlobal::tables::kSolarTermFirstYear;
    static constexpr int LastTermYear = QKGlobal::tables::kSolarTermLastYear;

    LunarCalendar() = delete;

    static constexpr bool hasYear(int lunarYear) { return lunarYear >= FirstYear && lunarYear <= LastYear; }
    // The caller keeps to FirstYear … LastYear.
    static constexpr const Year& year(int lunarYear)
    {
        return LunarCalendarDetail::kYears[std::size_t(lunarYear - FirstYear)];
    }
    // The first day of the first year, and the day after the last day of the last year.
    static constexpr std::chrono::sys_days firstDay() { return year(FirstYear).newYear; }
    static constexpr std::chrono::sys_days endDay() { return year(LastYear).end(); }

    // The lunar year that holds `day`; empty outside the tables.
    static constexpr std::optional<int> yearOf(std::chrono::sys_days day)
    {
        if (day < firstDay() || day >= endDay())
            return std::nullopt;
        // The new year falls between 21 January and 20 February, so the Gregorian year or the one
        // before holds it.
        int lunarYear = int(std::chrono::year_month_day { day }.year());
        if (lunarYear > LastYear || day < year(lunarYear).newYear)
            --lunarYear;
        return lunarYear;
    }

    // Days of the month's two solar terms; empty outside FirstTermYear … LastTermYear.
    static constexpr std::optional<std::pair<int, int>> solarTermDays(int gregorianYear, int month)
    {
        if (gregorianYear < FirstTermYear || gregorianYear > LastTermYear || month < 1 || month > 12)
            return std::nullopt;
        std::uint8_t byte
            = QKGlobal::tables::SolarTermTable[std::size_t((gregorianYear - FirstTermYear) * 12 + month - 1)];
        return std::pair { 15 ^ (byte >> 4), (byte & 15) + 15 };
    }
};

static_assert(LunarCalendarDetail::kYears.size() == LunarCalendar::LastYear - LunarCalendar::FirstYear + 1);
// The month sizes of each row add up to the distance to the next new year, so one day count runs
// through the whole table without a gap or an overlap.
static_assert(LunarCalendarDetail::yearsFollowEachOther());
static_assert(
    QKGlobal::tables::SolarTermTable.size() == 12 * (LunarCalendar::LastTermYear - LunarCalendar::FirstTermYear + 1));
