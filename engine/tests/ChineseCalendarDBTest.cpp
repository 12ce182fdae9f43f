#include "engine/ChineseCalendarDB.h"
#include "engine/ChineseDate.h"
#include "engine/SolarDate.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ChineseCalendarDB, EraAndCycleNumberTurnAtEachJiaziYear)
{
    struct Case {
        int year;
        ChineseCalendarDB::EraAndJiazi expected;
    };
    const Case cases[] = {
        { 1901, { 76, 38 } },
        { 1923, { 76, 60 } },
        { 1924, { 77, 1 } },
        { 1983, { 77, 60 } },
        { 1984, { 78, 1 } },
        { 2015, { 78, 32 } },
        { 2043, { 78, 60 } },
        { 2044, { 79, 1 } },
        { 2050, { 79, 7 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseCalendarDB::GetEraAndJiazi(c.year), c.expected) << c.year;
}

TEST(ChineseCalendarDB, LeapMonthsAndMonthCounts)
{
    struct Case {
        int year;
        int leapMonth;
        int months;
        int days;
    };
    const Case cases[] = {
        { 1901, 0, 12, 354 },
        { 2001, 4, 13, 384 },
        { 2020, 4, 13, 384 },
        { 2023, 2, 13, 384 },
        { 2025, 6, 13, 384 },
        { 2033, 11, 13, 384 },
        { 2034, 0, 12, 354 },
        { 2050, 3, 13, 384 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChineseCalendarDB::GetLeapMonth(c.year), c.leapMonth) << c.year;
        EXPECT_EQ(ChineseCalendarDB::GetYearMonths(c.year), c.months) << c.year;
        EXPECT_EQ(ChineseCalendarDB::GetYearDays(c.year), c.days) << c.year;
    }
    EXPECT_EQ(ChineseCalendarDB::GetMonthDays(2001, 13), 30);
    EXPECT_EQ(ChineseCalendarDB::GetMonthDays(2033, 12), 29);
    EXPECT_EQ(ChineseCalendarDB::GetMonthDays(2033, 13), 30);
}

// First days of months of the official calendar, among them every month that older tables start one day off
// (new moons near midnight, and the years computed for the Beijing meridian).
TEST(ChineseCalendarDB, MonthsBeginOnTheOfficialDays)
{
    struct Case {
        int year;
        int month; // in sequence
        SolarDate firstDay;
    };
    const Case cases[] = {
        { 1901, 1, { 1901, 2, 19 } },
        { 1914, 11, { 1914, 11, 17 } },
        { 1916, 1, { 1916, 2, 3 } },
        { 1920, 10, { 1920, 11, 10 } },
        { 1989, 7, { 1989, 8, 2 } },
        { 2013, 5, { 2013, 6, 8 } },
        { 2020, 5, { 2020, 5, 23 } },
        { 2023, 3, { 2023, 3, 22 } },
        { 2025, 4, { 2025, 4, 28 } },
        { 2025, 7, { 2025, 7, 25 } },
        { 2033, 1, { 2033, 1, 31 } },
        { 2033, 12, { 2033, 12, 22 } },
        { 2033, 13, { 2034, 1, 20 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseDate(c.year, c.month, 1).ToSolarDate(), c.firstDay) << c.year << " month " << c.month;
}

TEST(ChineseCalendarDB, SolarTermDaysOfTheOfficialCalendar)
{
    struct Case {
        int year;
        int term;
        int day;
    };
    const Case cases[] = {
        { 1901, 1, 6 }, // 小寒
        { 1901, 2, 21 }, // 大寒
        { 1912, 1, 6 }, // 小寒, Beijing meridian
        { 2000, 3, 4 }, // 立春
        { 2020, 23, 7 }, // 大雪, 00:09 Beijing time
        { 2033, 14, 22 }, // 大暑
        { 2034, 15, 7 }, // 立秋
        { 2050, 17, 7 }, // 白露
        { 2050, 24, 22 }, // 冬至
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseCalendarDB::GetSolarTermDay(c.year, c.term), c.day) << c.year << " term " << c.term;
}

TEST(ChineseCalendarDB, ArgumentsOutsideTheTablesThrow)
{
    using DB = ChineseCalendarDB;
    const std::function<void()> lookUps[] = {
        [] { DB::GetLeapMonth(1900); },
        [] { DB::GetYearMonths(2051); },
        [] { DB::GetYearDays(1900); },
        [] { DB::GetEraAndJiazi(2051); },
        [] { DB::GetMonthDays(1900, 1); },
        [] { DB::GetMonthDays(2000, 0); },
        [] { DB::GetMonthDays(2002, 13); },
        [] { DB::GetMonthDays(2001, 14); },
        [] { DB::GetSolarTermDay(2051, 1); },
        [] { DB::GetSolarTermDay(2000, 0); },
        [] { DB::GetSolarTermDay(2000, 25); },
    };
    for (const auto& lookUp : lookUps)
        EXPECT_THROW(lookUp(), ChineseCalendarDB::InvalidParamter);
    EXPECT_NO_THROW(DB::GetMonthDays(2050, 13));
    EXPECT_NO_THROW(DB::GetSolarTermDay(1901, 24));
}

} // namespace
