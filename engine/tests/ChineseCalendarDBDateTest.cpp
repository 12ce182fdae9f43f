#include "engine/ChineseCalendarDB.h"
#include "engine/ChineseDate.h"
#include "engine/IDJCalendarUtil.h"
#include "engine/SolarDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const SolarDate& date)
{
    return out << date.year << '-' << date.month << '-' << date.day;
}

std::ostream& operator<<(std::ostream& out, const ChineseDate& date)
{
    return out << "lunar " << date.year << '/' << date.month << '/' << date.day;
}

namespace {

using namespace std::chrono;

sys_days toSysDays(const SolarDate& date)
{
    return sys_days { year { date.year } / static_cast<unsigned>(date.month) / static_cast<unsigned>(date.day) };
}

SolarDate fromSysDays(sys_days days)
{
    year_month_day ymd { days };
    return { int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())) };
}

TEST(ChineseCalendarDBDate, SolarToLunarAtTheEdgesOfTheTables)
{
    struct Case {
        SolarDate solar;
        ChineseDate lunar;
    };
    const Case cases[] = {
        { { 1901, 2, 19 }, { 1901, 1, 1 } },
        { { 2000, 2, 5 }, { 2000, 1, 1 } },
        { { 2000, 2, 4 }, { 1999, 12, 29 } },
        { { 1902, 2, 7 }, { 1901, 12, 29 } },
        { { 2033, 12, 22 }, { 2033, 12, 1 } },
        { { 2034, 1, 20 }, { 2033, 13, 1 } },
        { { 2051, 2, 10 }, { 2050, 13, 29 } },
    };
    for (const auto& c : cases) {
        ChineseDate out;
        EXPECT_TRUE(c.solar.ToChineseDate(out)) << c.solar;
        EXPECT_EQ(out, c.lunar) << c.solar;
        EXPECT_EQ(c.lunar.ToSolarDate(), c.solar) << c.lunar;
    }
}

TEST(ChineseCalendarDBDate, RefusedConversionsLeaveTheOutputUnchanged)
{
    const SolarDate refused[] = {
        { 1901, 2, 18 },
        { 2051, 2, 11 },
        { 1, 1, 1 },
        { 2023, 2, 29 }, // no such day, though inside the range
        { 2023, 13, 1 },
    };
    for (const auto& solar : refused) {
        ChineseDate out { 7, 8, 9 };
        EXPECT_FALSE(solar.ToChineseDate(out)) << solar;
        EXPECT_EQ(out, ChineseDate(7, 8, 9)) << solar;
    }
}

TEST(ChineseCalendarDBDate, SolarStepsAcrossLeapDaysAndCenturies)
{
    struct Case {
        SolarDate from;
        int days;
        SolarDate to;
    };
    const Case cases[] = {
        { { 2000, 2, 28 }, 1, { 2000, 2, 29 } },
        { { 2000, 2, 28 }, 2, { 2000, 3, 1 } },
        { { 1900, 2, 28 }, 1, { 1900, 3, 1 } },
        { { 2000, 3, 1 }, -1, { 2000, 2, 29 } },
        { { 2001, 1, 1 }, -366, { 2000, 1, 1 } },
        { { 2001, 1, 1 }, -367, { 1999, 12, 31 } },
        { { 2000, 12, 31 }, 1, { 2001, 1, 1 } },
        { { 2000, 1, 1 }, 146097, { 2400, 1, 1 } },
        { { 2400, 1, 1 }, -146097, { 2000, 1, 1 } },
        { { 1, 1, 2 }, -1, { 1, 1, 1 } },
        { { 400, 12, 31 }, -146096, { 1, 1, 1 } },
        { { 2024, 5, 6 }, 0, { 2024, 5, 6 } },
    };
    for (const auto& c : cases) {
        SolarDate date = c.from;
        EXPECT_TRUE(date.AdjustDays(c.days)) << c.from << " + " << c.days;
        EXPECT_EQ(date, c.to) << c.from << " + " << c.days;
        EXPECT_EQ(date.Diff(c.from), c.days) << c.from << " + " << c.days;
    }
}

// Steps of every awkward size from dates spread over ten millennia, against the standard library's
// proleptic Gregorian calendar.
TEST(ChineseCalendarDBDate, SolarStepsAndDifferencesAgreeWithTheStandardCalendar)
{
    const int sizes[] = { 1, 59, 60, 365, 366, 1460, 1461, 36524, 36525, 146096, 146097, 146098, 1000000 };
    for (sys_days day = sys_days { year { 1 } / 1 / 1 }; day < sys_days { year { 9999 } / 1 / 1 };
         day += days { 997 }) {
        const SolarDate from = fromSysDays(day);
        for (int size : sizes) {
            for (int sign : { 1, -1 }) {
                const int n = sign * size;
                SolarDate date = from;
                const sys_days target = day + days { n };
                if (target < sys_days { year { 1 } / 1 / 1 }) {
                    EXPECT_FALSE(date.AdjustDays(n)) << from << " + " << n;
                    EXPECT_EQ(date, from);
                    continue;
                }
                ASSERT_TRUE(date.AdjustDays(n)) << from << " + " << n;
                ASSERT_EQ(date, fromSysDays(target)) << from << " + " << n;
                ASSERT_EQ(date.Diff(from), n) << from << " + " << n;
                ASSERT_EQ(from.Diff(date), -n) << from << " + " << n;
            }
        }
    }
}

TEST(ChineseCalendarDBDate, YearDaysMapToMonthAndDay)
{
    struct Case {
        int year;
        int yearDay;
        bool valid;
        int month;
        int day;
    };
    const Case cases[] = {
        { 2000, 1, true, 1, 1 },
        { 2000, 59, true, 2, 28 },
        { 2000, 60, true, 2, 29 },
        { 2000, 61, true, 3, 1 },
        { 2000, 335, true, 11, 30 },
        { 2000, 366, true, 12, 31 },
        { 2000, 367, false, 0, 0 },
        { 1900, 60, true, 3, 1 },
        { 1900, 365, true, 12, 31 },
        { 1900, 366, false, 0, 0 },
        { 1900, 0, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SolarDate date { c.year, 6, 15 };
        EXPECT_EQ(date.FromYearDay(c.yearDay), c.valid) << c.year << " day " << c.yearDay;
        if (c.valid) {
            EXPECT_EQ(date, SolarDate(c.year, c.month, c.day));
            EXPECT_EQ(date.YearDay(), c.yearDay);
        } else {
            EXPECT_EQ(date, SolarDate(c.year, 6, 15));
        }
    }
}

TEST(ChineseCalendarDBDate, StepsThatCannotBeTakenLeaveTheDateUnchanged)
{
    struct SolarCase {
        SolarDate from;
        int days;
    };
    const SolarCase solarCases[] = {
        { { 1, 1, 1 }, -1 }, { { 2000, 1, 1 }, INT_MIN }, { { 2000, 2, 30 }, 1 }, { { 2000, 0, 1 }, -1 },
        { { INT_MAX, 12, 31 }, 1 }, // the year after cannot be stored
    };
    for (const auto& c : solarCases) {
        SolarDate date = c.from;
        EXPECT_FALSE(date.AdjustDays(c.days)) << c.from << " + " << c.days;
        EXPECT_EQ(date, c.from);
    }

    struct LunarCase {
        ChineseDate from;
        int days;
    };
    const LunarCase lunarCases[] = {
        { { 2050, 13, 29 }, 1 },
        { { 2050, 13, 1 }, 29 },
        { { 1901, 1, 1 }, -1 },
        { { 1901, 1, 29 }, -29 },
        { { 2000, 1, 1 }, INT_MIN },
        { { 2000, 1, 1 }, INT_MAX },
    };
    for (const auto& c : lunarCases) {
        ChineseDate date = c.from;
        EXPECT_FALSE(date.AdjustDays(c.days)) << c.from << " + " << c.days;
        EXPECT_EQ(date, c.from);
    }
    ChineseDate last { 2050, 13, 1 };
    EXPECT_TRUE(last.AdjustDays(28));
    EXPECT_EQ(last, ChineseDate(2050, 13, 29));
    ChineseDate first { 1901, 1, 29 };
    EXPECT_TRUE(first.AdjustDays(-28));
    EXPECT_EQ(first, ChineseDate(1901, 1, 1));
}

TEST(ChineseCalendarDBDate, LunarStepsLandOnTheLastDayOfAnEarlierYear)
{
    struct Case {
        ChineseDate from;
        int days;
        ChineseDate to;
    };
    const Case cases[] = {
        { { 2000, 1, 1 }, -1, { 1999, 12, 29 } },
        { { 1902, 1, 1 }, -1, { 1901, 12, 29 } },
        { { 2034, 1, 1 }, -1, { 2033, 13, 30 } },
        { { 2034, 1, 1 }, -385, { 2032, 12, 30 } },
        { { 2033, 12, 1 }, 29, { 2033, 13, 1 } },
        { { 1999, 12, 29 }, 1, { 2000, 1, 1 } },
    };
    for (const auto& c : cases) {
        ChineseDate date = c.from;
        EXPECT_TRUE(date.AdjustDays(c.days)) << c.from << " + " << c.days;
        EXPECT_EQ(date, c.to) << c.from << " + " << c.days;
        EXPECT_EQ(date.Diff(c.from), c.days) << c.from << " + " << c.days;
    }
}

TEST(ChineseCalendarDBDate, ValidLunarDatesFollowTheTables)
{
    EXPECT_TRUE(ChineseDate(2033, 13, 30).IsValidDate());
    EXPECT_FALSE(ChineseDate(2033, 12, 30).IsValidDate());
    EXPECT_FALSE(ChineseDate(2034, 13, 1).IsValidDate());
    EXPECT_FALSE(ChineseDate(1900, 1, 1).IsValidDate());
    EXPECT_FALSE(ChineseDate(2051, 1, 1).IsValidDate());
    EXPECT_FALSE(ChineseDate(2000, 1, 0).IsValidDate());
    EXPECT_TRUE(SolarDate(2000, 2, 29).IsValidDate());
    EXPECT_FALSE(SolarDate(1900, 2, 29).IsValidDate());
    EXPECT_FALSE(SolarDate(0, 1, 1).IsValidDate());
}

TEST(ChineseCalendarDBDateDeathTest, DifferenceToALaterDateIsAProgrammingError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(SolarDate(2000, 1, 1).DoDiff(SolarDate(2000, 1, 2)), "DoDiff.*!IsPrior\\(ref\\)");
    EXPECT_DEATH(ChineseDate(2000, 1, 1).DoDiff(ChineseDate(2000, 1, 2)), "DoDiff.*!IsPrior\\(ref\\)");
}

// Every day of the engine's range: the two conversions invert each other, stepping by one day moves both
// calendars together, the Gregorian day count rises by one and the weekday by one.
TEST(ChineseCalendarDBDate, WalkOverEveryDayOfTheRange)
{
    SolarDate solar { 1901, 2, 19 };
    ChineseDate lunar { 1901, 1, 1 };
    sys_days day = toSysDays(solar);
    int weekday = IDJCalendarUtil::weekDayWithSolarYear(1901, "2", 19);
    ASSERT_EQ(weekday, int(std::chrono::weekday { day }.c_encoding()));
    int count = 1;
    for (;;) {
        ChineseDate converted { 0, 0, 0 };
        ASSERT_TRUE(solar.ToChineseDate(converted)) << solar;
        ASSERT_EQ(converted, lunar) << solar;
        ASSERT_TRUE(lunar.IsValidDate()) << lunar;
        ASSERT_EQ(lunar.ToSolarDate(), solar) << lunar;
        ASSERT_EQ(toSysDays(solar), day) << solar;
        ASSERT_EQ(IDJCalendarUtil::weekDayWithSolarYear(solar.year, std::to_string(solar.month), solar.day), weekday)
            << solar;
        if (solar == SolarDate(2051, 2, 10))
            break;
        ASSERT_TRUE(solar.AdjustDays(1)) << solar;
        ASSERT_TRUE(lunar.AdjustDays(1)) << lunar;
        day += days { 1 };
        weekday = (weekday + 1) % 7;
        ++count;
    }
    EXPECT_EQ(lunar, ChineseDate(2050, 13, 29));
    EXPECT_FALSE(lunar.AdjustDays(1));
    EXPECT_EQ(count, (sys_days { 2051y / 2 / 10 } - sys_days { 1901y / 2 / 19 }).count() + 1);
}

} // namespace
