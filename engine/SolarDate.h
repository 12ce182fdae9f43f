#pragma once

#include <cstdint>

class ChineseDate;

// A Gregorian date as three plain numbers; nothing is checked at construction (IsValidDate says).
// Stepping takes constant time through the 400-year cycle and never produces a date before 0001-01-01.
class SolarDate {
public:
    constexpr SolarDate() = default;
    constexpr SolarDate(std::int32_t y, std::int32_t m, std::int32_t d)
        : year(y)
        , month(m)
        , day(d)
    {
    }

    bool IsValidDate() const;
    bool IsPrior(const SolarDate& ref) const;
    // Days from ref to this date, which must not be prior to ref.
    int DoDiff(const SolarDate& ref) const;
    // Signed days from ref to this date.
    int Diff(const SolarDate& ref) const;

    // Each step returns false and leaves the date as it was when it cannot go there.
    bool AdjustDays(int days);
    bool DoAdjustForward(int days);
    bool DoAdjustBackward(int days);

    // 1 for January 1.
    int YearDay() const;
    bool FromYearDay(int days);

    // False, with out untouched, outside lunar 1901-01-01 (1901-02-19) .. the last day of lunar 2050 (2051-02-10).
    bool ToChineseDate(ChineseDate& out) const;

    static bool IsLeapYear(int year);
    // Leap years in 1 .. year − 1.
    static int LeapYearsBefore(int year);
    static int DaysInYear(int year);
    static int DaysInMonth(int year, int month);

    bool operator==(const SolarDate&) const = default;

    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};
