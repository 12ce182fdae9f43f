#pragma once

#include <exception>

// Table layer of the lunar engine behind the date pickers: month sizes, leap months, solar-term days
// and the sexagenary numbers of the lunar years 1901 to 2050, in the pickers' shapes over the program's one
// lunar calendar (LunarCalendar). Every function throws InvalidParamter
// for an argument outside its tables; it catches nothing.
class ChineseCalendarDB {
public:
    class InvalidParamter : public std::exception {
    public:
        ~InvalidParamter() override = default;
        const char* what() const noexcept override { return "ChineseCalendarDB::InvalidParamter"; }
    };

    struct EraAndJiazi {
        int era = 0;
        int jiazi = 0; // 1 (甲子) to 60 (癸亥)
        bool operator==(const EraAndJiazi&) const = default;
    };

    static constexpr int FirstYear = 1901;
    static constexpr int LastYear = 2050;

    ChineseCalendarDB() = delete;

    // 0 when the year has no leap month, else the month the leap month follows.
    static int GetLeapMonth(int year);
    static int GetYearMonths(int year);
    // Months count in sequence through the year: the leap month takes the slot after its namesake.
    static int GetMonthDays(int year, int month);
    static int GetYearDays(int year);
    static EraAndJiazi GetEraAndJiazi(int year);
    // Day of the month of term 1 (小寒) to 24 (冬至) of the Gregorian year; term k lies in month (k + 1) / 2.
    static int GetSolarTermDay(int year, int term);
};
