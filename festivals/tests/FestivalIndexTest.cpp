#include "festivals/FestivalIndex.h"
#include "festivals/FestivalWebPage.h"
#include "festivals/tests/FestivalPageStage.h"
#include "platform/foundation/Strings.h"
#include "userdata/HistoryDataBase.h"

#include <gtest/gtest.h>

#include <map>

namespace {

qk::Plist descriptionsOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    qk::Plist descriptions = qk::Plist::dictionary();
    for (const auto& [key, name] : entries)
        descriptions.set(key, qk::Plist::array({ name, "", "", "text" }));
    return descriptions;
}

TEST(FestivalWebPage, FestivalPageAddressesAndAdHeights)
{
    EXPECT_EQ(FestivalWebPage::festivalPagePath(7, false), "/vacations/7/4987c3ddaa61459b594c82215609a20e.html");
    EXPECT_EQ(FestivalWebPage::festivalPagePath(7, true), "/vacations/7/609ac39416e70d0bbcda1e732b83d1ed.html");
    EXPECT_EQ(FestivalWebPage::historyPath("1212", "a.html"), "/historys/1212/a.html");
    EXPECT_EQ(FestivalWebPage::nativeHeight(320), 120);
    EXPECT_EQ(FestivalWebPage::nativeHeight(375), 140);
    EXPECT_EQ(FestivalWebPage::nativeHeight(414), 155);
    struct Case {
        bool history;
        bool ads;
        double expected;
    };
    for (const auto& c : { Case { true, true, 1000 + 120 + 160 }, Case { false, true, 1000 + 120 + 80 },
             Case { true, false, 1000 + 120 + 100 }, Case { false, false, 1000 } })
        EXPECT_EQ(FestivalWebPage::baseContentHeight(c.history, c.ads, 1000, 120), c.expected);
}

TEST(FestivalWebPage, ShareTextKeepsShortTextsWholeAndCutsLongOnes)
{
    std::string title = "标题";
    std::string fortySeven;
    for (int i = 0; i < 47; ++i)
        fortySeven += "字";
    // "标题:" plus 47 characters is exactly 50: nothing is lost.
    EXPECT_EQ(
        FestivalWebPage::historyShareText(title, fortySeven, "http://x/"), title + ":" + fortySeven + "http://x/");
    std::string longer = FestivalWebPage::historyShareText(title, fortySeven + "多余", "L");
    EXPECT_EQ(qk::utf8::length(longer), 51u);
    EXPECT_TRUE(qk::hasSuffix(longer, "字L"));
}

TEST(FestivalWebPage, HistoryPagingRunsByDayThenImportance)
{
    FestivalStage stage;
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew({
        { 1, "1213", "十三日", "c", "c.html", "c.png", 0 },
        { 2, "1212", "十二日其次", "b", "b.html", "b.png", 0 },
        { 3, "1212", "十二日要事", "a", "a.html", "a.png", 5 },
    }));
    auto list = FestivalWebPage::HistoryList::load();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.url, (std::vector<std::string> { "a.html", "b.html", "c.html" }));
    EXPECT_EQ(list.indexOf("b.html"), 1);
    EXPECT_EQ(list.indexOf("missing.html"), -1);

    auto first = FestivalWebPage::historyStrip(list, 0);
    EXPECT_EQ(first.previous, "");
    EXPECT_EQ(first.next, "下一条：十二日其次");
    auto lastOfDay = FestivalWebPage::historyStrip(list, 1);
    EXPECT_EQ(lastOfDay.previous, "上一条：十二日要事");
    EXPECT_EQ(lastOfDay.next, "下一条：十三日");
    EXPECT_EQ(FestivalWebPage::historyStrip(list, 2).next, "");
    auto unknown = FestivalWebPage::historyStrip(list, -1);
    EXPECT_EQ(unknown.previous + unknown.next, "");
}

TEST(FestivalIndex, GlossaryGroupsByFirstCharacterWithoutHistoryOrJokes)
{
    auto glossary = FestivalIndex::glossaryOf(
        descriptionsOf({ { "abd", "" }, { "Abc", "" }, { "lishi1", "" }, { "XIAOHUAyiyi", "" }, { "BHXYQLFZ", "" } }));
    EXPECT_EQ(glossary.letters, (std::vector<std::string> { "A", "a", "B", "Z" }));
    EXPECT_EQ(glossary.groups.at("A"), std::vector<std::string> { "Abc" });
    EXPECT_EQ(glossary.groups.at("a"), std::vector<std::string> { "abd" });
    // Held already, it stands twice.
    EXPECT_EQ(glossary.groups.at("B"), (std::vector<std::string> { "BHXYQLFZ", "BHXYQLFZ" }));
    EXPECT_EQ(glossary.groups.at("Z"), std::vector<std::string> { "ZQXYFHFZ" });
    EXPECT_EQ(glossary.flattened(), (std::vector<std::string> { "Abc", "abd", "BHXYQLFZ", "BHXYQLFZ", "ZQXYFHFZ" }));
    EXPECT_EQ(FestivalIndex::holidayRegions().size(), 10u);
    EXPECT_EQ(FestivalIndex::holidayRegions()[3], "QKGJ_XJP");
    EXPECT_EQ(FestivalIndex::kJieqiKeys.size(), 27u);
}

TEST(FestivalIndex, NameSearchIgnoresCaseAndTheHistoryAndJokesOnRequest)
{
    auto descriptions = descriptionsOf(
        { { "CJ", "春节" }, { "ED", "Easter Day" }, { "lishiyiyi", "历史节选" }, { "XIAOHUAyiyi", "笑话" } });
    auto festivalsOnly = FestivalIndex::nameTables(descriptions, true);
    EXPECT_EQ(FestivalIndex::search(festivalsOnly, "节", true), std::vector<std::string> { "春节" });
    EXPECT_EQ(FestivalIndex::search(festivalsOnly, "easter", true), std::vector<std::string> { "Easter Day" });

    auto everything = FestivalIndex::nameTables(descriptions, false);
    qk::Plist merge = qk::Plist::dictionary();
    merge.set("one", "r2");
    merge.set("two", "r1");
    merge.set("three", "r1");
    merge.set("four", "gone");
    qk::Plist records = qk::Plist::dictionary();
    records.set("r1", qk::Plist::array({ "x", "节前购物", "" }));
    records.set("r2", qk::Plist::array({ "x", "标题", "节日内容" }));
    everything.recordTexts = FestivalIndex::legacyRecordTexts(merge, records);
    EXPECT_EQ(FestivalIndex::search(everything, "节", false),
        (std::vector<std::string> { "节前购物", "标题 [节日内容]", "春节", "历史节选" }));
}

TEST(FestivalIndex, KeySearchMatchesCaptionsAndKeyStarts)
{
    std::map<std::string, std::string> captions { { "CJLunarNewYearsDay", "春节" }, { "QMJQingMingFestival", "清明节" },
        { "Abcdef", "XY" } };
    auto captionOf = [&](const std::string& key) {
        auto found = captions.find(key);
        return found == captions.end() ? std::string() : found->second;
    };
    std::vector<std::string> keys { "QMJQingMingFestival", "CJLunarNewYearsDay", "Abcdef" };
    struct Case {
        const char* text;
        std::vector<std::string> expected;
        bool hint;
    };
    for (const auto& c : {
             Case { "节", { "CJLunarNewYearsDay", "QMJQingMingFestival" }, false },
             // The key's first characters, as many as its caption has: "CJ" and "QMJ", "Ab".
             Case { "qm", { "QMJQingMingFestival" }, false },
             Case { "a b", { "Abcdef" }, false },
             Case { "Lunar", {}, true },
             Case { "", {}, false },
         }) {
        auto result = FestivalIndex::searchKeys(keys, c.text, captionOf);
        EXPECT_EQ(result.keys, c.expected) << c.text;
        EXPECT_EQ(result.showsNoResult, c.hint) << c.text;
    }
}

} // namespace
