#include "engine/QKGlobalDayFestivals.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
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
