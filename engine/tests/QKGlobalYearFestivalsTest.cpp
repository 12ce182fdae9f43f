#include "engine/QKGlobalYearFestivals.h"

#include "engine/FestivalTables.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/tests/FestivalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

using namespace QKGlobal;

namespace {

std::vector<std::string> datesOf(const JRInfos& list, const std::string& key)
{
    std::vector<std::string> dates;
    for (const auto& entry : list) {
        if (entry.keyName == key)
            dates.push_back(entry.valueName);
    }
    return dates;
}

bool holdsKey(const JRInfos& list, const std::string& key)
{
    return !datesOf(list, key).empty();
}

const char* const kYearListRegions[] { "QKGJ_ALL", "QKGJ_CN", "QKGJ_FJ", "QKGJ_GJ", "QKGJ_HK", "QKGJ_MLXY", "QKGJ_TW",
    "QKGJ_XJP", "QKGJ_USA", "QKGJ_ENG", "QKGJ_ADLY", "QKGJ_JND", "QKGJ_AM", "QKGJ_HG", "QKGJ_YSLJ" };

} // namespace

TEST(QKGlobalYearFestivals, FloatingHolidaysFallOnTheirDays)
{
    struct Case {
        const char* region;
        int year;
        const char* key;
        const char* date;
    };
    const Case cases[] {
        { "QKGJ_USA", 2024, "LDRLaborDay", "0902" },
        { "QKGJ_USA", 2024, "GEJThanksgivingDay", "1128" },
        { "QKGJ_USA", 2024, "JNRMemorialDay", "0527" },
        { "QKGJ_USA", 2024, "MDLDJRBirthdayofMartinLutherKingJr", "0115" },
        { "QKGJ_USA", 2025, "LDRLaborDay", "0901" },
        // May 2020 begins on a Friday: its last Monday is the 25th, not a 32nd.
        { "QKGJ_USA", 2020, "JNRMemorialDay", "0525" },
        { "QKGJ_ENG", 2020, "JCYHJRSpringBankHoliday", "0525" },
        { "QKGJ_ENG", 2015, "XJYHJRSummerBankHoliday", "0831" },
        { "QKGJ_ENG", 2023, "WYYHJREarlyMayBankHoliday", "0501" },
        { "QKGJ_XJP", 2022, "XJPETJCHILDRENDAY", "1007" },
        { "QKGJ_XJP", 2022, "XJPTeacherDay", "0902" },
        { "QKGJ_XJP", 2024, "XJPETJCHILDRENDAY", "1004" },
        { "QKGJ_XJP", 2013, "TYJDeepavali", "1102" },
        { "QKGJ_JND", 2026, "WDLYRVictoriaDay", "0525" },
        { "QKGJ_JND", 2024, "WDLYRVictoriaDay", "0520" },
        { "QKGJ_ADLY", 2024, "NWSRQueensBirthday", "0610" },
        { "QKGJ_CN", 2021, "MQJMothersDay", "0509" },
        { "QKGJ_CN", 2021, "FQJFathersDay", "0620" },
        { "QKGJ_YSLJ", 2015, "Sj", "1224" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(datesOf(GetJRInfosByCourtry(c.region, c.year), c.key), std::vector<std::string> { c.date })
            << c.region << " " << c.year << " " << c.key;
    }
}

TEST(QKGlobalYearFestivals, EasterAndGoodFridayByRegion)
{
    auto hongKong = GetJRInfosByCourtry("QKGJ_HK", 2024);
    EXPECT_EQ(datesOf(hongKong, "FHJEaster"), std::vector<std::string> { "0331" });
    EXPECT_EQ(datesOf(hongKong, "FXQHJ1Easter"), std::vector<std::string> { "0401" });
    EXPECT_EQ(datesOf(hongKong, "YSSNRGoodFriday"), std::vector<std::string> { "0329" });
    EXPECT_EQ(datesOf(hongKong, "YSSNLRGoodFriday"), std::vector<std::string> { "0330" });

    auto unitedStates = GetJRInfosByCourtry("QKGJ_USA", 2013);
    EXPECT_EQ(datesOf(unitedStates, "YSSNRGoodFriday"), std::vector<std::string> { "0329" });
    EXPECT_FALSE(holdsKey(unitedStates, "FHJEaster"));
    EXPECT_FALSE(holdsKey(unitedStates, "FXQHJ1Easter"));

    auto all = GetJRInfosByCourtry("QKGJ_ALL", 2024);
    EXPECT_FALSE(holdsKey(all, "FHJEaster"));
    EXPECT_TRUE(holdsKey(all, "YSSNRGoodFriday"));
    EXPECT_FALSE(holdsKey(GetJRInfosByCourtry("QKGJ_ALL", 2015), "Gebj"));

    EXPECT_FALSE(holdsKey(GetJRInfosByCourtry("QKGJ_HK", 2004), "YSSNRGoodFriday"));
}

TEST(QKGlobalYearFestivals, EasterTableFollowsTheComputus)
{
    struct Case {
        int year;
        const char* easter;
        const char* goodFriday;
    };
    // Earliest and latest possible Easters, a Good Friday in March before an April Easter.
    const Case cases[] { { 2005, "0327", "0325" }, { 2008, "0323", "0321" }, { 2011, "0424", "0422" },
        { 2013, "0331", "0329" }, { 2018, "0401", "0330" }, { 2019, "0421", "0419" }, { 2024, "0331", "0329" },
        { 2025, "0420", "0418" }, { 2038, "0425", "0423" }, { 2107, "0410", "0408" } };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFuJie(c.year), c.easter) << c.year;
        EXPECT_EQ(GEtYeSuSouNanRi(c.year), c.goodFriday) << c.year;
    }
    EXPECT_EQ(GetFuJie(2004), "");
    EXPECT_EQ(GEtYeSuSouNanRi(2004), "");
    EXPECT_EQ(GetFuJie(2108), "");

    // Every Easter of the table is a Sunday between 22 March and 25 April.
    using namespace std::chrono;
    for (int y = FestivalTables::kEasterFirstYear; y <= FestivalTables::kEasterLastYear; ++y) {
        std::string easter = GetFuJie(y);
        ASSERT_EQ(easter.size(), 4u) << y;
        year_month_day date { year { y } / std::stoi(easter.substr(0, 2)) / std::stoi(easter.substr(2)) };
        ASSERT_TRUE(date.ok()) << y;
        EXPECT_EQ(weekday { sys_days { date } }, Sunday) << y;
        EXPECT_GE(easter, "0322") << y;
        EXPECT_LE(easter, "0425") << y;
    }
}

TEST(QKGlobalYearFestivals, LunarFestivalsLandInTheAskedYear)
{
    auto mainland = GetJRInfosByCourtry("QKGJ_CN", 2021);
    // The eighth day of the twelfth lunar month of lunar year 2020.
    EXPECT_EQ(datesOf(mainland, "LabajieFestival"), std::vector<std::string> { "0120" });
    EXPECT_EQ(datesOf(mainland, "CJLunarNewYearsDay"), std::vector<std::string> { "0212" });
    // New Year's Eve is the last day of the twelfth month, of 29 days in lunar 2021.
    EXPECT_EQ(datesOf(mainland, "CXLunarNewYearsEve"), std::vector<std::string> { "0211" });
    EXPECT_EQ(datesOf(GetJRInfosByCourtry("QKGJ_CN", 2022), "CXLunarNewYearsEve"), std::vector<std::string> { "0131" });
    EXPECT_EQ(datesOf(mainland, "QMJQingMingFestival"), std::vector<std::string> { "0404" });
    EXPECT_EQ(datesOf(mainland, "DZwintersolstice"), std::vector<std::string> { "1221" });
}

TEST(QKGlobalYearFestivals, EveryListIsSortedAndHoldsRealDates)
{
    using namespace std::chrono;
    for (const char* region : kYearListRegions) {
        for (int y = 2000; y <= 2030; ++y) {
            auto list = GetJRInfosByCourtry(region, y);
            EXPECT_TRUE(std::is_sorted(
                list.begin(), list.end(), [](const JRInfo& a, const JRInfo& b) { return a.valueName < b.valueName; }))
                << region << " " << y;
            for (const auto& entry : list) {
                ASSERT_EQ(entry.valueName.size(), 4u) << region << " " << y << " " << entry.keyName;
                year_month_day date { year { y } / std::stoi(entry.valueName.substr(0, 2))
                    / std::stoi(entry.valueName.substr(2)) };
                EXPECT_TRUE(date.ok()) << region << " " << y << " " << entry.keyName << " " << entry.valueName;
            }
        }
    }
}

TEST(QKGlobalYearFestivals, RegionsWithoutFestivalsOfTheYearGiveEmptyLists)
{
    EXPECT_TRUE(GetJRInfosByCourtry("QKGJ_XX", 2024).empty());
    EXPECT_TRUE(GetJRInfosByCourtry("", 2024).empty());
    EXPECT_TRUE(GetJRInfosByCourtry("QKGJ_YSLJ", 2017).empty());
    EXPECT_EQ(GetJRInfosByCourtry("QKGJ_YSLJ", 2013).size(), 9u);
}

TEST(QKGlobalYearFestivals, FestivalFacts)
{
    EXPECT_TRUE(GetJIeRiIsNL("CJLunarNewYearsDay"));
    EXPECT_TRUE(GetJIeRiIsNL("ZLRQJMoonFestival"));
    EXPECT_FALSE(GetJIeRiIsNL("ZGGQJNationalDay"));
    // Only in the Buddhist dictionary, which is not asked.
    EXPECT_FALSE(GetJIeRiIsNL("Gyds"));
    EXPECT_FALSE(GetJIeRiIsNL(""));
}

TEST_F(FestivalRegionsTest, RegionsObservingAFestival)
{
    EXPECT_EQ(GetJRSSGl("MQJMothersDay"), "(中国大陆,香港,台湾,新加坡,美国)");
    EXPECT_EQ(GetJRSSGl("FHJEaster"), "(香港,新加坡,美国)");
    EXPECT_EQ(GetJRSSGl("GEJThanksgivingDay"), "(美国)");
    EXPECT_EQ(GetJRSSGl("ZQJMoonFestival"), "(中国大陆,香港,台湾,新加坡)");
    EXPECT_EQ(GetJRSSGl("DLRIndependenceDay"), "(美国)");
    EXPECT_EQ(GetJRSSGl("NoSuchFestival"), "()");
}

TEST_F(FestivalRegionsTest, PublicHolidayQuestionsReadTheHolidayList)
{
    EXPECT_TRUE(GetIshaveFJData("QKGJ_CN", 2015));
    EXPECT_FALSE(GetIshaveFJData("QKGJ_CN", 2000));
    EXPECT_FALSE(GetIshaveFJData("QKGJ_NONE", 2015));

    EXPECT_TRUE(GetJieRIFJBFJ("QKGJ_CN", "CJLunarNewYearsDay", 2015));
    EXPECT_TRUE(GetJieRIFJBFJ("QKGJ_CN", "CJLunarNewYearsDay", 0));
    EXPECT_FALSE(GetJieRIFJBFJ("QKGJ_CN", "QRJValentinesDay", 2015));
    EXPECT_FALSE(GetJieRIFJBFJ("QKGJ_CN", "CJLunarNewYearsDay", 1999));
    EXPECT_FALSE(GetJieRIFJBFJ("QKGJ_NONE", "CJLunarNewYearsDay", 2015));
    // Keys of five characters or fewer never match.
    EXPECT_FALSE(GetJieRIFJBFJ("QKGJ_CN", "CJ", 2015));
}

TEST(QKGlobalYearFestivals, HistoryAndJokeKeys)
{
    EXPECT_EQ(GetLiShi(2020, 6, 1), std::vector<std::string> { "lishiliuyi" });
    EXPECT_EQ(GetLiShi(2020, 1, 1), std::vector<std::string> { "lishiyiyi" });
    EXPECT_EQ(GetLiShi(2020, 4, 1), std::vector<std::string> { "lishisiyueyi" });
    EXPECT_EQ(GetLiShi(2020, 12, 31), std::vector<std::string> { "lishisiersanshiyi" });
    EXPECT_EQ(GetLiShi(2020, 2, 30).size(), 1u);
    EXPECT_TRUE(GetLiShi(2020, 13, 1).empty());
    EXPECT_EQ(InitLishi().size(), 369u);

    EXPECT_TRUE(GetXiaoHua(2020, 2, 30).empty());
    EXPECT_EQ(InitXiaoHua().size(), 366u);
}

// The joke of a day is found by its key alone: two days under one key would show the same joke.
TEST(QKGlobalYearFestivals, EveryDayOfTheYearHasAJokeKeyOfItsOwn)
{
    struct Case {
        int month, day;
        const char* key;
    };
    for (const auto& [month, day, key] : { Case { 1, 1, "XIAOHUAyiyi" }, Case { 12, 1, "XIAOHUAshierlingyi" },
             Case { 10, 31, "XIAOHUAshisanyi" }, Case { 10, 20, "XIAOHUAshierling" },
             Case { 12, 10, "XIAOHUAshieryiling" }, Case { 10, 29, "XIAOHUAshierjiu" },
             Case { 12, 19, "XIAOHUAshieryijiu" }, Case { 2, 29, "XIAOHUAererjiu" } })
        EXPECT_EQ(GetXiaoHua(2024, month, day), std::vector<std::string> { key }) << month << "-" << day;

    std::map<std::string, std::string> dayOfKey;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= getDayCountOfaMonth(month, 2024); ++day) {
            auto keys = GetXiaoHua(2024, month, day);
            ASSERT_EQ(keys.size(), 1u) << month << "-" << day;
            auto [at, added] = dayOfKey.emplace(keys.front(), std::to_string(month) + "-" + std::to_string(day));
            EXPECT_TRUE(added) << month << "-" << day << " shares " << keys.front() << " with " << at->second;
        }
    }
    EXPECT_EQ(dayOfKey.size(), 366u);
}

TEST(QKGlobalYearFestivals, DistinctFestivalCountsByRegion)
{
    std::vector<std::string> keys { "B" };
    DistinctVlaues({ { "0101", "A" }, { "0202", "A" }, { "0303", "B" } }, keys);
    EXPECT_EQ(keys, (std::vector<std::string> { "B", "A" }));

    // The mainland's 22 solar and 14 lunar festivals; the United States' 9 solar ones.
    struct Case {
        const char* region;
        int count;
    } cases[] = { { "QKGJ_CN", 36 + 2 }, { "QKGJ_USA", 9 + 8 }, { "QKGJ_ENG", 0 + 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(GetJRSByCourtry(c.region), c.count) << c.region;
    EXPECT_GT(GetJRSByCourtry("QKGJ_ALL"), GetJRSByCourtry("QKGJ_CN") + 6);
}

TEST(QKGlobalYearFestivals, DayLookUpsOfEachRegion)
{
    using LookUp = std::optional<std::string> (*)(const std::string&, const std::string&, int, int, int);
    auto plain = [](auto lookUp) {
        return [lookUp](const std::string& nl, const std::string& gl, int, int, int) { return lookUp(nl, gl); };
    };
    std::function<std::optional<std::string>(const std::string&, const std::string&, int, int, int)> cn
        = plain(GetCNJrRi);
    struct Case {
        const char* what;
        std::function<std::optional<std::string>(const std::string&, const std::string&, int, int, int)> lookUp;
        const char* keyNL;
        const char* keyGL;
        int month, day, firstWeekday;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases {
        { "lunar first", cn, "0101", "0601", 0, 0, 0, "CJLunarNewYearsDay" },
        { "then solar", cn, "0303", "0601", 0, 0, 0, "ETJChildrensDay" },
        { "neither", cn, "0303", "0303", 0, 0, 0, std::nullopt },
        { "Hong Kong", plain(GetHKJrRi), "0816", "", 0, 0, 0, "ZLRQJMoonFestival" },
        { "Buddhist", plain(GetFJJrRi), "0219", "", 0, 0, 0, "Gyds" },
        { "Macau", plain(GetAMJrRi), "", "1220", 0, 0, 0, "AMHGREstablishmentDay" },
        { "Malaysia", plain(GetMLXYJrRi), "", "0916", 0, 0, 0, "MLXYRMalaysiaDay" },
        { "Taiwan", plain(GetTWJrRi), "", "1010", 0, 0, 0, "TWGQNationalDay" },
        // 1 November 2024 is a Friday (5).
        { "United States by weekday", LookUp(GetUSAJrRi), "", "1128", 11, 28, 5, "GEJThanksgivingDay" },
        { "United States by date", LookUp(GetUSAJrRi), "", "0704", 7, 4, 1, "DLRIndependenceDay" },
        { "United Kingdom", LookUp(GetENGJrRi), "", "0501", 5, 1, 1, "WYYHJREarlyMayBankHoliday" },
        { "Canada", LookUp(GetJNDJrRi), "", "0525", 5, 25, 5, "WDLYRVictoriaDay" },
        { "Australia", LookUp(GetADLYJrRi), "", "0610", 6, 10, 6, "NWSRQueensBirthday" },
        { "Singapore first Friday", LookUp(GetXJPJrRi), "", "1004", 10, 4, 2, "XJPETJCHILDRENDAY" },
        { "Singapore has no Mother's Day here", LookUp(GetXJPJrRi), "", "0512", 5, 12, 3, std::nullopt },
        { "world by date", LookUp(GetWorldJrRi), "", "0322", 3, 22, 5, "SJSRWorldWaterDay" },
        { "world by date only", LookUp(GetWorldJrRi), "", "0128", 1, 28, 1, std::nullopt },
        { "world last Sunday", LookUp(GetWorldJrRiOther), "", "0128", 1, 28, 1, "GJMFJFeastval" },
        { "world fourth Sunday", LookUp(GetWorldJrRiOther), "", "0922", 9, 22, 7, "GJLRJFeastval" },
        { "world by weekday only", LookUp(GetWorldJrRiOther), "", "0322", 3, 22, 5, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lookUp(c.keyNL, c.keyGL, c.month, c.day, c.firstWeekday), c.expected) << c.what;
}
