// Every day of 1901-2100 in both scripts: the pillars turn where they must and nowhere else, and
// every text the almanac names is shipped.
#include "AlmanacTestSupport.h"

#include "almanac/LunarMansion.h"
#include "almanac/Sexagenary.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

constexpr AlmanacScript kScripts[] { AlmanacScript::Simplified, AlmanacScript::Traditional };

// The twelve terms that open the months, from 立春; the traditional names differ in two.
const std::set<std::string> kJieTerms { "立春", "惊蛰", "驚蟄", "清明", "立夏", "芒种", "芒種", "小暑", "立秋", "白露",
    "寒露", "立冬", "大雪", "小寒" };

class AlmanacWalk : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { { .bundle = qk::builtBundle() } };

    static qk::Plist bundleList(const std::string& name)
    {
        std::string path = qk::Sandbox::pathForResource(name, "plist");
        EXPECT_FALSE(path.empty()) << name;
        return qk::Plist::readFile(path);
    }
};

TEST_F(AlmanacWalk, EveryDayOfTheRange)
{
    const std::map<AlmanacScript, PengzuTaboos> taboos { { AlmanacScript::Simplified,
                                                             PengzuTaboos::load(AlmanacScript::Simplified) },
        { AlmanacScript::Traditional, PengzuTaboos::load(AlmanacScript::Traditional) } };
    const std::map<AlmanacScript, qk::Plist> mansions { { AlmanacScript::Simplified, bundleList("28xingxiu") },
        { AlmanacScript::Traditional, bundleList("28xingxiuFT") } };

    std::optional<DayAlmanac> previous;
    int failures = 0;
    auto check = [&](bool ok, const std::string& what, qk::CivilDate date) {
        if (!ok && ++failures <= 20)
            ADD_FAILURE() << dateText(date) << ": " << what;
    };
    for (qk::CivilDate date = DayAlmanac::kFirstDay; date <= DayAlmanac::kLastDay; date = qk::addDays(date, 1)) {
        DayAlmanac a = almanacOf(date, 12, AlmanacScript::Simplified, taboos.at(AlmanacScript::Simplified));
        DayAlmanac t = almanacOf(date, 12, AlmanacScript::Traditional, taboos.at(AlmanacScript::Traditional));
        bool jieDay = date.day == QKGlobal::getJieQiOfMonth(date.year, date.month);
        bool springStart = date.month == 2 && jieDay;
        if (jieDay) {
            auto terms = QKGlobal::GetJIEQI(date.year, date.month);
            check(kJieTerms.contains(terms[date.day]), "the month turns on a term that opens no month", date);
        }
        if (previous) {
            check(a.dayIndex == (previous->dayIndex + 1) % 60, "day pillar does not step by one", date);
            check(a.mansionIndex == (previous->mansionIndex + 1) % 28, "mansion does not step by one", date);
            check((a.yearCount != previous->yearCount) == springStart, "year pillar turns off 立春", date);
            check(a.yearCount == previous->yearCount + (springStart ? 1 : 0), "year count skips", date);
            check((a.monthIndex != previous->monthIndex) == jieDay, "month pillar turns off a jie day", date);
            if (jieDay) {
                check(a.monthBranchIndex == (previous->monthBranchIndex + 1) % 12, "month branch skips", date);
                // The month advances with the day, so the jie day repeats the officer before it.
                check(a.officerIndex == previous->officerIndex, "jie day does not repeat the officer", date);
            } else {
                check(a.officerIndex == (previous->officerIndex + 1) % 12, "officer does not step by one", date);
            }
        }
        check(a.officerIndex == Sexagenary::floorMod(a.dayIndex % 12 - a.monthBranchIndex, 12),
            "officer is not counted from the month's branch", date);
        // The clashed people's birth year carries the clash pillar as its name.
        check(Sexagenary::floorMod(a.clash.birthYear - 4, 60) == a.clash.pillarIndex, "birth year misnamed", date);
        check(a.clash.age >= 2 && a.clash.age <= 70, "age outside 2-70", date);
        check(a.luoPanArray.size() == 3 && a.shiChenJiXiongMutArray.size() == 12, "lists of the wrong size", date);

        // Both scripts tell the same numbers.
        check(t.dayIndex == a.dayIndex && t.yearCount == a.yearCount && t.monthIndex == a.monthIndex
                && t.officerIndex == a.officerIndex && t.mansionIndex == a.mansionIndex && t.zcDic == a.zcDic
                && t.ninesLabel == a.ninesLabel,
            "the scripts disagree", date);
        for (const DayAlmanac* day : { &a, &t }) {
            check(!mansions.at(day->script).get(day->xingxiuDic.at("xingxiu")).string().empty(),
                "mansion without its explanation", date);
            check(!day->pengzuStem.empty() && !day->pengzuBranch.empty(), "Pengzu taboo missing", date);
            check(day->pengzuStem.starts_with(day->tg_day) && day->pengzuBranch.starts_with(day->dz_day),
                "a saying does not begin with the day's stem and branch", date);
        }
        previous = std::move(a);
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(AlmanacWalk, EveryEntryAndCharacterHasItsTextInBothScripts)
{
    for (auto script : kScripts) {
        SCOPED_TRACE(scriptName(script));
        qk::Plist mansions = bundleList(script == AlmanacScript::Traditional ? "28xingxiuFT" : "28xingxiu");
        EXPECT_EQ(mansions.size(), 28u);
        for (int i = 0; i < LunarMansion::kMansionCount; ++i) {
            std::string entry(LunarMansion::mansionEntry(i, script));
            EXPECT_FALSE(mansions.get(entry).string().empty()) << entry;
        }
        PengzuTaboos taboos = PengzuTaboos::load(script);
        for (auto stem : Sexagenary::kStems)
            EXPECT_TRUE(taboos.taboo(stem).starts_with(stem)) << stem;
        for (auto branch : Sexagenary::kBranches)
            EXPECT_TRUE(taboos.taboo(branch).starts_with(branch)) << branch;
    }
}

TEST_F(AlmanacWalk, EveryExplanationThePageOpensHasItsTextInBothScripts)
{
    // What the detail view can open: each mansion entry's verse (keyed by the entry the page
    // shows) and, in the Pengzu explanation, every saying the page shows.
    for (auto script : kScripts) {
        SCOPED_TRACE(scriptName(script));
        bool traditional = script == AlmanacScript::Traditional;
        qk::Plist mansions = bundleList(traditional ? "28xingxiuFT" : "28xingxiu");
        std::set<std::string> keys;
        for (const auto& [key, verse] : mansions.entries()) {
            keys.insert(key);
            EXPECT_FALSE(verse.string().empty()) << key;
        }
        std::set<std::string> shown;
        for (int i = 0; i < LunarMansion::kMansionCount; ++i)
            shown.insert(std::string(LunarMansion::mansionEntry(i, script)));
        EXPECT_EQ(keys, shown);
        // No entry keeps a misprinted character (璧 萁 轩 鸟 狳, or their traditional forms).
        for (const auto& entry : shown) {
            for (const char* misprint : { "璧", "萁", "轩", "軒", "鸟", "鳥", "狳", "稚", "嘴", "慘", "鬥" })
                EXPECT_EQ(entry.find(misprint), std::string::npos) << entry;
        }

        qk::Plist explanations = bundleList(traditional ? "yjExplainFT" : "yjExplain");
        std::string pengzu = explanations.get("pengzu").string();
        PengzuTaboos taboos = PengzuTaboos::load(script);
        for (auto character : Sexagenary::kStems)
            EXPECT_NE(pengzu.find(taboos.taboo(character) + "："), std::string::npos) << character;
        for (auto character : Sexagenary::kBranches)
            EXPECT_NE(pengzu.find(taboos.taboo(character) + "："), std::string::npos) << character;
        for (const char* key : { "pillars", "yellowPath", "officers", "yangGong", "mansions", "gods" })
            EXPECT_FALSE(explanations.get(key).string().empty()) << key;
    }
}

// The reference database's day codes were written from an independent calendar library; its
// pillars must be ours, day for day.
TEST_F(AlmanacWalk, PillarsAgreeWithTheDayTable)
{
    auto rows = QKGlobal::SelectDataBySql("select JYDATE, GZ from JYDATA", 2);
    ASSERT_GT(rows.size(), 60000u);
    const std::string stemCodes = "0123456789", branchCodes = "0123456789AB";
    auto code
        = [&](int pillar) { return std::string(1, stemCodes[pillar % 10]) + std::string(1, branchCodes[pillar % 12]); };
    int differences = 0;
    for (const auto& row : rows) {
        qk::CivilDate date { std::stoi(row[0].substr(0, 4)), std::stoi(row[0].substr(4, 2)),
            std::stoi(row[0].substr(6, 2)) };
        DayAlmanac a = almanacOf(date);
        std::string ours = code(a.yearIndex) + code(a.monthIndex) + code(a.dayIndex);
        if (ours != row[1] && ++differences <= 20)
            ADD_FAILURE() << row[0] << ": ours " << ours << ", table " << row[1];
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
