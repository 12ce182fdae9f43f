// The values of a birth chart over the built bundle: pillars from the day table and from the
// epochs, the hour pillar, star sign, mansion, five elements, fate text, bone weight and stars.
#include "birthchart/BirthChart.h"
#include "engine/DateCalculations.h"
#include "engine/Sexagenary.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

using namespace BirthChart;

class BirthChartTest : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { { qk::builtBundle() } };
};

TEST_F(BirthChartTest, ChartTextFromEpochsAndTable)
{
    struct Case {
        qk::CivilDate date;
        const char* chart;
    };
    const Case cases[] {
        // Before 小寒: still the 大雪 month of 1929 in the 己巳 year.
        { { 1930, 1, 3 }, "己巳年  丙子月  癸丑日" },
        { { 1929, 12, 20 }, "己巳年  丙子月  己亥日" },
        // Before 立春, after 小寒.
        { { 1930, 2, 2 }, "己巳年  丁丑月  癸未日" },
        { { 1930, 12, 31 }, "庚午年  戊子月  乙卯日" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
        EXPECT_EQ(getTGDZYear(c.date, Script::Simplified), c.chart);
        EXPECT_EQ(chartText(c.date, Script::Simplified), c.chart);
    }
    // Day pillars from the epoch; before 1901 the lunar table ends, so only the day count holds.
    auto dayPillar = [](qk::CivilDate date) {
        return Sexagenary::jiaZiName(int(DateCalculations::daysWithinEraFromDate(Sexagenary::kDayEpoch, date)));
    };
    EXPECT_EQ(dayPillar({ 1898, 12, 27 }), "甲子");
    EXPECT_EQ(dayPillar({ 1900, 1, 1 }), "甲戌");
    EXPECT_TRUE(getTGDZYear({ 2000, 1, 1 }, Script::Simplified).ends_with("戊午日"));
    // The solar terms start in 1900: its first days still lie in the 大雪 month of 1899.
    EXPECT_EQ(getTGDZYear({ 1900, 1, 1 }, Script::Simplified), "己亥年  丙子月  甲戌日");
    EXPECT_EQ(getTGDZYear({ 1899, 12, 31 }, Script::Simplified), "");
    // The traditional set writes 丑 as 醜.
    EXPECT_EQ(getTGDZYear({ 1925, 6, 1 }, Script::Traditional).substr(0, 9), "乙醜年");
    // 1930 has no table row; 1931 has.
    EXPECT_FALSE(tableChartText({ 1930, 12, 31 }));
    auto first = tableChartText({ 1931, 1, 1 });
    ASSERT_TRUE(first);
    EXPECT_EQ(chartText({ 1931, 1, 1 }, Script::Simplified), *first);
    EXPECT_EQ(*first, "庚午年  戊子月  丙辰日");
}

// Pillars are worked on civil dates: a zone west of UTC gives the same chart as Asia/Shanghai.
TEST_F(BirthChartTest, PillarsDoNotDependOnTheTimeZone)
{
    std::string shanghai = getTGDZYear({ 1930, 1, 3 }, Script::Simplified);
    qk::TimeZoneGuard zone("America/Los_Angeles");
    EXPECT_EQ(getTGDZYear({ 1930, 1, 3 }, Script::Simplified), shanghai);
    auto chart = AllLabelInfo({ 1930, 1, 3 }, 0, { 2026, 12, 12 }, Script::Simplified);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->baziLabel, shanghai);
}

TEST_F(BirthChartTest, HourPillarAndCode)
{
    const std::string jiaDay = "甲子年  丙寅月  甲子日";
    struct Case {
        int hour;
        const char* pillar;
        const char* code;
    };
    const Case cases[] { { 0, "甲子时", "a" }, { 23, "甲子时", "a" }, { 1, "乙丑时", "b" }, { 12, "庚午时", "g" },
        { 19, "甲戌时", "k" }, { 20, "甲戌时", "k" }, { 21, "乙亥时", "l" }, { 22, "乙亥时", "l" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(getTimeShow(jiaDay, c.hour, Script::Simplified), c.pillar);
        EXPECT_EQ(hourCode(c.hour), c.code);
    }
    EXPECT_EQ(getTimeShow(jiaDay, 0, Script::Traditional), "甲子時");
    EXPECT_EQ(getTimeShow(jiaDay, 24, Script::Simplified), "");
    EXPECT_EQ(hourCode(-1), "");
    // A 癸 day starts its hours at 壬.
    EXPECT_EQ(getTimeShow("己巳年  丙子月  癸丑日", 0, Script::Simplified), "壬子时");
}

TEST_F(BirthChartTest, StarSignsAndMansions)
{
    struct Case {
        int month, day;
        const char* sign;
    };
    const Case signs[] { { 1, 19, "摩羯座" }, { 1, 20, "水瓶座" }, { 2, 18, "水瓶座" }, { 2, 19, "双鱼座" },
        { 2, 29, "双鱼座" }, { 2, 30, "错误日期格式!!" }, { 4, 31, "错误日期格式!!!" }, { 13, 1, "错误日期格式!" },
        { 12, 21, "射手座" }, { 12, 22, "摩羯座" }, { 10, 24, "天蝎座" } };
    for (const auto& c : signs)
        EXPECT_EQ(xingzuoView(c.month, c.day), c.sign) << c.month << "-" << c.day;
    EXPECT_EQ(xingzuoViewFT(2, 19), "雙魚座");
    EXPECT_EQ(xingzuoViewFT(2, 30), "錯誤日期格式!!");

    EXPECT_EQ(xingxiuView(1, 1), "室宿");
    EXPECT_EQ(xingxiuView(6, 29), "星宿");
    EXPECT_EQ(xingxiuView(6, 30), "星宿");
    EXPECT_EQ(xingxiuView(12, 30), "室宿");
    EXPECT_EQ(xingxiuViewFT(4, 1), "畢宿");
    EXPECT_EQ(xingxiuViewFT(1, 1), "室宿");
    EXPECT_EQ(xingxiuView(0, 1), "");
    EXPECT_EQ(xingxiuView(1, 31), "");
}

TEST_F(BirthChartTest, FiveElements)
{
    auto five = tianGanWuXing("甲子年  丙寅月  丁卯日", "甲子时");
    EXPECT_EQ(five.reading, "命中四木二火二水  缺土缺金");
    EXPECT_EQ(five.pillars, "甲子    丙寅    丁卯    甲子");
    EXPECT_EQ(five.elements, "木水    火木    火木    木水");
    // 醜 counts as 丑 (earth); nothing missing ends in two blanks.
    EXPECT_EQ(tianGanWuXing("乙醜年  丙午月  庚申日", "壬子時").reading, "命中一木二火一土二金二水  ");
}

TEST_F(BirthChartTest, FateTextAndBoneWeight)
{
    FateLists lists = FateLists::load();
    ASSERT_EQ(lists.mingList.size(), 10u);
    EXPECT_EQ(calculate(1949, lists.mingList), lists.mingList.get("1942").string());
    EXPECT_EQ(calculate(1947, lists.mingList), lists.mingList.get("1984").string());
    EXPECT_FALSE(calculate(1949, lists.mingList).empty());
    EXPECT_EQ(calculate(1949, qk::Plist()), "");

    EXPECT_EQ(weightYear(1921), 1981);
    EXPECT_EQ(weightYear(2015), 1955);
    EXPECT_EQ(weightYear(2070), 1950);
    EXPECT_EQ(weightYear(1881), 1941);
    EXPECT_EQ(weightYear(2120), 2000);
    EXPECT_FALSE(weightYear(1880));
    EXPECT_FALSE(weightYear(2121));

    // 甲子 year 1.2, first month 0.6, first day 0.5, 子 hour 1.6: 3.9.
    EXPECT_EQ(boneWeight(1984, 1, 1, "a", lists), 39);
    EXPECT_EQ(MingzhongMethod(1984, 1, 1, "a", lists), "三两九");
    // 己卯 1.9, fifth month 0.5, 19th day 0.5, 寅 hour 0.7.
    EXPECT_EQ(boneWeight(1939, 5, 19, "c", lists), 36);
    EXPECT_EQ(MingzhongMethod(1939, 5, 19, "c", lists), "三两六");
    // A year outside 1881-2120 weighs nothing.
    EXPECT_EQ(boneWeight(1880, 1, 1, "a", lists), 6 + 5 + 16);
    qk::UserDefaults::setPreferredLanguages({ "zh-Hant" });
    EXPECT_EQ(MingzhongMethod(1984, 1, 1, "a", lists), "三兩九");
    qk::UserDefaults::setPreferredLanguages({ "zh-Hans" });
}

TEST_F(BirthChartTest, LiangTextsHeadTheVerses)
{
    FateLists lists = FateLists::load();
    EXPECT_EQ(lists.liangQian.get("0").string(), "");
    // Find a birth weighing exactly five liang.
    bool found = false;
    for (int day = 1; day <= 30 && !found; ++day) {
        for (char code = 'a'; code <= 'l' && !found; ++code) {
            if (boneWeight(1984, 1, day, std::string(1, code), lists) == 50) {
                EXPECT_EQ(MingzhongMethod(1984, 1, day, std::string(1, code), lists), "五两");
                found = true;
            }
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(BirthChartTest, LuckyStars)
{
    Stars stars = luckyStars("己巳年  丙子月  癸丑日", "壬子时");
    EXPECT_EQ(stars.list(), (std::vector<std::string> { "天德贵人", "月德贵人", "天乙贵人" }));
    EXPECT_EQ(stars.guiren, 3);
    EXPECT_EQ(stars.taohuayun, 1);

    EXPECT_EQ(luckyStars("甲子年  戊辰月  庚午日", "丙子时").sanqi, "天上三奇");
    EXPECT_EQ(luckyStars("壬子年  乙巳月  丙午日", "丁酉时").sanqi, "地下三奇");
    EXPECT_EQ(luckyStars("甲子年  乙巳月  丙午日", "戊戌时").sanqi, "");
    // A 戌 month with 丙 in the hour has 天德贵人.
    EXPECT_EQ(luckyStars("甲子年  甲戌月  甲子日", "丙寅时").tiandeguiren, "天德贵人");
    EXPECT_EQ(luckyStars("甲子年  甲戌月  甲子日", "甲子时").tiandeguiren, "");
    // A 甲 day sets guiren 0 also without 丑 or 未.
    Stars jia = luckyStars("甲子年  甲戌月  甲子日", "甲子时");
    EXPECT_EQ(jia.guiren, 0);
    EXPECT_EQ(jia.tianyiguiren, "");
    // Day branch 子 with no 子 in the year and month pillars nor the hour: the year rule
    // (year branch 午 → 午) finds 午 in the month and day part.
    EXPECT_EQ(luckyStars("庚午年  己卯月  壬子日", "丙午时").jiangxing, "将星");
    EXPECT_EQ(luckyStars("庚午年  己卯月  壬子日", "庚戌时").jiangxing, "");
    // Peach blossom of a 子 day is 酉: inside in the year and month pillars, outside in the hour.
    Stars peach = luckyStars("癸酉年  辛酉月  壬子日", "己酉时");
    EXPECT_EQ(peach.neitaohua, "内桃花");
    EXPECT_EQ(peach.waitaohua, "外桃花");
    EXPECT_EQ(peach.taohuayun, 2);
    // 醜 reads as 丑: a 乙醜 year has 天乙贵人 for a 甲 day.
    EXPECT_EQ(luckyStars("乙醜年  丙子月  甲子日", "甲子時").tianyiguiren, "天乙贵人");
    EXPECT_EQ(luckyStars("乙醜年  丙子月  甲子日", "甲子時").wenchangxing, "");
}

TEST_F(BirthChartTest, WholeChart)
{
    auto chart = AllLabelInfo({ 1930, 1, 3 }, 0, { 2026, 12, 12 }, Script::Simplified);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->baziLabel, "己巳年  丙子月  癸丑日");
    EXPECT_EQ(chart->shenChenBaZiLabel, "己巳  丙子  癸丑");
    EXPECT_EQ(chart->shichenLabel, "壬子时");
    EXPECT_EQ(chart->shengChenShiChenLable, "壬子");
    EXPECT_EQ(chart->shichenString, "a");
    EXPECT_EQ(chart->lunarYear, 1929);
    EXPECT_EQ(chart->lunarMonth, 12);
    EXPECT_EQ(chart->lunarDay, 4);
    EXPECT_EQ(chart->stars.list(), (std::vector<std::string> { "天德贵人", "月德贵人", "天乙贵人" }));
    EXPECT_EQ(chart->stars.guiren, 3);
    EXPECT_EQ(chart->stars.taohuayun, 1);
    EXPECT_EQ(chart->xingzuo, "摩羯座");
    EXPECT_EQ(chart->age, 96);
    EXPECT_EQ(chart->nominalAge, 97);
    EXPECT_FALSE(chart->mingxiang.empty());
    EXPECT_FALSE(chart->mingZhong.empty());

    // Born today: age 0, nominal age 1, no day lived; a birthday later this year not yet counted.
    auto today = AllLabelInfo({ 2026, 12, 12 }, 10, { 2026, 12, 12 }, Script::Simplified);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->age, 0);
    EXPECT_EQ(today->nominalAge, 1);
    EXPECT_EQ(today->daysLived, 0);
    auto later = AllLabelInfo({ 2000, 12, 13 }, 10, { 2026, 12, 12 }, Script::Simplified);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->age, 25);
    EXPECT_EQ(later->nominalAge, 26);

    EXPECT_EQ(later->ageLabel, "周岁 25");
    EXPECT_EQ(later->nominalAgeLabel, "虚岁 26");
    EXPECT_EQ(later->daysCaption, "已度过");

    // A birth after today has no age yet: the days until it.
    auto ahead = AllLabelInfo({ 2027, 12, 12 }, 10, { 2026, 12, 12 }, Script::Simplified);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->age, 0);
    EXPECT_EQ(ahead->nominalAge, 0);
    EXPECT_EQ(ahead->ageLabel, "尚未出生");
    EXPECT_EQ(ahead->nominalAgeLabel, "");
    EXPECT_EQ(ahead->daysLabel, "还有 365 天");
    EXPECT_EQ(ahead->daysCaption, "距出生"); // not "已度过" in front of the days still to come

    EXPECT_FALSE(AllLabelInfo({ 2001, 2, 29 }, 0, { 2026, 12, 12 }, Script::Simplified));
    EXPECT_FALSE(AllLabelInfo({ 2001, 2, 1 }, 24, { 2026, 12, 12 }, Script::Simplified));
}

// Charts of the wheels' first year, 1900, whose solar terms come from the same ephemeris as
// every other year's; the pillars agree with an independent almanac library.
TEST_F(BirthChartTest, ChartsOf1900)
{
    struct Case {
        qk::CivilDate date;
        const char* pillars;
        const char* elements;
        const char* reading;
    } cases[] = {
        { { 1900, 1, 1 }, "己亥    丙子    甲戌    庚午", "土水    火水    木土    金火",
            "命中一木二火二土一金二水  " },
        { { 1900, 6, 15 }, "庚子    壬午    己未    庚午", "金水    水火    土土    金火",
            "命中二火二土二金二水  缺木" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
        auto chart = AllLabelInfo(c.date, 12, { 2026, 12, 12 }, Script::Simplified);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->fiveElements.pillars, c.pillars);
        EXPECT_EQ(chart->fiveElements.elements, c.elements);
        EXPECT_EQ(chart->fiveElements.reading, c.reading);
        EXPECT_FALSE(chart->stars.list().empty());
        EXPECT_EQ(chart->shichenLabel, "庚午时");
        EXPECT_FALSE(chart->mingxiang.empty());
        EXPECT_FALSE(chart->mingZhong.empty());
    }
}

} // namespace
