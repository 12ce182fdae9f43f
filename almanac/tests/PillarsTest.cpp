// The four pillars of a day: year turning on 立春, month on the jie terms, day from the epoch,
// hour from the clock.
#include "AlmanacTestSupport.h"

#include "almanac/Sexagenary.h"
#include "engine/DateCalculations.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

constexpr AlmanacScript kScripts[] { AlmanacScript::Simplified, AlmanacScript::Traditional };

TEST(Pillars, DayCountStartsAtTheEpoch)
{
    EXPECT_EQ(DateCalculations::daysWithinEraFromDate(Sexagenary::kDayEpoch, { 1898, 12, 27 }), 0);
    EXPECT_EQ(Sexagenary::jiaZiName(0), "甲子");
    EXPECT_EQ(DateCalculations::daysWithinEraFromDate({ 2000, 1, 1 }, { 1999, 12, 31 }), -1);
}

TEST(Pillars, WorkedDaysInBothScripts)
{
    struct Case {
        qk::CivilDate date;
        const char* day;
        int dayIndex;
        const char* year;
        int yearCount;
        int monthBranch;
        const char* month;
    };
    const Case cases[] {
        { { 2000, 1, 1 }, "戊午", 54, "己卯", 135, 0, "丙子" },
        // 立春 2026 is on 4 February, the lunar new year on the 17th.
        { { 2026, 2, 3 }, "戊申", 44, "乙巳", 161, 1, "己丑" },
        { { 2026, 2, 4 }, "己酉", 45, "丙午", 162, 2, "庚寅" },
        // Before 小寒 (5 January) the month is still the 子 month of 大雪 2025.
        { { 2026, 1, 4 }, "戊寅", 14, "乙巳", 161, 0, "戊子" },
        { { 2026, 1, 5 }, "己卯", 15, "乙巳", 161, 1, "己丑" },
        // After the lunar new year (22 January) but before 立春: still the old year.
        { { 2023, 1, 25 }, "癸未", 19, "壬寅", 158, 1, "癸丑" },
        { { 2023, 2, 4 }, "癸巳", 29, "癸卯", 159, 2, "甲寅" },
    };
    for (const auto& c : cases) {
        for (auto script : kScripts) {
            SCOPED_TRACE(dateText(c.date) + " " + scriptName(script));
            DayAlmanac a = almanacOf(c.date, 10, script);
            EXPECT_EQ(a.riTianGanString, c.day);
            EXPECT_EQ(a.dayIndex, c.dayIndex);
            EXPECT_EQ(a.riTianGanNummmm, std::to_string(c.dayIndex));
            EXPECT_EQ(a.selectedTgdzYear, c.year);
            EXPECT_EQ(a.yearCount, c.yearCount);
            EXPECT_EQ(a.monthBranchIndex, c.monthBranch);
            EXPECT_EQ(a.baziDic["yue"], c.month);
            EXPECT_EQ(a.baziDic["nian"], c.year);
            EXPECT_EQ(a.baziDic["ri"], c.day);
            EXPECT_EQ(a.tg_month + a.dz_month, c.month);
            EXPECT_EQ(a.tg_day + a.dz_day, c.day);
            EXPECT_EQ(a.chongshaDic["ri"], a.dz_day);
        }
    }
}

TEST(Pillars, HourPillarFollowsTheClockWithTheDaysStems)
{
    // 2026-02-04 is a 己酉 day.
    struct Case {
        int clockHour;
        int hourIndex;
        const char* pillar;
    };
    const Case cases[] {
        { 0, 0, "甲子" },
        { 23, 0, "甲子" },
        { 1, 1, "乙丑" },
        { 2, 1, "乙丑" },
        { 11, 6, "庚午" },
        { 12, 6, "庚午" },
        { 19, 10, "甲戌" },
        { 21, 11, "乙亥" },
        { 22, 11, "乙亥" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockHour);
        DayAlmanac a = almanacOf({ 2026, 2, 4 }, c.clockHour);
        EXPECT_EQ(a.hourIndex, c.hourIndex);
        EXPECT_EQ(a.baziDic["shi"], c.pillar);
        // 23:00 belongs to the 子 hour of the shown day, not of the next.
        EXPECT_EQ(a.riTianGanString, "己酉");
    }
}

TEST(Pillars, HourStemsByDayStem)
{
    struct Case {
        const char* dayPillar;
        const char* first;
    };
    const Case cases[] { { "甲子", "甲" }, { "己巳", "甲" }, { "乙丑", "丙" }, { "庚午", "丙" }, { "丙寅", "戊" },
        { "辛未", "戊" }, { "丁卯", "庚" }, { "壬申", "庚" }, { "戊辰", "壬" }, { "癸酉", "壬" } };
    for (const auto& c : cases) {
        auto stems = Sexagenary::getShiChen(c.dayPillar);
        ASSERT_TRUE(stems) << c.dayPillar;
        EXPECT_EQ((*stems)[0], c.first) << c.dayPillar;
        // The list runs on through the cycle of stems.
        int first = *Sexagenary::stemIndex((*stems)[0]);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ((*stems)[i], Sexagenary::kStems[(first + i) % 10]);
    }
    EXPECT_FALSE(Sexagenary::getShiChen("子甲"));
    EXPECT_FALSE(Sexagenary::getShiChen(""));
}

TEST(Pillars, PillarLineInBothScripts)
{
    EXPECT_EQ(almanacOf({ 2026, 2, 3 }, 0).pillarLine, "乙巳年(蛇年)  己丑月  戊申日  壬子时");
    EXPECT_EQ(
        almanacOf({ 2026, 2, 4 }, 11, AlmanacScript::Traditional).pillarLine, "丙午年(馬年)  庚寅月  己酉日  庚午時");
    EXPECT_EQ(almanacOf({ 2024, 3, 1 }, 8, AlmanacScript::Traditional).shengXiao, "龍");
    EXPECT_EQ(almanacOf({ 2026, 2, 3 }).xx_day, "20260203");
    EXPECT_EQ(almanacOf({ 2026, 12, 31 }).xx_day, "20261231");
}

TEST(Pillars, ClashLookups)
{
    struct Case {
        const char* text;
        const char* clash;
    };
    const Case stems[] { { "甲", "戊" }, { "乙", "己" }, { "丙", "庚" }, { "丁", "辛" }, { "戊", "壬" }, { "己", "癸" },
        { "庚", "甲" }, { "辛", "乙" }, { "壬", "丙" }, { "癸", "丁" }, { "子", "" }, { "", "" } };
    for (const auto& c : stems) {
        EXPECT_EQ(Sexagenary::getTgChong(c.text), c.clash) << c.text;
        EXPECT_EQ(Sexagenary::getTgChongFT(c.text), c.clash) << c.text;
    }
    const Case branches[] { { "子", "午" }, { "午", "子" }, { "丑", "未" }, { "未", "丑" }, { "寅", "申" },
        { "卯", "酉" }, { "辰", "戌" }, { "巳", "亥" }, { "亥", "巳" }, { "甲", "" } };
    for (const auto& c : branches) {
        EXPECT_EQ(Sexagenary::getDzChong(c.text), c.clash) << c.text;
        EXPECT_EQ(Sexagenary::getDzChongFT(c.text), c.clash) << c.text;
    }
    // The traditional captions write 丑 as 醜; only the traditional lookup knows it.
    EXPECT_EQ(Sexagenary::getDzChongFT("醜"), "未");
    EXPECT_EQ(Sexagenary::getDzChong("醜"), "");
}

TEST(Pillars, SameDateSamePillarsInEveryTimeZone)
{
    std::string reference = almanacOf({ 2026, 2, 4 }, 23).pillarLine;
    for (const char* zone : { "America/Los_Angeles", "Pacific/Kiritimati", "UTC", "Europe/London" }) {
        qk::TimeZoneGuard guard(zone);
        EXPECT_EQ(almanacOf({ 2026, 2, 4 }, 23).pillarLine, reference) << zone;
    }
}

TEST(Pillars, RangeAndInputsAreChecked)
{
    struct Case {
        qk::CivilDate date;
        int hour;
        std::optional<AlmanacError> error;
    };
    const Case cases[] {
        { { 1900, 12, 31 }, 10, AlmanacError::DateOutOfRange },
        { { 2101, 1, 1 }, 10, AlmanacError::DateOutOfRange },
        { { 1864, 2, 9 }, 10, AlmanacError::DateOutOfRange },
        { { 1901, 1, 1 }, 10, std::nullopt },
        { { 2100, 12, 31 }, 10, std::nullopt },
        { { 2023, 2, 29 }, 10, AlmanacError::InvalidDate },
        { { 2024, 2, 29 }, 10, std::nullopt },
        { { 2024, 13, 1 }, 10, AlmanacError::InvalidDate },
        { { 2024, 5, 1 }, 24, AlmanacError::InvalidHour },
        { { 2024, 5, 1 }, -1, AlmanacError::InvalidHour },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date) + " " + std::to_string(c.hour));
        auto result = DayAlmanac::compute(c.date, c.hour, AlmanacScript::Simplified, PengzuTaboos());
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<AlmanacError>(result));
            EXPECT_EQ(std::get<AlmanacError>(result), *c.error);
        } else {
            EXPECT_TRUE(std::holds_alternative<DayAlmanac>(result));
        }
    }
}

TEST(Pillars, FirstDayOfTheRangeNeedsNoTermOfTheYearBefore)
{
    // 1 January 1901 lies before 小寒 1901: the 子 month of 大雪 1900, a year the term table lacks.
    DayAlmanac a = almanacOf({ 1901, 1, 1 });
    EXPECT_EQ(a.monthBranchIndex, 0);
    EXPECT_EQ(a.selectedTgdzYear, "庚子");
    EXPECT_EQ(a.baziDic["yue"], "戊子");
}

} // namespace
