// The warning feed: its reader, the two network gates, area codes, names and the choice of a
// city's warnings.
#include "platform/foundation/Log.h"
#include "weather/getYuJingData.h"
#include "weather/tests/WeatherStage.h"

#include <gtest/gtest.h>

namespace {

using weathertest::feed;
using weathertest::feedItem;
using weathertest::WeatherSandbox;

TEST(WarningFeed, ReaderKeepsEachItemsOwnFields)
{
    // The second item lacks its title, the third its date: later items keep their own texts.
    auto items = getYuJingData::readFeed(feed(feedItem("101010100", "甲发布大风蓝色预警", "t1", "全文一")
        + feedItem("101010100", "", "t2", "全文二") + feedItem("101010100", "丙发布暴雨红色预警", "", "全文三")
        + feedItem("", "丁发布高温黄色预警", "t4", "全文四")
        + feedItem("1010101", "戊发布霾橙色预警", "t5", "全文五")));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 5u);
    auto linked = WarningFeed::linkedItems(*items);
    ASSERT_EQ(linked.size(), 4u);
    EXPECT_EQ(linked[1].title, "");
    EXPECT_EQ(linked[1].description, "全文二");
    EXPECT_EQ(linked[2].title, "丙发布暴雨红色预警");
    EXPECT_EQ(linked[2].pubDate, "");
    EXPECT_EQ(linked[2].description, "全文三");
    EXPECT_EQ(linked[3].title, "戊发布霾橙色预警"); // the item without a link does not count
    EXPECT_EQ(linked[3].description, "全文五");

    EXPECT_EQ(getYuJingData::readFeed(feed(""))->size(), 0u);
    EXPECT_FALSE(getYuJingData::readFeed("<rss><channel>"));
    EXPECT_FALSE(getYuJingData::readFeed(""));
}

TEST(WarningFeed, FetchesByTheNetworkGate)
{
    WeatherSandbox stage;
    stage.serveFeed(
        feed(feedItem("101010100", "甲发布大风蓝色预警", "t1"), "<docTitle>一</docTitle><docTitle>二</docTitle>"));
    struct Case {
        int network;
        bool page;
        bool morning;
    };
    const Case cases[] { { 1, true, true }, { 2, true, false }, { 3, false, false }, { 0, false, false } };
    for (const auto& c : cases) {
        stage.setNetwork(c.network);
        EXPECT_EQ(getYuJingData::getYuJingData().has_value(), c.page) << c.network;
        EXPECT_EQ(getYuJingData::getYuJingData11().has_value(), c.morning) << c.network;
    }
    stage.setNetwork(1);
    auto lines = stage.sandbox.logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "一"), 3); // two fetches on type 1, one on type 2
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "二"), 3);

    // A feed without items is an empty list; one that is missing, broken or not XML is none.
    stage.serveFeed(feed(""));
    EXPECT_EQ(getYuJingData::getYuJingData()->size(), 0u);
    stage.server.setFixture("/outside/warning/static/xxfb/rss/alert.xml", { 404, "<rss/>" });
    EXPECT_FALSE(getYuJingData::getYuJingData());
    stage.server.setFixture("/outside/warning/static/xxfb/rss/alert.xml", { 200, "{\"not\":\"xml\"}" });
    EXPECT_FALSE(getYuJingData::getYuJingData());
    qk::ServiceURLs::setBase(qk::Service::WarningFeed, "http://127.0.0.1:1/nothing");
    EXPECT_FALSE(getYuJingData::getYuJingData());
}

TEST(WarningFeed, AreaCodesAndNames)
{
    const std::pair<const char*, const char*> codes[] {
        { "http://a.invalid/x.html?file=101010100-2020-01.html", "101010100" },
        { "http://a-b.invalid/?id=10101-", "10101" }, // the "-" that counts follows the "="
        { "http://a.invalid/plain.html", "" },
        { "http://a.invalid/?id=10101", "" },
    };
    for (const auto& [link, code] : codes)
        EXPECT_EQ(WarningFeed::areaCode(link), code) << link;

    struct Case {
        const char* title;
        const char* name;
        const char* typePicture;
        const char* line;
        const char* colourPicture;
    };
    const Case cases[] {
        { "北京市气象台发布道路结冰黄色预警", "道路结冰黄色预警", "道路结冰.png", "结冰黄色", "黄色预警.png" },
        { "某县气象台发布暴雨蓝色预警", "暴雨蓝色预警", "暴雨.png", "暴雨蓝色", "蓝色预警.png" },
        { "某县气象台发布霾橙色预警", "霾橙色预警", "霾.png", "霾橙色", "橙色预警.png" },
        { "某县气象台发布森林火险红色预警", "森林火险红色预警", "", "", "红色预警.png" },
        { "某县气象台发布大风紫色预警", "大风紫色预警", "大风.png", "大风紫色", "" },
        { "某县气象台解除预警", "", "", "", "" },
        { "发布雾", "雾", "", "", "" },
    };
    for (const auto& c : cases) {
        std::string name = WarningFeed::warningName(c.title);
        EXPECT_EQ(name, c.name) << c.title;
        auto look = WarningFeed::typeLook(name);
        EXPECT_EQ(look ? look->picture : "", c.typePicture) << c.title;
        EXPECT_EQ(look ? look->line : "", c.line) << c.title;
        EXPECT_EQ(WarningFeed::colourPicture(name).value_or(""), c.colourPicture) << c.title;
    }
}

TEST(WarningFeed, ChoosesTheNarrowestAreaThatHasWarnings)
{
    auto items = [](std::vector<std::string> codes) {
        std::vector<WarningItem> list;
        for (const auto& code : codes)
            list.push_back({ true, "http://a.invalid/?f=" + code + "-x", "", "", "" });
        return list;
    };
    struct Case {
        std::vector<std::string> codes;
        const char* usedId;
        std::vector<int> chosen;
    };
    const Case cases[] {
        { { "10122", "101220305", "1012203" }, "101220305", { 1 } },
        { { "1012203", "10101", "1012203", "1012203" }, "101220305", { 0, 2, 3 } },
        { { "10122", "10101", "10122" }, "101220305", { 0, 2 } },
        { { "101010100", "1010101" }, "101220305", {} },
        { {}, "101010100", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WarningFeed::chooseWarnings(items(c.codes), c.usedId), c.chosen) << c.codes.size();
}

} // namespace
