// The explanation pages of the almanac page's blocks, built from a computed day.
#include "almanac/AlmanacDetail.h"
#include "almanac/tests/AlmanacTestSupport.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Strings.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

class AlmanacDetailTest : public ::testing::Test {
protected:
    void SetUp() override { QKGlobal::ResetGlobalDictionaries(); }
    void TearDown() override { QKGlobal::ResetGlobalDictionaries(); }

    AlmanacDetail::Sources sources(AlmanacScript script)
    {
        if (script == AlmanacScript::Traditional) {
            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
            QKGlobal::ClearCaption();
        }
        return AlmanacDetail::Sources::current(script);
    }

    qk::SandboxGuard m_sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
};

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST_F(AlmanacDetailTest, ClashSectionFillsItsSentencesInOrder)
{
    struct Case {
        AlmanacScript script;
        const char* title;
        const char* heading;
        const char* first;
        const char* second;
    };
    const Case cases[] {
        { AlmanacScript::Simplified, "宜忌冲煞", "冲马煞南</br></br>", "今日为子日，子午相冲，对属马的人不太有利",
            "今日正冲1978年(戊午)生马人，39虚岁，偏冲其他马人。" },
        { AlmanacScript::Traditional, "宜忌沖煞", "沖馬煞南</br></br>", "今日為子日，子午相沖，對屬馬的人不太有利",
            "今日正沖1978年(戊午)生馬人，39虛歲，偏沖其他馬人。" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(scriptName(c.script));
        auto src = sources(c.script);
        DayAlmanac day = almanacOf({ 2016, 2, 12 }, 10, c.script);
        auto page = AlmanacDetail::section(102, day, "祭祀 不存在的词", "", c.script, src);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title, c.title);
        EXPECT_EQ(page->html.rfind(std::string("<html><b><font size ='3' color = '#C73C16'>") + c.heading, 0), 0u);
        EXPECT_NE(page->html.find(c.first), std::string::npos);
        EXPECT_NE(page->html.find(c.second), std::string::npos);
        EXPECT_EQ(page->html.find("不存在的词"), std::string::npos);
        EXPECT_TRUE(qk::hasSuffix(page->html, "</font></html>"));
    }
}

TEST_F(AlmanacDetailTest, ActivityWordsAreExplainedOnlyWhenKnown)
{
    auto src = sources(AlmanacScript::Simplified);
    // A word that is no caption, or whose key has no record, adds no line.
    EXPECT_EQ(AlmanacDetail::activityLines("不存在的词", AlmanacScript::Simplified, src, true), "</br>");
    EXPECT_EQ(AlmanacDetail::activityLines("不存在的词", AlmanacScript::Simplified, src, false), "");
    std::string known = AlmanacDetail::activityLines("祭祀", AlmanacScript::Simplified, src, true);
    EXPECT_EQ(known.rfind("祭祀：", 0), 0u) << known;
    EXPECT_EQ(count(known, "</br>"), 2u);
    // A day of nothing lists that alone, in both lists.
    std::string yi = AlmanacDetail::activityLines("诸事不宜", AlmanacScript::Simplified, src, true);
    std::string ji = AlmanacDetail::activityLines("诸事不宜", AlmanacScript::Simplified, src, false);
    EXPECT_TRUE(qk::hasSuffix(yi, "诸事不宜</br></br>")) << yi;
    EXPECT_TRUE(qk::hasSuffix(ji, "诸事不宜")) << ji;
    DayAlmanac day = almanacOf({ 2016, 2, 12 });
    auto page = AlmanacDetail::section(102, day, "诸事不宜", "诸事不宜", AlmanacScript::Simplified, src);
    std::size_t from = page->html.find("今日宜");
    std::string suitable = page->html.substr(from, page->html.find("今日忌") - from);
    EXPECT_NE(suitable.find("诸事不宜"), std::string::npos);
    // Any explanation it carries is of that word alone.
    EXPECT_EQ(count(suitable, "："), count(suitable, "诸事不宜：")) << suitable;
}

TEST_F(AlmanacDetailTest, OfficerSectionAddsTheYangGongListOnItsDays)
{
    struct Case {
        qk::CivilDate date;
        int lunarMonth, lunarDay;
        bool yangGong;
    };
    const Case cases[] {
        { { 2016, 6, 9 }, 5, 5, true },
        { { 2016, 6, 10 }, 5, 6, false },
        { { 2016, 12, 19 }, 11, 21, true },
        { { 2017, 1, 16 }, 12, 19, true },
    };
    auto src = sources(AlmanacScript::Simplified);
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date));
        DayAlmanac day = almanacOf(c.date);
        ASSERT_EQ(day.lunarMonth, c.lunarMonth);
        ASSERT_EQ(day.lunarDay, c.lunarDay);
        auto page = AlmanacDetail::section(103, day, "", "", AlmanacScript::Simplified, src);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title, c.yangGong ? "黄道、建星、十三忌日" : "黄道、建星");
        bool listed = page->html.find("杨公十三忌") != std::string::npos;
        EXPECT_EQ(listed, c.yangGong);
        if (c.yangGong) {
            EXPECT_TRUE(qk::hasSuffix(page->html, "</font>"));
            EXPECT_GT(page->html.rfind("十二月十九"), page->html.find("闭日：万事皆凶"));
        }
        // This section never closes its page.
        EXPECT_EQ(page->html.find("</html>"), std::string::npos);
    }
}

TEST_F(AlmanacDetailTest, EverySectionInBothScripts)
{
    struct Case {
        int tag;
        const char* simplifiedTitle;
        const char* traditionalTitle;
        const char* simplifiedPart;
        const char* traditionalPart;
    };
    const Case cases[] {
        { 101, "今日八字", "今日八字", "年柱:丙申</br>月柱:庚寅</br>日柱:甲子</br>",
            "年柱:丙申</br>月柱:庚寅</br>日柱:甲子</br>" },
        { 103, "黄道、建星", "黃道、建星", "青龙：黄道吉日", "青龍：黃道吉日" },
        { 104, "彭祖百忌", "彭祖百忌", "戌不吃犬作怪上床：", "戌不吃犬作怪上牀：" },
        { 105, "二十八星宿", "二十八星宿", "小知识", "小知識" },
        { 106, "财喜福神", "財喜福神", "财神在东北</br>喜神在东北</br>福神在东南</br>", "財神在東北" },
    };
    for (AlmanacScript script : { AlmanacScript::Simplified, AlmanacScript::Traditional }) {
        auto src = sources(script);
        DayAlmanac day = almanacOf({ 2016, 2, 12 }, 10, script);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(scriptName(script)) + " " + std::to_string(c.tag));
            bool traditional = script == AlmanacScript::Traditional;
            auto page = AlmanacDetail::section(c.tag, day, "", "", script, src);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->title, traditional ? c.traditionalTitle : c.simplifiedTitle);
            EXPECT_NE(page->html.find(traditional ? c.traditionalPart : c.simplifiedPart), std::string::npos)
                << page->html.substr(0, 600);
            EXPECT_EQ(page->html.find("%@"), std::string::npos);
        }
        EXPECT_FALSE(AlmanacDetail::section(107, day, "", "", script, src));
    }
}

TEST_F(AlmanacDetailTest, MansionSectionOpensWithTheDaysEntryAndItsVerse)
{
    auto src = sources(AlmanacScript::Simplified);
    DayAlmanac day = almanacOf({ 2016, 2, 12 });
    std::string entry = day.xingxiuDic.at("xingxiu");
    auto page = AlmanacDetail::section(105, day, "", "", AlmanacScript::Simplified, src);
    EXPECT_EQ(page->html.rfind("<html><b><font size ='3' color = '#C73C16'>" + entry + "</br></br>", 0), 0u);
    std::string verse = src.mansions.get(entry).string();
    ASSERT_FALSE(verse.empty());
    EXPECT_NE(page->html.find(verse), std::string::npos);
    EXPECT_NE(page->html.find("角、亢、氐、房、心、尾、箕"), std::string::npos);
}

} // namespace
