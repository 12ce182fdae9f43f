#include "engine/QKGlobalDateHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using QKGlobal::localDate;

class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(QKGlobalDateHelpers, Weekdays)
{
    TimeZoneGuard zone("Asia/Shanghai");
    EXPECT_EQ(QKGlobal::getMonthWeekday(2024, 9), 7);
    EXPECT_EQ(QKGlobal::getMonthWeekday(CFGregorianDate { 2024, 5, 20 }), 3);
    EXPECT_EQ(QKGlobal::getWeekday(2024, 5, 12), 7);
    EXPECT_EQ(QKGlobal::getWeekday(2024, 5, 13), 1);
    EXPECT_EQ(QKGlobal::getWeekday(CFGregorianDate { 2024, 5, 12, 23, 59 }), 7);
    // Fields that run over are carried, as the platform does.
    EXPECT_EQ(QKGlobal::getWeekday(CFGregorianDate { 2024, 5, 12, 24, 0 }), 1);
    EXPECT_EQ(QKGlobal::getDayOfWeek(7), 1);
    EXPECT_EQ(QKGlobal::getDayOfWeek(1), 2);
    EXPECT_EQ(QKGlobal::getDayOfWeek(6), 7);
}

TEST(QKGlobalDateHelpers, WeekNumbers)
{
    const std::pair<CFGregorianDate, int> isoWeeks[] = {
        { { 2024, 1, 1 }, 1 },
        { { 2021, 1, 3 }, 53 }, // a Sunday still in the last week of 2020
        { { 2021, 1, 4 }, 1 },
        { { 2020, 12, 31 }, 53 },
        { { 2019, 12, 30 }, 1 }, // Monday of the week that holds 2 January 2020
        { { 2024, 5, 12 }, 19 },
    };
    for (const auto& [date, week] : isoWeeks) {
        SCOPED_TRACE(testing::Message() << date.year << "-" << int(date.month) << "-" << int(date.day));
        EXPECT_EQ(QKGlobal::getWeekyear(date), week);
    }
    const std::pair<int, int> occurrences[] = { { 1, 1 }, { 7, 1 }, { 8, 2 }, { 28, 4 }, { 29, 5 }, { 31, 5 } };
    for (const auto& [day, n] : occurrences)
        EXPECT_EQ(QKGlobal::getWeekNum(2024, 5, day), n) << day;
    EXPECT_EQ(QKGlobal::getWeekNum(2024, 5, 12), 2);
}

TEST(QKGlobalDateHelpers, DaysOfAMonth)
{
    const std::tuple<int, int, int> cases[] = {
        { 2, 1900, 28 },
        { 2, 2000, 29 },
        { 2, 2024, 29 },
        { 2, 2023, 28 },
        { 4, 2023, 30 },
        { 11, 2023, 30 },
        { 12, 1999, 31 },
        { 13, 2023, 31 },
    };
    for (const auto& [month, year, count] : cases)
        EXPECT_EQ(QKGlobal::getDayCountOfaMonth(month, year), count) << year << "-" << month;
}

TEST(QKGlobalDateHelpers, ComponentsOfALocalDate)
{
    TimeZoneGuard zone("Asia/Shanghai");
    auto date = localDate(2024, 5, 1, 0, 30);
    EXPECT_EQ(QKGlobal::getYear(date), 2024);
    EXPECT_EQ(QKGlobal::getMonth(date), 5);
    EXPECT_EQ(QKGlobal::getDay(date), 1);
    EXPECT_EQ(QKGlobal::getHour(date), 0);
    EXPECT_EQ(QKGlobal::getMinute(date), 30);
}

TEST(QKGlobalDateHelpers, TextsAndDates)
{
    TimeZoneGuard zone("Asia/Shanghai");
    EXPECT_EQ(QKGlobal::NSStringConvertToNSDate("2024-05-01 08:05"), localDate(2024, 5, 1, 8, 5));
    EXPECT_EQ(QKGlobal::NSDateConvertToNSString(localDate(2024, 5, 1, 8, 5, 42)), "2024-05-01 08:05");
    EXPECT_EQ(QKGlobal::NSDateConvertToZZDate(localDate(2024, 5, 1, 8, 5, 42.5)), localDate(2024, 5, 1, 8, 5));
    for (const char* bad : { "", "2024-05-01", "2024-13-01 08:05", "2024-02-30 08:05", "2024-05-01 24:00",
             "2024-05-01 08:05 ", "x2024-05-01 08:05" })
        EXPECT_FALSE(QKGlobal::NSStringConvertToNSDate(bad)) << bad;

    EXPECT_EQ(QKGlobal::getMonth(*QKGlobal::NSStringConvertToNSDa("09")), 9);
    EXPECT_EQ(QKGlobal::getDay(*QKGlobal::NSStringConvertToNSDat("31")), 31);
    EXPECT_EQ(QKGlobal::getYear(*QKGlobal::NSStringToNSDate("1984")), 1984);
    EXPECT_FALSE(QKGlobal::NSStringConvertToNSDa("13"));
    EXPECT_FALSE(QKGlobal::NSStringConvertToNSDat("0"));
    EXPECT_FALSE(QKGlobal::NSStringToNSDate("abcd"));
}

// Day distances and moves count civil dates, so they hold across a daylight-saving change, where
// a local midnight is not a whole number of days from the epoch.
TEST(QKGlobalDateHelpers, DayDistancesAndMovesFollowCivilDates)
{
    for (const char* zoneName : { "Asia/Shanghai", "Europe/London", "America/New_York" }) {
        SCOPED_TRACE(zoneName);
        TimeZoneGuard zone(zoneName);
        auto now = localDate(2024, 3, 30, 23, 30);
        EXPECT_EQ(QKGlobal::dateSpanFromNow(localDate(2024, 3, 30, 0, 5), now), 0);
        EXPECT_EQ(QKGlobal::dateSpanFromNow(localDate(2024, 3, 31, 0, 0), now), 1);
        EXPECT_EQ(QKGlobal::dateSpanFromNow(localDate(2024, 4, 2, 12, 0), now), 3);
        EXPECT_EQ(QKGlobal::dateSpanFromNow(localDate(2024, 3, 29, 23, 59), now), -1);
        EXPECT_EQ(QKGlobal::dateSpanFromNow(localDate(2024, 11, 4, 0, 0), localDate(2024, 11, 2, 23, 0)), 2);

        // Stepping day by day through both changes of the year names every date once.
        auto date = localDate(2024, 1, 1, 12, 0);
        for (int i = 1; i <= 366; ++i) {
            auto next = QKGlobal::dateAfterDay(1, date);
            ASSERT_EQ(QKGlobal::dateSpanFromNow(next, date), 1) << QKGlobal::NSDateConvertToNSString(date);
            ASSERT_EQ(QKGlobal::getHour(next), 12);
            date = next;
        }
        EXPECT_EQ(QKGlobal::NSDateConvertToNSString(date), "2025-01-01 12:00");

        EXPECT_EQ(QKGlobal::dateafterMonth(1, localDate(2024, 1, 31, 9, 0)), localDate(2024, 2, 29, 9, 0));
        EXPECT_EQ(QKGlobal::dateafterMonth(-2, localDate(2024, 3, 10, 9, 0)), localDate(2024, 1, 10, 9, 0));
        EXPECT_EQ(QKGlobal::dateafterYear(1, localDate(2024, 2, 29, 9, 0)), localDate(2025, 2, 28, 9, 0));
        // 2024-03-13 was a Wednesday.
        EXPECT_EQ(QKGlobal::nowDate(localDate(2024, 3, 13, 8, 15)), localDate(2024, 3, 10, 8, 15));
        EXPECT_EQ(QKGlobal::nowDate(localDate(2024, 3, 10, 8, 15)), localDate(2024, 3, 10, 8, 15));
    }
}

TEST(QKGlobalDateHelpers, SameLunarDayYearsLater)
{
    TimeZoneGuard zone("Asia/Shanghai");
    // Lunar 2020, month 4, day 1 (23 April 2020); lunar 2021, month 4, day 1 is 12 May 2021.
    EXPECT_EQ(QKGlobal::dateafterNLYear(1, localDate(2020, 4, 23, 7, 45)), localDate(2021, 5, 12, 7, 45));
    EXPECT_FALSE(QKGlobal::dateafterNLYear(400, localDate(2020, 4, 23)));
}

} // namespace
