// The rules read off a day's pillars: officer and path, lucky hours, Yang Gong days, nines and
// dog days, god directions, mansion, Pengzu taboos, clash and sha.
#include "AlmanacTestSupport.h"

#include "almanac/DayOfficer.h"
#include "almanac/GodDirections.h"
#include "almanac/LuckyHours.h"
#include "almanac/LunarMansion.h"
#include "almanac/NinesAndDogDays.h"
#include "almanac/Sexagenary.h"
#include "engine/QKGlobalLunar.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kZi = 0, kYin = 2;

TEST(DayOfficer, OfficerAndPathGodByMonthAndDayBranch)
{
    struct Case {
        int month, day;
        const char* officer;
        const char* officerFT;
        const char* god;
        const char* godFT;
        const char* dayText;
        const char* dayTextFT;
    };
    const Case cases[] {
        { kYin, kYin, "建", "建", "天刑", "天刑", "黑道日", "黑道日" },
        { kYin, kZi, "开", "開", "青龙", "青龍", "黄道日", "黃道日" },
        { kZi, kZi, "建", "建", "金匮", "金匱", "黄道日", "黃道日" },
        { kYin, 9, "危", "危", "玄武", "玄武", "黑道日", "黑道日" },
        { kYin, 1, "闭", "閉", "明堂", "明堂", "黄道日", "黃道日" },
        { kYin, 11, "收", "收", "勾陈", "勾陳", "黑道日", "黑道日" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        int officer = DayOfficer::officerIndex(c.month, c.day);
        int god = DayOfficer::pathGodIndex(c.month, c.day);
        bool yellow = DayOfficer::isYellowPath(god);
        EXPECT_EQ(DayOfficer::officerName(officer, AlmanacScript::Simplified), c.officer);
        EXPECT_EQ(DayOfficer::officerName(officer, AlmanacScript::Traditional), c.officerFT);
        EXPECT_EQ(DayOfficer::pathGodName(god, AlmanacScript::Simplified), c.god);
        EXPECT_EQ(DayOfficer::pathGodName(god, AlmanacScript::Traditional), c.godFT);
        EXPECT_EQ(DayOfficer::pathDayText(yellow, AlmanacScript::Simplified), c.dayText);
        EXPECT_EQ(DayOfficer::pathDayText(yellow, AlmanacScript::Traditional), c.dayTextFT);
    }
}

TEST(DayOfficer, EveryMonthRunsTheOfficersFromItsOwnBranch)
{
    for (int month = 0; month < 12; ++month) {
        int yellow = 0;
        for (int step = 0; step < 12; ++step) {
            EXPECT_EQ(DayOfficer::officerIndex(month, (month + step) % 12), step) << month;
            yellow += DayOfficer::isYellowPath(DayOfficer::pathGodIndex(month, step));
        }
        EXPECT_EQ(yellow, 6) << month;
    }
}

TEST(DayOfficer, DayValuesFilledForThePage)
{
    DayAlmanac a = almanacOf({ 2026, 2, 4 });
    EXPECT_EQ(a.huangdaoDic["ri"], "危");
    EXPECT_EQ(a.huangdaoDic["hd"], "玄武");
    EXPECT_EQ(a.huangdaoDic["hd2"], "黑道日");
    EXPECT_EQ(DayOfficer::yangGongLabel(AlmanacScript::Simplified), "杨公十三忌");
    EXPECT_EQ(DayOfficer::yangGongLabel(AlmanacScript::Traditional), "楊公十三忌");
}

TEST(DayOfficer, YangGongDaysByLunarDate)
{
    // Lunar 五月初五 2024, the day after, 十一月廿一 and 十二月十九 (冬月 and 腊月).
    struct Case {
        qk::CivilDate date;
        bool taboo;
    };
    std::vector<Case> cases { { { 2024, 6, 10 }, true }, { { 2024, 6, 11 }, false } };
    auto solar = [](std::optional<QKGlobal::DateComponents> d) {
        EXPECT_TRUE(d);
        return d ? qk::CivilDate { d->year, d->month, d->day } : qk::CivilDate {};
    };
    cases.push_back({ solar(QKGlobal::GetGLDate(2024, 11, 21)), true });
    cases.push_back({ solar(QKGlobal::GetGLDate(2024, 12, 19)), true });
    cases.push_back({ solar(QKGlobal::GetGLDate(2024, 7, 29)), true });
    cases.push_back({ solar(QKGlobal::GetGLDate(2024, 7, 28)), false });
    // 2006 repeats its seventh month: its first day counts as 七月初一.
    cases.push_back({ solar(QKGlobal::GetGLRunDate(2006, 7, 1)), true });
    cases.push_back({ solar(QKGlobal::GetGLRunDate(2006, 7, 2)), false });
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date));
        EXPECT_EQ(almanacOf(c.date).yangGongDay, c.taboo);
    }
    DayAlmanac leap = almanacOf(solar(QKGlobal::GetGLRunDate(2006, 7, 1)));
    EXPECT_TRUE(leap.leapMonth);
    EXPECT_EQ(leap.lunarMonth, 7);
    EXPECT_EQ(leap.lunarDay, 1);
}

std::string luckyBranches(const std::array<HourVerdict, 12>& hours)
{
    std::string names;
    for (const auto& hour : hours) {
        if (hour.lucky)
            names += Sexagenary::kBranches[hour.branch];
    }
    return names;
}

TEST(LuckyHours, VerdictsOfTheDayBranch)
{
    auto zi = LuckyHours::forDay(kZi, AlmanacScript::Simplified);
    EXPECT_EQ(luckyBranches(zi), "子丑卯午申酉");
    EXPECT_EQ(zi[6].verdict, "凶(日破时)");
    // The clash hour's cell says 凶 but keeps the colour of its (yellow) path.
    EXPECT_EQ(zi[6].label, "午\n凶");
    EXPECT_TRUE(zi[6].lucky);
    EXPECT_EQ(zi[0].verdict, "吉");
    EXPECT_EQ(zi[0].label, "子\n吉");
    EXPECT_EQ(zi[2].verdict, "凶");

    auto yin = LuckyHours::forDay(kYin, AlmanacScript::Simplified);
    EXPECT_EQ(luckyBranches(yin), "子丑辰巳未戌");
    EXPECT_EQ(yin[8].verdict, "凶(日破时)");
    EXPECT_FALSE(yin[8].lucky);

    auto ziFT = LuckyHours::forDay(kZi, AlmanacScript::Traditional);
    EXPECT_EQ(luckyBranches(ziFT), "子丑卯午申酉");
    EXPECT_EQ(ziFT[6].verdict, "兇(日破时)");
    EXPECT_EQ(ziFT[2].verdict, "兇");
    EXPECT_EQ(ziFT[2].label, "寅\n兇");
}

TEST(LuckyHours, EveryDayHasOneClashHourAndSixLuckyOnes)
{
    for (int day = 0; day < 12; ++day) {
        auto hours = LuckyHours::forDay(day, AlmanacScript::Simplified);
        int lucky = 0, clashes = 0;
        for (const auto& hour : hours) {
            lucky += hour.lucky;
            if (hour.dayClash) {
                ++clashes;
                EXPECT_EQ(hour.branch, (day + 6) % 12);
            }
        }
        EXPECT_EQ(lucky, 6) << day;
        EXPECT_EQ(clashes, 1) << day;
    }
    DayAlmanac a = almanacOf({ 2026, 2, 4 });
    ASSERT_EQ(a.shiChenJiXiongMutArray.size(), 12u);
    EXPECT_EQ(a.shiChenJiXiongMutArray[3], "凶(日破时)"); // a 酉 day clashes at 卯
}

// The 2026 start days: 三九 8 Jan, 六九 4 Feb, 九九 3 Mar, 初伏 19 Jul, 中伏 29 Jul, 末伏 8 Aug,
// winter solstice 22 Dec.
constexpr SeasonStarts k2026 { 8, 4, 3, 19, 29, 8, 22 };

TEST(NinesAndDogDays, LabelsCountedFromTheStartDays)
{
    struct Case {
        int month, day;
        const char* label;
    };
    const Case cases[] {
        { 1, 1, "二九第3天" },
        { 1, 7, "二九第9天" },
        { 1, 8, "三九第1天" },
        { 1, 17, "四九第1天" },
        { 1, 31, "五九第6天" },
        { 2, 3, "五九第9天" },
        { 2, 4, "六九第1天" },
        { 2, 28, "八九第7天" },
        { 3, 2, "八九第9天" },
        { 3, 3, "九九第1天" },
        { 3, 11, "九九第9天" },
        { 3, 12, "" },
        { 4, 1, "" },
        { 6, 30, "" },
        { 7, 18, "" },
        { 7, 19, "初伏第1天" },
        { 7, 28, "初伏第10天" },
        { 7, 29, "中伏第1天" },
        { 7, 31, "中伏第3天" },
        { 8, 1, "中伏第4天" },
        { 8, 7, "中伏第10天" },
        { 8, 8, "末伏第1天" },
        { 8, 17, "末伏第10天" },
        { 8, 18, "" },
        { 9, 10, "" },
        { 11, 30, "" },
        { 12, 21, "" },
        { 12, 22, "一九第1天" },
        { 12, 30, "一九第9天" },
        { 12, 31, "二九第1天" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NinesAndDogDays::label({ 2026, c.month, c.day }, k2026), c.label) << c.month << "-" << c.day;
}

TEST(NinesAndDogDays, TwentyDayMiddleDogDays)
{
    SeasonStarts starts = k2026;
    starts.zhongFu = 27;
    starts.moFu = 16;
    starts.chuFu = 17;
    struct Case {
        int month, day;
        const char* label;
    };
    const Case cases[] { { 7, 27, "中伏第1天" }, { 8, 1, "中伏第6天" }, { 8, 15, "中伏第20天" },
        { 8, 16, "末伏第1天" } };
    for (const auto& c : cases)
        EXPECT_EQ(NinesAndDogDays::label({ 2032, c.month, c.day }, starts), c.label) << c.month << "-" << c.day;
}

TEST(NinesAndDogDays, StartsComeFromTheEngineFrom1931)
{
    auto starts = SeasonStarts::ofYear(2026);
    ASSERT_TRUE(starts);
    EXPECT_EQ(starts->sanJiu, k2026.sanJiu);
    EXPECT_EQ(starts->liuJiu, k2026.liuJiu);
    EXPECT_EQ(starts->jiuJiu, k2026.jiuJiu);
    EXPECT_EQ(starts->dongZhi, k2026.dongZhi);
    // The dog days of 2026 by the rule: 初伏 on the third 庚 day from the summer solstice
    // (15 July), 中伏 ten days later, 末伏 on the first 庚 day from 立秋 (7 August).
    EXPECT_EQ(starts->chuFu, 15);
    EXPECT_EQ(starts->zhongFu, 25);
    EXPECT_EQ(starts->moFu, 14);
    EXPECT_EQ(almanacOf({ 2026, 8, 13 }).ninesLabel, "中伏第20天");
    EXPECT_FALSE(SeasonStarts::ofYear(1930));
    EXPECT_EQ(almanacOf({ 1930, 1, 10 }).ninesLabel, "");
    EXPECT_EQ(almanacOf({ 1930, 7, 25 }).ninesLabel, "");
    EXPECT_EQ(almanacOf({ 2026, 1, 31 }).ninesLabel, "五九第6天");
    EXPECT_EQ(almanacOf({ 2026, 1, 31 }, 10, AlmanacScript::Traditional).ninesLabel, "五九第6天");
}

TEST(GodDirections, DirectionsByStem)
{
    using Directions = std::array<const char*, 5>;
    struct Case {
        const char* stem;
        AlmanacScript script;
        Directions directions;
    };
    const Case cases[] {
        { "甲", AlmanacScript::Simplified, { "东北", "东北", "东南", "西南", "东北" } },
        { "庚", AlmanacScript::Traditional, { "正東", "西北", "西南", "東北", "西南" } },
        { "癸", AlmanacScript::Simplified, { "正南", "东南", "正西", "东南", "正东" } },
        { "丙", AlmanacScript::Traditional, { "西南", "西南", "正東", "正西", "西北" } },
    };
    for (const auto& c : cases) {
        auto directions = GodDirections::godOrientation(c.stem, c.script);
        ASSERT_TRUE(directions) << c.stem;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ((*directions)[i], c.directions[i]) << c.stem << " " << i;
    }
    EXPECT_FALSE(GodDirections::godOrientation("子", AlmanacScript::Simplified));
    EXPECT_EQ(GodDirections::godCaptions(AlmanacScript::Simplified)[3], "男贵人 ");
    EXPECT_EQ(GodDirections::godCaptions(AlmanacScript::Traditional)[0], "財神");
}

TEST(GodDirections, DayValuesAndCompassDirections)
{
    // 2016-02-12 is a 甲子 day.
    DayAlmanac a = almanacOf({ 2016, 2, 12 });
    EXPECT_EQ(a.luoPanArray, (std::vector<std::string> { "东北", "东北", "东南" }));
    EXPECT_EQ(a.fangweiDic["cai"], "东北");
    EXPECT_EQ(a.fangweiDic["xi"], "东北");
    EXPECT_EQ(a.fangweiDic["fu"], "东南");
    EXPECT_EQ(a.fangweiDic["nan"], "西南");
    EXPECT_EQ(a.fangweiDic["nv"], "东北");
    // The next day, a 乙 day, has three entries of its own.
    EXPECT_EQ(almanacOf({ 2016, 2, 13 }).luoPanArray, (std::vector<std::string> { "东北", "西北", "东南" }));
}

TEST(LunarMansion, RotationAroundTheBaseDay)
{
    struct Case {
        qk::CivilDate date;
        const char* entry;
        const char* entryFT;
    };
    const Case cases[] {
        { { 2013, 7, 21 }, "虚日鼠凶", "虛日鼠兇" },
        { { 2013, 7, 24 }, "壁水貐吉", "壁水貐吉" },
        { { 2013, 8, 18 }, "虚日鼠凶", "虛日鼠兇" },
        { { 2013, 7, 20 }, "女土蝠凶", "女土蝠兇" },
        { { 2013, 7, 18 }, "斗木獬吉", "斗木獬吉" },
        { { 2013, 6, 26 }, "壁水貐吉", "壁水貐吉" },
        { { 2013, 6, 25 }, "室火猪吉", "室火豬吉" },
        { { 2013, 6, 24 }, "危月燕凶", "危月燕兇" },
        { { 2013, 6, 23 }, "虚日鼠凶", "虛日鼠兇" },
        { { 2000, 1, 1 }, "胃土雉吉", "胃土雉吉" },
        // The mansions that almanacs misprint keep their true characters: 毕月乌, 井木犴, 箕水豹.
        { { 2013, 7, 29 }, "毕月乌吉", "畢月烏吉" },
        { { 2013, 8, 1 }, "井木犴吉", "井木犴吉" },
        { { 2013, 7, 17 }, "箕水豹吉", "箕水豹吉" },
        { { 2013, 7, 30 }, "觜火猴凶", "觜火猴兇" },
        { { 2013, 7, 31 }, "参水猿吉", "參水猿吉" },
        { { 2024, 2, 10 }, "氐土貉凶", "氐土貉兇" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date));
        EXPECT_EQ(almanacOf(c.date).xingxiuDic["xingxiu"], c.entry);
        EXPECT_EQ(almanacOf(c.date, 10, AlmanacScript::Traditional).xingxiuDic["xingxiu"], c.entryFT);
    }
}

TEST(ClashAndSha, ClashOfTheDay)
{
    struct Case {
        qk::CivilDate date;
        const char* chong;
        const char* sha;
        const char* pillar;
        int birthYear;
        int age;
    };
    const Case cases[] {
        // A 甲子 day in a 丙申 year.
        { { 2016, 2, 12 }, "马", "南", "戊午", 1978, 39 },
        // A 庚子 day, same year: a clash year among the last ten counts a cycle back.
        { { 2016, 3, 19 }, "马", "南", "甲午", 1954, 63 },
        // A 戊子 day: 戊 clashes with 壬.
        { { 2016, 3, 7 }, "马", "南", "壬午", 2002, 15 },
        // A 庚午 day in a 乙未 year.
        { { 2015, 2, 23 }, "鼠", "北", "甲子", 1984, 32 },
        // January before 立春: the year is still 乙未, counted back from 2015.
        { { 2016, 1, 15 }, "虎", "南", "庚寅", 1950, 66 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date));
        DayAlmanac a = almanacOf(c.date);
        EXPECT_EQ(a.chongshaDic["chong"], c.chong);
        EXPECT_EQ(a.chongshaDic["sha"], c.sha);
        EXPECT_EQ(a.zcDic["正冲年"], c.pillar);
        EXPECT_EQ(a.zcDic["正冲年num"], std::to_string(c.birthYear));
        EXPECT_EQ(a.zcDic["正冲年龄"], std::to_string(c.age));
        DayAlmanac t = almanacOf(c.date, 10, AlmanacScript::Traditional);
        EXPECT_EQ(t.zcDic, a.zcDic);
    }
}

TEST(ClashAndSha, AnimalAndShaByDayBranch)
{
    struct Case {
        int branch;
        const char* animal;
        const char* sha;
        const char* animalFT;
        const char* shaFT;
    };
    // 申子辰 have their sha in the south, 巳酉丑 in the east, 寅午戌 in the north, 亥卯未 in the west.
    const Case cases[] { { 0, "马", "南", "馬", "南" }, { 3, "鸡", "西", "雞", "西" }, { 11, "蛇", "西", "蛇", "西" },
        { 6, "鼠", "北", "鼠", "北" }, { 4, "狗", "南", "狗", "南" }, { 1, "羊", "东", "羊", "東" },
        { 9, "兔", "东", "兔", "東" }, { 2, "猴", "北", "猴", "北" } };
    for (const auto& c : cases) {
        // Any pillar with that branch; the year does not matter here.
        int pillar = c.branch;
        auto s = ClashAndSha::forDay(pillar, 0, 2024, AlmanacScript::Simplified);
        auto t = ClashAndSha::forDay(pillar, 0, 2024, AlmanacScript::Traditional);
        EXPECT_EQ(s.animal, c.animal) << c.branch;
        EXPECT_EQ(s.sha, c.sha) << c.branch;
        EXPECT_EQ(t.animal, c.animalFT) << c.branch;
        EXPECT_EQ(t.sha, c.shaFT) << c.branch;
    }
}

TEST(ClashAndSha, AgesCoverElevenToSeventy)
{
    // raw = year pillar − clash pillar: 0-9 counts a full cycle back (61-70), below 0 gives
    // raw + 61.
    struct Case {
        int clashPillar;
        int yearPillar;
        int age;
    };
    const Case cases[] { { 10, 10, 61 }, { 10, 19, 70 }, { 10, 20, 11 }, { 0, 59, 60 }, { 10, 9, 60 }, { 51, 0, 10 },
        { 59, 0, 2 } };
    for (const auto& c : cases) {
        // A day's clash pillar lies six places before it in the cycle (甲子 → 戊午).
        int dayPillar = (c.clashPillar + 6) % 60;
        auto clash = ClashAndSha::forDay(dayPillar, c.yearPillar, 2030, AlmanacScript::Simplified);
        EXPECT_EQ(clash.pillarIndex, c.clashPillar);
        EXPECT_EQ(clash.age, c.age) << c.clashPillar << " " << c.yearPillar;
    }
}

class PengzuTaboosTest : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { { .bundle = qk::builtBundle() } };
};

TEST_F(PengzuTaboosTest, TheDaysStemAndBranchSayings)
{
    struct Case {
        qk::CivilDate date;
        AlmanacScript script;
        const char* line;
    };
    const Case cases[] {
        { { 2016, 2, 12 }, AlmanacScript::Simplified, "甲不开仓财物耗散 子不问卜自惹祸殃" },
        // A 乙丑 day: the traditional list keeps the branch 丑 as its key and in the saying.
        { { 2016, 2, 13 }, AlmanacScript::Traditional, "乙不栽植千株不長 丑不冠帶主不還鄉" },
        // A 壬戌 day: the 戌 saying begins with its branch 戌 (not the look-alike 戍).
        { { 2016, 4, 10 }, AlmanacScript::Simplified, "壬不汲水更难提防 戌不吃犬作怪上床" },
        { { 2016, 4, 10 }, AlmanacScript::Traditional, "壬不汲水更難提防 戌不吃犬作怪上牀" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date));
        PengzuTaboos taboos = PengzuTaboos::load(c.script);
        EXPECT_EQ(almanacOf(c.date, 10, c.script, taboos).pengzuLine, c.line);
    }
}

TEST(PengzuTaboos, MissingListGivesEmptySayings)
{
    qk::SandboxGuard sandbox; // an empty bundle
    PengzuTaboos taboos = PengzuTaboos::load(AlmanacScript::Simplified);
    EXPECT_TRUE(taboos.empty());
    EXPECT_EQ(taboos.taboo("甲"), "");
    EXPECT_FALSE(sandbox.logLines().empty());
}

} // namespace
