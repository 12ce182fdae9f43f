#pragma once

#include <cstdint>

class SolarDate;

// A lunar date of the picker engine: lunar year, month in sequence through the year (1 to 13, the leap
// month right after its namesake) and day. Nothing is checked at construction (IsValidDate says).
// Stepping stays within lunar 1901-01-01 .. 2050, month 13, day 29; it goes through the one day count of
// the program's lunar calendar (LunarCalendar) and back.
class ChineseDate {
public:
    constexpr ChineseDate() = default;
    constexpr ChineseDate(std::int32_t y, std::int32_t m, std::int32_t d)
        : year(y)
        , month(m)
        , day(d)
    {
    }

    bool IsValidDate() const;
    bool IsPrior(const ChineseDate& ref) const;
    // Days from ref to this date, which must not be prior to ref.
    int DoDiff(const ChineseDate& ref) const;
    // Signed days from ref to this date.
    int Diff(const ChineseDate& ref) const;

    // Each step returns false and leaves the date as it was when the target lies outside the tables.
    bool AdjustDays(int days);
    bool DoAdjustForward(int days);
    bool DoAdjustBackward(int days);

    // 1 for the first day of month 1.
    int YearDay() const;
    bool FromYearDay(int days);

    SolarDate ToSolarDate() const;

    bool operator==(const ChineseDate&) const = default;

    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};
