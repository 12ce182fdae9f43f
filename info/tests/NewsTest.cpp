// The news card's fetcher, the news list's paging and the hot-news fetcher, without their pages,
// against a local server.
#include "engine/QKGlobalFiles.h"
#include "info/HotNewsClass.h"
#include "info/InformationCache.h"
#include "info/NewsClass.h"
#include "info/NewsListRows.h"
#include "info/NewsText.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::string kFeedPath = "/outside/news/zaker/daily_hot_telecom.php";

// A feed answer of `count` items, item k titled "标题k"; every third has no picture.
std::string feed(int count, const std::string& nextUrl = "", int first = 1)
{
    std::string items;
    for (int k = first; k < first + count; ++k) {
        std::string n = std::to_string(k);
        items += std::string(items.empty() ? "" : ",") + R"({"title":"标题)" + n + R"(","url":"http://127.0.0.1:1/a)"
            + n + R"(","content":"　　第)" + n + R"(条<b>正文</b>")"
            + (k % 3 == 0 ? "" : R"(,"thumbnail_pic_s":"http://127.0.0.1:1/p)" + n + R"(.jpg")") + "}";
    }
    std::string next = nextUrl.empty() ? "" : R"(,"next_url":")" + nextUrl + "\"";
    return R"({"stat":1,"data":{"list":[)" + items + "]" + next + "}}";
}

bool settled()
{
    return qk::globalJobsInFlight() == 0 && qk::HTTPClient::shared().requestsInFlight() == 0;
}

TEST(NewsText, CardAndListRules)
{
    struct Case {
        std::string html;
        std::string card;
        std::string list;
    };
    const Case cases[] = {
        { "　　今天<b>新闻</b>", "今天新闻", "今天新闻" },
        { "<p>　　一<br/>二&#13;三</p><br/>", "一二三", "一二三" },
        // What the card showed as "&#13;" on the wider phones, and the other references.
        { "　　甲&#13;&#10;乙&amp;丙&lt;丁&gt;&quot;戊&quot;&#x4E00;&#20108;", "甲乙&丙<丁>\"戊\"一二",
            "甲乙&丙<丁>\"戊\"一二" },
        { "　　A&B &unknown; &#xZZ; &#55296; & ;", "A&B &unknown; &#xZZ; &#55296; & ;",
            "A&B &unknown; &#xZZ; &#55296; & ;" },
        { "a < b", "< b", "a < b" }, // a "<" without ">" stays
        { "<i>x</i>y<i>z", "z", "xyz" }, // every occurrence of a complete tag goes
        { "ab<i", "<i", "ab<i" },
        { "<b></b>", "", "" },
        { "一", "", "一" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewsClass::flattenHTML(c.html), c.card) << c.html;
        EXPECT_EQ(NewsText::listText(c.html), c.list) << c.html;
    }
    // A row's text is cut to 150 characters before the rule: a tag cut there stays from its "<".
    std::string longText;
    for (int i = 0; i < 148; ++i)
        longText += "字";
    longText += "<b>粗</b>";
    longText += std::string(44, 'x');
    EXPECT_EQ(qk::utf8::length(longText), 200u);
    EXPECT_EQ(NewsText::rowText(longText), std::string(longText, 0, 148 * 3) + "<b");
    EXPECT_EQ(NewsText::rowText("　　今天<b>新闻</b>"), "今天新闻");
    EXPECT_EQ(NewsText::packedPage("http://a/b", "标题"), "http://a/b&|&标题");
}

class NewsListener : public NewsClassDelegate {
public:
    void sendNewsValue(const qk::Plist& card) override { cards.push_back(card); }
    std::vector<qk::Plist> cards;
};

class NewsCardTest : public ::testing::Test {
protected:
    NewsCardTest()
    {
        server.useAsContentServer();
        server.server().record(100);
        qk::ServiceURLs::setBase(qk::Service::News, server.url("/outside/news"));
        InformationCache::copySeed();
        fetcher->setDelegate(&listener);
        fetcher->setRandomSource([this] { return next++; });
    }
    ~NewsCardTest() override { qk::ServiceURLs::reset(); }

    void fetch()
    {
        fetcher->getNewsData();
        ASSERT_TRUE(clock.runUntil(settled));
    }

    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    qk::testing::VirtualClockGuard clock;
    qk::testing::LocalContentServer server;
    NewsListener listener;
    std::shared_ptr<NewsClass> fetcher = std::make_shared<NewsClass>();
    std::uint32_t next = 0;
};

TEST_F(NewsCardTest, ADownloadIsCachedAndShowsOneItem)
{
    server.addFile(kFeedPath, feed(5));
    next = 7; // 7 mod 5: the third item, which has no picture
    fetch();
    ASSERT_EQ(listener.cards.size(), 1u);
    EXPECT_EQ(listener.cards[0],
        qk::Plist::array({ "4", "新闻.png", "新闻", "", "标题3", "http://127.0.0.1:1/a3", "第3条正文" }));
    EXPECT_EQ(InformationCache::value("4").size(), 5u);
    EXPECT_EQ(InformationCache::value("4").at(0).get("thumbnail_pic_s").string(), "http://127.0.0.1:1/p1.jpg");
    EXPECT_TRUE(qk::hasSuffix(NewsClass::cardAddress(), "&num=5"));
}

TEST_F(NewsCardTest, AnAnswerWithoutItemsKeepsTheLastGoodList)
{
    server.addFile(kFeedPath, feed(5));
    fetch();
    const qk::Plist good = InformationCache::value("4");
    ASSERT_EQ(good.size(), 5u);
    struct Case {
        std::string name;
        qk::ContentServer::Fixture answer;
    };
    const Case cases[] = {
        { "HTML error page", { 200, "<html><body>服务暂停</body></html>", "text/html" } },
        { "JSON object without a list", { 200, R"({"stat":0,"msg":"error"})", "application/json" } },
        { "empty list", { 200, R"({"data":{"list":[]}})", "application/json" } },
        { "list of texts", { 200, R"({"data":{"list":["a","b"]}})", "application/json" } },
        { "server error", { 500, "down", "text/plain" } },
    };
    for (const auto& c : cases) {
        server.setFixture(kFeedPath, c.answer);
        std::size_t before = listener.cards.size();
        fetch();
        EXPECT_EQ(InformationCache::value("4"), good) << c.name;
        // The card still shows, from the kept list.
        ASSERT_EQ(listener.cards.size(), before + 1) << c.name;
        EXPECT_EQ(listener.cards.back().at(4).string().rfind("标题", 0), 0u) << c.name;
    }
}

// The feed is read on the worker pool: an answer that a newer fetch overtook while it was read is
// dropped, neither shown nor kept, whichever read ends first.
TEST_F(NewsCardTest, AnAnswerOvertakenByANewerFetchIsDropped)
{
    server.addFile(kFeedPath, feed(5));
    qk::HTTPResult older;
    older.response.status = 200;
    older.response.body = feed(5, "", 100);
    fetcher->downloadWeatherDataFinished(older);
    fetch();
    ASSERT_EQ(listener.cards.size(), 1u);
    EXPECT_EQ(listener.cards[0].at(4).string(), "标题1");
    clock.advance(1);
    EXPECT_EQ(listener.cards.size(), 1u);
    EXPECT_EQ(InformationCache::value("4").at(0).get("title").string(), "标题1");
}

TEST_F(NewsCardTest, OfflineEachGatheringShowsOneOfTheCachedItems)
{
    qk::NetworkProbe::setStatusBarNetworkType(qk::Sandbox::device(), std::nullopt);
    // No cached list, and an empty one: no card, and no choice among nothing.
    fetch();
    ASSERT_TRUE(InformationCache::setValue("4", qk::Plist::array()));
    fetch();
    EXPECT_TRUE(listener.cards.empty());

    qk::Plist five = qk::Plist::array();
    for (int k = 1; k <= 5; ++k) {
        qk::Plist item = qk::Plist::dictionary();
        item.set("title", "缓存" + std::to_string(k));
        five.append(item);
    }
    ASSERT_TRUE(InformationCache::setValue("4", five));
    std::set<std::string> shown;
    for (int i = 0; i < 10; ++i)
        fetch();
    for (const auto& card : listener.cards)
        shown.insert(card.at(4).string());
    EXPECT_EQ(listener.cards.size(), 10u);
    EXPECT_EQ(shown, (std::set<std::string> { "缓存1", "缓存2", "缓存3", "缓存4", "缓存5" }));
    EXPECT_TRUE(server.server().requests().empty());
}

TEST(NewsListRows, AdvertisementGoesIntoAFirstPageOfTwentyOnly)
{
    const NewsListRows::Ad ad { "广告标题", "广告简介", "立即查看", "http://127.0.0.1:1/ad.png" };
    struct Case {
        std::uint32_t random;
        bool adFirst;
        std::size_t at;
    };
    for (const Case& c : { Case { 0, true, 11 }, Case { 8, false, 19 }, Case { 9 + 3, false, 14 } }) {
        NewsListRows rows("http://x/feed?num=20&num=20", [&] { return c.random; });
        if (c.adFirst) {
            EXPECT_FALSE(rows.adArrived(ad));
        }
        ASSERT_TRUE(rows.nextRequest());
        rows.pageArrived(feed(20, "http://x/2"));
        if (!c.adFirst) {
            EXPECT_TRUE(rows.adArrived(ad));
        }
        ASSERT_EQ(rows.rows().size(), 21u);
        EXPECT_EQ(
            rows.rows()[c.at], (NewsModel { "广告标题", "广告简介", "立即查看", "http://127.0.0.1:1/ad.png", true }));
        EXPECT_EQ(std::count_if(rows.rows().begin(), rows.rows().end(), [](auto& r) { return r.isAdvertisement; }), 1);
        EXPECT_EQ(rows.rows()[0].newsImage, "http://127.0.0.1:1/p1.jpg");
        EXPECT_EQ(rows.rows()[2].newsImage, "");
    }
    // Nineteen items: no ad row, neither now nor after the next page.
    NewsListRows rows("http://x/feed&num=20");
    rows.adArrived(ad);
    rows.nextRequest();
    rows.pageArrived(feed(19, "http://x/2"));
    rows.nextRequest();
    rows.pageArrived(feed(1, "http://x/3", 20));
    EXPECT_EQ(rows.rows().size(), 20u);
    EXPECT_FALSE(rows.adArrived(ad));
    EXPECT_EQ(rows.rows().size(), 20u);
}

TEST(NewsListRows, PagingFollowsNextUrlAndAsksOneAddressAtATime)
{
    NewsListRows rows("http://x/feed?m=k&num=20");
    auto first = rows.nextRequest();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "http://x/feed?m=k&num=20");
    // A second pull-up while the page is under way asks nothing.
    EXPECT_FALSE(rows.nextRequest());
    // After an address with "&num=20" the next one is next_url as it stands ...
    EXPECT_TRUE(rows.pageArrived(feed(20, "http://x/2")));
    EXPECT_EQ(rows.nextPageUrl(), "http://x/2");
    rows.nextRequest();
    // ... and after one without, next_url gets "&num=20".
    rows.pageArrived(feed(20, "http://x/3", 21));
    EXPECT_EQ(rows.nextPageUrl(), "http://x/3&num=20");
    EXPECT_EQ(rows.rows().size(), 40u);
    EXPECT_EQ(rows.rows()[20].newstitle, "标题21");

    // A failed request and an error page keep the address for the next pull-up.
    rows.nextRequest();
    rows.pageFailed();
    EXPECT_EQ(rows.nextRequest(), "http://x/3&num=20");
    EXPECT_FALSE(rows.pageArrived("<html>502 Bad Gateway</html>"));
    EXPECT_EQ(rows.nextRequest(), "http://x/3&num=20");
    // The last page has no next_url: no further request.
    EXPECT_TRUE(rows.pageArrived(feed(3, "", 41)));
    EXPECT_EQ(rows.rows().size(), 43u);
    EXPECT_FALSE(rows.nextRequest());
}

class HotNewsListener : public HotNewsClassDelegate {
public:
    void sendHotNewData(const qk::Plist& items) override { lists.push_back(items); }
    std::vector<qk::Plist> lists;
};

class HotNewsTest : public ::testing::Test {
protected:
    HotNewsTest()
    {
        server.useAsContentServer();
        fetcher->setDelegate(&listener);
    }
    void fetch()
    {
        fetcher->getHotNewData();
        ASSERT_TRUE(clock.runUntil(settled));
    }
    static std::string stored() { return qk::Plist::readFile(HotNewsClass::path()).get(HotNewsClass::kKey).string(); }

    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    qk::testing::VirtualClockGuard clock;
    qk::testing::LocalContentServer server;
    HotNewsListener listener;
    std::shared_ptr<HotNewsClass> fetcher = std::make_shared<HotNewsClass>();
};

TEST_F(HotNewsTest, OnlyANonEmptyArrayOfHeadlinesIsStoredAndDelivered)
{
    // A fresh installation: nothing stored yet, and nothing said about it on the terminal.
    EXPECT_FALSE(qk::files::exists(HotNewsClass::path()));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(HotNewsClass::storedItems().isNull());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The shipped file is copied first, its other entries kept.
    const std::string good = R"([{"title":"一条","url":"http://127.0.0.1:1/h 1"}])";
    server.addFile("PM2D5/baidu.txt", good);
    fetch();
    ASSERT_EQ(listener.lists.size(), 1u);
    EXPECT_EQ(listener.lists[0].at(0).get("title").string(), "一条");
    EXPECT_EQ(stored(), good);
    EXPECT_EQ(HotNewsClass::storedItems(), listener.lists[0]);

    qk::Plist file = qk::Plist::readFile(HotNewsClass::path());
    file.set("other", "kept");
    ASSERT_TRUE(file.writeFile(HotNewsClass::path(), qk::Plist::Atomically::Yes));
    struct Case {
        std::string name;
        qk::ContentServer::Fixture answer;
    };
    const Case cases[] = {
        { "HTML error page", { 200, "<html>error</html>", "text/html" } },
        { "JSON object", { 200, R"({"title":"x","url":"y"})", "application/json" } },
        { "empty list", { 200, "[]", "application/json" } },
        { "array of texts", { 200, R"(["a"])", "application/json" } },
        { "not UTF-8", { 200, std::string("[{\"title\":\"\xff\xfe\"}]"), "text/plain" } },
        { "server error", { 500, R"([{"title":"x"}])", "text/plain" } },
    };
    for (const auto& c : cases) {
        server.setFixture("/PM2D5/baidu.txt", c.answer);
        fetch();
        EXPECT_EQ(listener.lists.size(), 1u) << c.name;
        EXPECT_EQ(stored(), good) << c.name;
    }
    EXPECT_EQ(qk::Plist::readFile(HotNewsClass::path()).get("other").string(), "kept");
}

// The kept list is a cache written without waiting for the disk: after a crash of the machine it
// may read empty or cut short. Such a file is a miss, and the next good answer replaces it.
TEST_F(HotNewsTest, AKeptListACrashLeftEmptyOrShortIsAMissTheNextAnswerReplaces)
{
    const std::string good = R"([{"title":"一条","url":"http://127.0.0.1:1/h 1"}])";
    qk::Plist whole = qk::Plist::dictionary();
    whole.set(HotNewsClass::kKey, good);
    const std::string written = whole.serialize();
    for (const std::string& left : { std::string(), written.substr(0, written.size() / 2) }) {
        SCOPED_TRACE(left.size());
        ASSERT_TRUE(qk::files::write(HotNewsClass::path(), left));
        EXPECT_TRUE(HotNewsClass::storedItems().isNull());
        server.addFile("PM2D5/baidu.txt", good);
        listener.lists.clear();
        fetch();
        ASSERT_EQ(listener.lists.size(), 1u);
        EXPECT_EQ(stored(), good);
    }
}

TEST_F(HotNewsTest, AnAnswerForAFetcherThatWentIsDropped)
{
    server.addFile("PM2D5/baidu.txt", R"([{"title":"一条","url":"u"}])");
    fetcher->getHotNewData();
    fetcher.reset();
    ASSERT_TRUE(clock.runUntil(settled));
    clock.advance(1);
    EXPECT_TRUE(listener.lists.empty());
}

} // namespace
