#include "platform/foundation/Dates.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

using namespace qk;

namespace qk {

// Readable failure messages.
void PrintTo(const Date& date, std::ostream* out)
{
    *out << DateFormatter("yyyy-MM-dd HH:mm:ss.SSS Z").stringFromDate(date) << " (" << date.timeIntervalSince1970()
         << ")";
}

void PrintTo(const CivilDate& date, std::ostream* out)
{
    *out << date.year << "-" << date.month << "-" << date.day;
}

} // namespace qk

namespace {

std::string text(CivilDate date)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

// The next day by counting on the fingers, independent of the day count.
CivilDate naiveNextDay(CivilDate date)
{
    if (date.day < daysInMonth(date.year, date.month))
        return { date.year, date.month, date.day + 1 };
    if (date.month < 12)
        return { date.year, date.month + 1, 1 };
    return { date.year + 1, 1, 1 };
}

} // namespace

TEST(CivilDates, EveryDayFrom1800To2200StepsByOne)
{
    TimeZoneGuard zone("Asia/Shanghai");
    CivilDate date { 1800, 1, 1 };
    ASSERT_EQ(weekdayMondayFirst(date), 3); // a Wednesday
    int previousWeek = isoWeekOfYear(date);
    long long dayCount = date.days().time_since_epoch().count();
    int weekday = weekdaySundayFirst(date);
    for (int walked = 0; date < CivilDate { 2200, 12, 31 }; ++walked) {
        CivilDate next = addDays(date, 1);
        ASSERT_EQ(next, naiveNextDay(date)) << text(date);
        ASSERT_TRUE(next.isValid()) << text(next);
        ASSERT_EQ(next.days().time_since_epoch().count(), dayCount + 1) << text(next);
        ASSERT_EQ(CivilDate::fromDays(next.days()), next) << text(next);
        ASSERT_EQ(weekdaySundayFirst(next), weekday % 7 + 1) << text(next);
        ASSERT_EQ(dayOfYear(next), next.month == 1 && next.day == 1 ? 1 : dayOfYear(date) + 1) << text(next);
        int week = isoWeekOfYear(next);
        if (weekdayMondayFirst(next) == 1) {
            ASSERT_TRUE(week == previousWeek + 1 || week == 1) << text(next);
        } else {
            ASSERT_EQ(week, previousWeek) << text(next);
        }
        // The local midnight of the day reads back as the same day.
        if (walked % 7 == 0) {
            ASSERT_EQ(components(dateFrom(next)).civilDate(), next) << text(next);
        }
        previousWeek = week;
        dayCount += 1;
        weekday = weekdaySundayFirst(next);
        date = next;
    }
    EXPECT_EQ(weekdayMondayFirst(date), 3); // 2200-12-31 is a Wednesday too
}

TEST(CivilDates, MonthsAndYearsClampTheDay)
{
    struct Case {
        CivilDate from;
        long long months;
        CivilDate expected;
    };
    const Case cases[] = {
        { { 2024, 1, 31 }, 1, { 2024, 2, 29 } },
        { { 2023, 1, 31 }, 1, { 2023, 2, 28 } },
        { { 2024, 3, 31 }, -1, { 2024, 2, 29 } },
        { { 2024, 5, 31 }, 1, { 2024, 6, 30 } },
        { { 2024, 12, 15 }, 1, { 2025, 1, 15 } },
        { { 2024, 1, 15 }, -13, { 2022, 12, 15 } },
        { { 2024, 2, 29 }, 12, { 2025, 2, 28 } },
        { { 2024, 2, 29 }, 48, { 2028, 2, 29 } },
        { { 2024, 8, 31 }, 0, { 2024, 8, 31 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(addMonths(c.from, c.months), c.expected) << text(c.from) << " + " << c.months;
    EXPECT_EQ(addYears({ 2000, 2, 29 }, 100), (CivilDate { 2100, 2, 28 }));
    EXPECT_EQ(addYears({ 2000, 2, 29 }, -400), (CivilDate { 1600, 2, 29 }));
    EXPECT_EQ(addDays({ 2024, 12, 31 }, -366), (CivilDate { 2023, 12, 31 }));
    // Fields outside their range roll over through the day count.
    EXPECT_EQ(CivilDate::fromDays(CivilDate { 2024, 3, 0 }.days()), (CivilDate { 2024, 2, 29 }));
    EXPECT_EQ(CivilDate::fromDays(CivilDate { 2024, 13, 1 }.days()), (CivilDate { 2025, 1, 1 }));
    EXPECT_EQ(CivilDate::fromDays(CivilDate { 2024, 0, 1 }.days()), (CivilDate { 2023, 12, 1 }));
}

TEST(CivilDates, DaysInMonth)
{
    struct Case {
        int year, month, days;
    };
    const Case cases[] = { { 1900, 2, 28 }, { 2000, 2, 29 }, { 2024, 2, 29 }, { 2023, 2, 28 }, { 2024, 4, 30 },
        { 2024, 12, 31 }, { 2024, 13, 0 }, { 2024, 0, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(CivilDates, WeeksOfTheYear)
{
    struct Case {
        CivilDate date;
        int iso;
        int sundayFirst; // weeks from Sunday, week 1 holds 1 January
    };
    const Case cases[] = {
        { { 2021, 1, 3 }, 53, 2 }, // a Sunday still in the last ISO week of 2020
        { { 2021, 1, 4 }, 1, 2 },
        { { 2020, 12, 31 }, 53, 1 }, // the Sunday-first week holding 1 January 2021
        { { 2024, 12, 30 }, 1, 1 },
        { { 2024, 1, 1 }, 1, 1 },
        { { 2023, 1, 1 }, 52, 1 },
        { { 2022, 1, 1 }, 52, 1 },
        { { 2022, 1, 2 }, 52, 2 },
        { { 2026, 1, 1 }, 1, 1 },
        { { 2024, 6, 15 }, 24, 24 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isoWeekOfYear(c.date), c.iso) << text(c.date);
        EXPECT_EQ(weekOfYear(c.date, 1), c.sundayFirst) << text(c.date);
    }
}

TEST(LocalTime, ComponentsOffsetsAndGregorianValues)
{
    TimeZoneGuard zone("Asia/Shanghai");
    Date noon = dateFrom(2024, 5, 23, 12, 30, 15.5);
    EXPECT_DOUBLE_EQ(noon.timeIntervalSince1970(), 1716438615.5);
    EXPECT_EQ(TimeZone::local().secondsFromGMT(noon), 8 * 3600);
    DateComponents fields = components(noon);
    EXPECT_EQ(fields.civilDate(), (CivilDate { 2024, 5, 23 }));
    EXPECT_EQ(fields.hour, 12);
    EXPECT_EQ(fields.minute, 30);
    EXPECT_DOUBLE_EQ(fields.second, 15.5);
    EXPECT_EQ(fields.weekday, 5); // Thursday, Sunday-first
    EXPECT_EQ(dayOfWeek(noon), 4); // Thursday, Monday-first

    EXPECT_EQ(components(Date(0), TimeZone::gmt()).hour, 0);
    EXPECT_EQ(components(Date(0)).hour, 8);
    EXPECT_EQ(components(Date(-1), TimeZone::gmt()).civilDate(), (CivilDate { 1969, 12, 31 }));
    EXPECT_EQ(components(dateFrom(2024, 5, 23, 0, 30)).hour, 0);
    EXPECT_EQ(startOfDay(noon), dateFrom(2024, 5, 23));

    CFGregorianDate value = gregorianDate(noon);
    EXPECT_EQ(value.year, 2024);
    EXPECT_EQ(value.month, 5);
    EXPECT_EQ(value.day, 23);
    EXPECT_EQ(value.hour, 12);
    EXPECT_EQ(absoluteTime(value), noon);
    EXPECT_TRUE(isValid(value));
    EXPECT_FALSE(isValid(CFGregorianDate { 2023, 2, 29, 0, 0, 0 }));
    // Fields out of range roll over, as the platform's conversion does.
    EXPECT_EQ(absoluteTime(CFGregorianDate { 2024, 2, 30, 0, 0, 0 }), dateFrom(2024, 3, 1));
    EXPECT_EQ(absoluteTime(CFGregorianDate { 2024, 9, 1, 0, 0, 0 }, TimeZone::fixed(3600)).timeIntervalSince1970(),
        1725145200);
    EXPECT_EQ(dayOfWeek(absoluteTime(CFGregorianDate { 2024, 9, 1, 0, 0, 0 })), 7);
}

TEST(LocalTime, DaylightSavingNeitherRepeatsNorSkipsADay)
{
    TimeZoneGuard zone("America/New_York");
    // Stepping civil dates and taking each local midnight; a 24-hour step from the midnight of
    // 2 November 2024 would land on 23:00 of the same day.
    CivilDate day { 2024, 3, 1 };
    Date previous = dateFrom(day);
    for (int i = 0; i < 275; ++i) {
        CivilDate next = addDays(day, 1);
        Date midnight = dateFrom(next);
        DateComponents fields = components(midnight);
        ASSERT_EQ(fields.civilDate(), next) << text(next);
        ASSERT_EQ(fields.hour, 0) << text(next);
        double hours = midnight.timeIntervalSinceDate(previous) / 3600;
        bool change = next == CivilDate { 2024, 3, 11 } || next == CivilDate { 2024, 11, 4 };
        ASSERT_EQ(hours, change ? (next.month == 3 ? 23 : 25) : 24) << text(next);
        day = next;
        previous = midnight;
    }
    EXPECT_EQ(TimeZone::local().secondsFromGMT(dateFrom(2024, 1, 15)), -5 * 3600);
    EXPECT_EQ(TimeZone::local().secondsFromGMT(dateFrom(2024, 7, 15)), -4 * 3600);
    // 02:30 on the spring-forward day does not exist: it reads as 03:30.
    DateComponents skipped = components(dateFrom(2024, 3, 10, 2, 30));
    EXPECT_EQ(skipped.civilDate(), (CivilDate { 2024, 3, 10 }));
    EXPECT_EQ(skipped.hour, 3);
    EXPECT_EQ(skipped.minute, 30);
}

TEST(DateFormatterTest, FormatsAndParsesBack)
{
    TimeZoneGuard zone("Asia/Shanghai");
    struct Case {
        std::string pattern;
        Date date;
        std::string text;
    };
    const Case cases[] = {
        { "yyyy-MM-dd HH:mm:ss", dateFrom(2024, 5, 3, 9, 5, 7), "2024-05-03 09:05:07" },
        { "yyyyMMdd", dateFrom(2013, 7, 21), "20130721" },
        { "yyyyMMddHHmmss", dateFrom(2024, 12, 31, 23, 59, 59), "20241231235959" },
        { "yyyy年MM月dd日 HH:mm", dateFrom(2024, 2, 10, 18, 0), "2024年02月10日 18:00" },
        { "yyyy年MM月", dateFrom(2024, 2, 1), "2024年02月" },
        { "yy/M/d h:mm a", dateFrom(2024, 1, 5, 0, 5), "24/1/5 12:05 上午" },
        { "yy/M/d h:mm a", dateFrom(2024, 1, 5, 12, 0), "24/1/5 12:00 下午" },
        { "yyyy-MM-dd EEE", dateFrom(2024, 9, 1), "2024-09-01 周日" },
        { "yyyy-MM-dd EEEE", dateFrom(2024, 9, 2), "2024-09-02 星期一" },
        { "yyyy-MM-dd HH:mm:ss Z", dateFrom(2024, 9, 2), "2024-09-02 00:00:00 +0800" },
        { "yyyy-MM-dd HH:mm:ss.SSS", dateFrom(2024, 9, 2, 1, 2, 3.25), "2024-09-02 01:02:03.250" },
        { "'第'yyyy'年' ''d''", dateFrom(2024, 1, 2), "第2024年 '2'" },
        { "yyyy-M-d H:m:s", dateFrom(2024, 9, 2, 3, 4, 5), "2024-9-2 3:4:5" },
        { "yyyy MMM", dateFrom(2024, 9, 1), "2024 9月" },
    };
    for (const Case& c : cases) {
        DateFormatter formatter(c.pattern);
        EXPECT_EQ(formatter.stringFromDate(c.date), c.text) << c.pattern;
        EXPECT_EQ(formatter.dateFromString(c.text), c.date) << c.pattern << " <- " << c.text;
    }
}

TEST(DateFormatterTest, ParsesLooseDigitsAndRejectsWhatDoesNotMatch)
{
    TimeZoneGuard zone("Asia/Shanghai");
    struct Case {
        std::string pattern;
        std::string text;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        // Texts made with "%d-%d-%d %d:%d:00" have single digits.
        { "yyyy-MM-dd HH:mm:ss", "2024-5-3 0:0:00", dateFrom(2024, 5, 3) },
        { "yyyy-MM-dd HH:mm:00", "1898-12-27 0:0:00", dateFrom(1898, 12, 27) },
        { "yyyy-MM-dd HH:mm:ss +0800", "2099-12-31 0:00:00 +0800", dateFrom(2099, 12, 31) },
        { "MM", "05", dateFrom(1970, 5, 1) },
        { "dd", "17", dateFrom(1970, 1, 17) },
        { "yyyy", "2024", dateFrom(2024, 1, 1) },
        { "HH", "07", dateFrom(1970, 1, 1, 7) },
        { "yy-MM-dd", "69-01-01", dateFrom(1969, 1, 1) },
        { "yy-MM-dd", "68-01-01", dateFrom(2068, 1, 1) },
        { "yyyy-MM-dd HH:mm:ss Z", "2024-01-01 00:00:00 +0000", Date(1704067200) },
        { "yyyy-MM-dd HH:mm:ss Z", "2024-01-01 09:00:00 +09:00", Date(1704067200) },
        { "yyyy-MM-dd", "2024-02-30", std::nullopt },
        { "yyyy-MM-dd", "2023-02-29", std::nullopt },
        { "yyyy-MM-dd", "2024-13-01", std::nullopt },
        { "yyyy-MM-dd", "2024-05-23 ", std::nullopt },
        { "yyyy-MM-dd", "2024/05/23", std::nullopt },
        { "yyyy-MM-dd", "", std::nullopt },
        { "yyyyMMdd", "2024523", std::nullopt },
        { "HH:mm", "24:00", std::nullopt },
        { "HH:mm", "12:60", std::nullopt },
        { "h:mm a", "13:00 下午", std::nullopt },
        { "h:mm a", "1:00 PM", std::nullopt },
        { "yyyy年MM月dd日", "2024年5月1号", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern).dateFromString(c.text), c.expected) << c.pattern << " <- " << c.text;
}

TEST(DateFormatterTest, FixedZonesAndSymbols)
{
    TimeZoneGuard zone("America/New_York");
    DateFormatter formatter("yyyy-MM-dd HH:mm a", TimeZone::gmt());
    EXPECT_EQ(formatter.stringFromDate(Date(0)), "1970-01-01 00:00 上午");
    formatter.setTimeZone(TimeZone::fixed(8 * 3600));
    formatter.setAMSymbol("AM");
    formatter.setPMSymbol("PM");
    EXPECT_EQ(formatter.stringFromDate(Date(12 * 3600)), "1970-01-01 20:00 PM");
    formatter.setDateFormat("yyyy-MM-dd h:mm a");
    EXPECT_EQ(formatter.dateFromString("1970-01-01 8:00 PM"), Date(12 * 3600));
    EXPECT_EQ(DateFormatter("yyyy-MM-dd").stringFromDate(Date(0)), "1969-12-31"); // the process's zone
}
