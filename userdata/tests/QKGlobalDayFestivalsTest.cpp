#include "engine/QKGlobalDayFestivals.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "engine/UserFestivals.h"
#include "userdata/tests/FestivalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QKGlobal;

namespace {

std::vector<std::string> dayList(int year, int month, int day)
{
    return GetJrRi(year, month, day, getMonthWeekday(year, month));
}

bool lists(const std::vector<std::string>& list, const std::string& key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

// A built-in festival row of the user's database, added the way the upgrades add theirs.
void addFestivalRow(int id, const std::string& title, int country, int cycle, SqlParameters dateColumns)
{
    SqlParameters parameters { std::int64_t { id }, title, std::int64_t { country }, std::int64_t { cycle } };
    parameters.insert(parameters.end(), dateColumns.begin(), dateColumns.end());
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo(createtime,time,memo_type,title,country,cycle,syear,smonth,"
                                        "sdate,nmonth,ndate,week_of_month,day_of_week) "
                                        "values(?1,1,5,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)",
        parameters));
}

} // namespace

TEST_F(FestivalDatabaseTest, TermDaysListTermsNinesAndTheirFestivalsFirst)
{
    show({ 0 });
    EXPECT_EQ(dayList(2020, 12, 21), (std::vector<std::string> { "DZ_JQ", "Yijiu", "DZwintersolstice" }));
    auto qingming = dayList(2020, 4, 4);
    EXPECT_EQ(std::vector<std::string>(qingming.begin(), qingming.begin() + 2),
        (std::vector<std::string> { "QM_JQ", "QMJQingMingFestival" }));
    EXPECT_TRUE(lists(dayList(2020, 4, 3), "HanshijieFestival"));
    EXPECT_FALSE(lists(dayList(2020, 4, 3), "QMJQingMingFestival"));
}

TEST_F(FestivalDatabaseTest, RowsMatchByDateWeekdayAndLunarDate)
{
    show({ 0 });
    struct Case {
        int year, month, day;
        const char* key;
        bool listed;
    };
    const Case cases[] {
        { 2021, 10, 1, "ZGGQJNationalDay", true },
        // Second Sunday of May, a weekday row.
        { 2021, 5, 9, "MQJMothersDay", true },
        { 2021, 5, 2, "MQJMothersDay", false },
        { 2021, 5, 16, "MQJMothersDay", false },
        // Lunar 8/15; 2020 has a leap fourth month: Vesak (4/15) on the ordinary month only.
        { 2021, 9, 21, "ZQJMoonFestival", true },
        { 2020, 5, 7, "WSJVesak", true },
        { 2020, 6, 6, "WSJVesak", false },
        // New Year's Eve after a twelfth month of 29 days.
        { 2022, 1, 31, "CXLunarNewYearsEve", true },
        { 2021, 2, 11, "CXLunarNewYearsEve", true },
        { 2021, 2, 10, "CXLunarNewYearsEve", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lists(dayList(c.year, c.month, c.day), c.key), c.listed) << c.year << "-" << c.month << "-" << c.day;
}

TEST_F(FestivalDatabaseTest, AFixedYearRowMatchesNothingInOtherYears)
{
    show({ 0 });
    // A row for 2013-06-12 whose lunar and weekday fields match 2014-06-12.
    auto lunar = GetNLDate(2014, 6, 12);
    ASSERT_TRUE(lunar);
    int weekday = getDayOfWeek(getWeekday(2014, 6, 12));
    addFestivalRow(5000, "端午节", 1, 0,
        { std::int64_t { 2013 }, std::int64_t { 5 }, std::int64_t { 12 }, std::int64_t { lunar->month },
            std::int64_t { lunar->day }, std::int64_t { 2 }, std::int64_t { weekday } });
    EXPECT_TRUE(lists(dayList(2013, 6, 12), "DWJDragon-BoatFestival"));
    EXPECT_FALSE(lists(dayList(2014, 6, 12), "DWJDragon-BoatFestival"));
}

TEST_F(FestivalDatabaseTest, ShownRegionsFilterTheRows)
{
    show({ 0, 3 });
    EXPECT_FALSE(lists(dayList(2020, 4, 7), "SJWSRWorldHealthDay"));
    EXPECT_TRUE(lists(dayList(2020, 10, 2), "ZLRQJMoonFestival"));
    show({ 0, 3, 12 });
    EXPECT_TRUE(lists(dayList(2020, 4, 7), "SJWSRWorldHealthDay"));
    show({ 6 });
    EXPECT_FALSE(lists(dayList(2020, 10, 1), "ZGGQJNationalDay"));
    EXPECT_TRUE(lists(dayList(2020, 5, 25), "JNRMemorialDay"));

    // Reminders follow their own region list.
    remind({ 12 });
    EXPECT_TRUE(lists(GetJrRiTiXing(2020, 4, 7, getMonthWeekday(2020, 4)), "SJWSRWorldHealthDay"));
}

TEST_F(FestivalDatabaseTest, DaysWithoutFestivalsAndNoRegions)
{
    show({ 0 });
    EXPECT_TRUE(dayList(2021, 3, 9).empty());
    EXPECT_TRUE(getSqlArray(2021, 3, 9).rows.empty());

    show({});
    EXPECT_TRUE(getSqlArray(2021, 10, 1).noRegionShown);
    EXPECT_EQ(GetCountryString(), "1,");
    EXPECT_EQ(dayList(2020, 12, 21), (std::vector<std::string> { "DZ_JQ", "Yijiu", "DZwintersolstice" }));
    EXPECT_FALSE(lists(dayList(2021, 10, 1), "ZGGQJNationalDay"));
}

TEST_F(FestivalDatabaseTest, CodeListsOfTheShownRegions)
{
    show({ 0, 3, 12 });
    EXPECT_EQ(GetCountryString(), "1,2,100,");
    show({ 12, 2, 1 });
    EXPECT_EQ(GetCountryString(), "100,102,101,");
    EXPECT_EQ(festivalCodeList({ "QKGJ_CN", "QKGJ_XX", "QKGJ_HG" }), "1,9,");
    EXPECT_EQ(getJieQiOfMonth(2020, 4), 4);
}

// The festival rows of a range of days, read in one statement, are each day's rows as the day's
// own query finds them, in its order: over a book of repeating memos of every rule that are no
// festivals, festival rows of each rule (some with texts where numbers belong, some without a
// year), of several regions, across months, a leap lunar month and a year's turn. So are the keys
// of the reminded regions' festivals of each day.
TEST_F(FestivalDatabaseTest, TheRowsOfARangeOfDaysAreEachDaysOwnRows)
{
    using I = std::int64_t;
    for (int i = 0; i < 400; ++i) {
        static constexpr int kCycles[] = { 0, 4, 6, 7, 1, 2, 3 };
        ASSERT_TRUE(SaveTovazodezadDataBase(
            "insert into bmemo(createtime,time,memo_type,title,country,cycle,syear,smonth,sdate,nmonth,ndate,"
            "week_of_month,day_of_week) values(?1,1,?2,?3,0,?4,?5,?6,?7,?8,?9,?10,?11)",
            { I(1700000000000) + i * 1000, I(i % 3), "例行 " + std::to_string(i), I(kCycles[i % 7]), I(2020 + i % 8),
                I(i % 12), I(1 + i % 28), I(1 + i % 12), I(1 + i % 30), I(1 + i % 5), I(1 + i % 7) }));
    }
    // Festival rows of each rule, some written oddly.
    addFestivalRow(6000, "端午节", 1, 4, { I(2019), I(4), I(25), I(0), I(0), I(0), I(0) });
    addFestivalRow(6001, "端午节", 1, 6, { nullptr, I(0), I(0), I(4), I(10), I(0), I(0) });
    addFestivalRow(6002, "母亲节", 1, 7, { nullptr, I(4), I(0), I(0), I(0), I(4), I(1) });
    addFestivalRow(6003, "国庆节", 1, 0, { I(2026), I(4), I(28), I(0), I(0), I(0), I(0) });
    addFestivalRow(
        6004, "国庆节", 3, 4, { std::string("2020"), std::string("5"), std::string("1"), I(0), I(0), I(0), I(0) });
    addFestivalRow(6005, "国庆节", 1, 4, { nullptr, std::string("五"), I(3), I(0), I(0), I(0), I(0) });
    addFestivalRow(6006, "端午节", 99, 4, { nullptr, I(4), I(26), I(0), I(0), I(0), I(0) });
    struct Range {
        qk::CivilDate first;
        int count;
    };
    const Range ranges[]
        = { { { 2026, 5, 10 }, 45 }, { { 2020, 4, 20 }, 60 }, { { 2020, 12, 20 }, 30 }, { { 2026, 5, 20 }, 1 } };
    const std::vector<int> codeLists[] = { { 1 }, { 1, 3, 99 }, { 100, 1 } };
    for (const auto& codes : codeLists) {
        for (const Range& range : ranges) {
            auto days = UserFestivalRowsOfDays(range.first, range.count, codes);
            ASSERT_EQ(days.size(), std::size_t(range.count));
            for (int k = 0; k < range.count; ++k) {
                auto day = qk::addDays(range.first, k);
                EXPECT_EQ(days[std::size_t(k)], UserFestivalRowsOfDay(day.year, day.month, day.day, codes))
                    << day.year << "-" << day.month << "-" << day.day << " in regions " << codes.size();
            }
        }
    }
    remind({ 0, 3, 12 });
    auto keys = GetJrRiTiXingOfDays({ 2020, 4, 20 }, 60);
    ASSERT_EQ(keys.size(), 60u);
    for (int k = 0; k < 60; ++k) {
        auto day = qk::addDays({ 2020, 4, 20 }, k);
        EXPECT_EQ(
            keys[std::size_t(k)], GetJrRiTiXing(day.year, day.month, day.day, getMonthWeekday(day.year, day.month)))
            << day.year << "-" << day.month << "-" << day.day;
    }
}
