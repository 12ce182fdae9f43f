// The information page's cards without the page: the card table and working order, the per-card
// loads from caches and fetchers, and the card caches.
#include "info/InformationCards.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "info/HaoDouList.h"
#include "info/HumorousClass.h"
#include "info/InformationCache.h"
#include "info/TabTable.h"
#include "info/XingZuoClass.h"
#include "pages/CarLimitData.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "userdata/DatabaseFile.h"
#include "userdata/HistoryDataBase.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using Order = std::vector<std::string>;

qk::CFGregorianDate day(int year, int month, int dayOfMonth)
{
    return { year, std::int8_t(month), std::int8_t(dayOfMonth) };
}

class InformationCardsTest : public ::testing::Test {
protected:
    InformationCardsTest()
    {
        QKGlobal::ResetGlobalDictionaries();
        QKGlobal::ResetFileCaches();
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        server.useAsContentServer();
        server.server().record(1000);
        qk::ServiceURLs::setBase(qk::Service::Partners, server.url("/outside/partners"));
    }
    ~InformationCardsTest() override
    {
        qk::ServiceURLs::reset();
        CarLimitData::registerFunctions({});
        QKGlobal::ResetGlobalDictionaries();
        QKGlobal::ResetFileCaches();
    }

    std::unique_ptr<InformationCards> makeCards(qk::CFGregorianDate date, bool network)
    {
        auto cards = std::make_unique<InformationCards>(date,
            InformationCards::Hooks {
                .reload = [this] { ++reloads; },
                .startLoad = [this](const std::string& id) { startedLoads.push_back(id); },
            });
        cards->prepare(network);
        return cards;
    }
    static void follow(const std::string& id, int order)
    {
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "update TabTable set Selected=1,TabOrder=?1 where ID=?2", { order, std::stoi(id) }));
    }
    static void offline() { qk::NetworkProbe::setStatusBarNetworkType(qk::Sandbox::device(), std::nullopt); }
    std::size_t requestsFor(const std::string& path) const { return server.requestsFor(path); }

    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    qk::testing::VirtualClockGuard clock; // 2020-05-23 10:00
    qk::testing::LocalContentServer server;
    int reloads = 0;
    Order startedLoads;
};

TEST_F(InformationCardsTest, AFreshInstallSeedsTheTableAndOrdersTheCards)
{
    struct Case {
        bool network;
        Order order; // movies in their place although no MovieList.plist is there yet
    };
    const Case cases[] = {
        { true, { "1", "2", "4", "6", "9", "7", "5", "8" } },
        { false, { "1", "2", "4", "7", "5", "8" } },
    };
    for (const auto& c : cases) {
        if (!c.network)
            offline();
        auto cards = makeCards(day(2020, 5, 23), c.network);
        cards->getAllSelectedInformation();
        clock.advance(0); // the seed's write lands
        EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select count(*) from TabTable", 1).at(0).at(0), "8");
        EXPECT_EQ(cards->ziXunSelectedOrderArray(), c.order) << c.network;
        EXPECT_TRUE(cards->moviesBool());
        cards->sendMovieValue(qk::Plist::array({ "7", qk::Plist::dictionary() }));
        EXPECT_EQ(cards->ziXunSelectedOrderArray(), c.order);
        EXPECT_FALSE(cards->moviesBool());
        EXPECT_EQ(cards->row("7").size(), 2u);
    }
    // Only the cards the page loads itself were asked of it, and the ads only with a network.
    EXPECT_EQ(startedLoads, (Order { "4", "6", "9", "7", "8", "4", "7", "8" }));
}

// A first visit waits for no write: the cards show in the seed's order from the seed itself while
// its write still waits in the queue, and the write then lands whole, once, however many visits
// queued it meanwhile.
TEST_F(InformationCardsTest, AFirstVisitShowsTheSeedWhileItsWriteWaitsInTheQueue)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Another write holds the queue.
    QKGlobal::DatabaseFileOf(QKGlobal::Database::User).writes().async([released] { released.wait(); });
    auto tableCount = [] {
        return QKGlobal::SelectVireCalendarBySql(
            "select count(*) from sqlite_master where type='table' and name='TabTable'", 1)
            .at(0)
            .at(0);
    };
    auto first = makeCards(day(2020, 5, 23), false);
    auto second = makeCards(day(2020, 5, 23), false);
    EXPECT_EQ(tableCount(), "0");
    first->getAllSelectedInformation();
    EXPECT_EQ(first->ziXunSelectedOrderArray(), (Order { "1", "2", "4", "7", "5", "8" }));
    EXPECT_EQ(first->cardName("4"), "ZAKER新闻");

    release.set_value();
    clock.advance(0);
    EXPECT_EQ(tableCount(), "1");
    auto rows = QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), (QKGlobal::Row { "1", "历史的今天", "", "1", "1" }));
    EXPECT_EQ(rows.back(), (QKGlobal::Row { "10", "美食菜谱", "", "100", "0" }));
    // Once written, the file's rows are read.
    follow("3", 7);
    second->getAllSelectedInformation();
    EXPECT_EQ(second->ziXunSelectedOrderArray(), (Order { "1", "2", "4", "7", "5", "8", "3" }));
}

TEST_F(InformationCardsTest, OlderTablesGetTheRecipeRowOnce)
{
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(TabTable::kCreate));
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "Insert into TabTable(ID,TabName,TabEnglishName,TabOrder,Selected)values(1,'历史的今天','',1,1);"));
    for (int visit = 0; visit < 2; ++visit) {
        EXPECT_TRUE(TabTable::selectTabForArray());
        EXPECT_TRUE(TabTable::checkHaoDouIsExsiteInTabTable());
    }
    auto rows = QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (QKGlobal::Row { "10", "美食菜谱", "", "100", "0" }));
}

TEST_F(InformationCardsTest, TheRestrictionCardSavesBeijingWhenNoCityIsSet)
{
    Order downloads;
    std::function<void()> stored;
    CarLimitData::Functions functions;
    functions.xianxingshow = [](qk::CFGregorianDate) { return std::string("   今日限行尾号5和0"); };
    functions.needsDownload = [](const std::string&, qk::CFGregorianDate) { return true; };
    functions.getHtmlXianXing = [&](const std::string& city, std::function<void()> done) {
        downloads.push_back(city);
        stored = std::move(done);
        return std::make_shared<int>(0);
    };
    CarLimitData::registerFunctions(functions);
    QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", qk::Plist(0));
    auto cards = makeCards(day(2020, 5, 23), true);
    follow("3", 1);
    cards->getAllSelectedInformation();
    EXPECT_EQ(downloads, Order { "beijing" });
    QKGlobal::ResetGlobalDictionaries();
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("QKSETTINGS_XX").string(), "1"); // read back from the file
    // What is stored shows while the download runs, and again once it has come.
    EXPECT_EQ(cards->row("3"), qk::Plist::array({ "3", "汽车.png", "限行", "   今日限行尾号5和0" }));
    stored();
    EXPECT_EQ(cards->row("3"), qk::Plist::array({ "3", "汽车.png", "限行", "   今日限行尾号5和0" }));
    EXPECT_EQ(cards->xianXingString(), "   今日限行尾号5和0");
}

TEST_F(InformationCardsTest, TheHistoryCardIsTheDaysHeadline)
{
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew({
        { 7, "0523", "Seven", "", "p7.html", "p7.jpg", 1 },
        { 3, "0523", "Three", "", "p3.html", "p3.jpg", 1 },
        { 1, "0523", "One", "", "p1.html", "p1.jpg", 0 },
        { 2, "0524", "Other day", "", "p2.html", "p2.jpg", 9 },
    }));
    qk::UserDefaults::standard().setObject(HistoryDataBase::kScriptKey, qk::Plist("0"));
    auto cards = makeCards(day(2020, 5, 23), true);
    cards->getAllSelectedInformation();
    EXPECT_EQ(cards->row("1"), qk::Plist::array({ "1", "p3.jpg", "历史", "   Three", "3", "p3.html" }));
    EXPECT_EQ(cards->imageUrlString(), "p3.jpg");
    EXPECT_EQ(requestsFor("/historys/Year/year.txt"), 0u); // fresh today: read from the table
}

TEST(JokeFile, SplitsTitleAndBody)
{
    struct Case {
        std::string text, title, body;
    };
    const Case cases[] = {
        { "T||| xBODY", "T", "BODY" },
        { "T|||BODY", "T", "BODY" },
        { "标题||| \n正文", "标题", "正文" },
        { "T|||a|||b", "T", "a|||b" },
        { "no separator", "", "no separator" },
        { "T|||", "T", "" },
    };
    for (const auto& c : cases) {
        auto split = HumorousClass::splitJoke(c.text);
        EXPECT_EQ(split.title, c.title) << c.text;
        EXPECT_EQ(split.body, c.body) << c.text;
    }
    EXPECT_EQ(HumorousClass::path(day(2024, 6, 5)), "humorous/20240605.txt");
    EXPECT_EQ(HumorousClass::builtInTitle("笑话(一则)其后"), "一则");
    EXPECT_EQ(HumorousClass::builtInTitle("样例笑话"), "样例笑话");
    EXPECT_EQ(HumorousClass::builtInTitle("only (open"), "only (open");
}

// The card cache is written without waiting for the disk: after a crash of the machine it may read
// empty or cut short. Such a file is set aside at its next read, the page's next start copies the
// seed again, and the cards' answers are kept in it as before.
TEST_F(InformationCardsTest, ACardCacheACrashLeftEmptyOrShortIsReplacedByTheSeed)
{
    InformationCache::copySeed();
    const std::string whole = qk::files::read(InformationCache::path()).value_or("");
    ASSERT_FALSE(whole.empty());
    for (const std::string& left : { std::string(), whole.substr(0, whole.size() / 2) }) {
        SCOPED_TRACE(left.size());
        ASSERT_TRUE(qk::files::write(InformationCache::path(), left));
        EXPECT_TRUE(InformationCache::value("2").isNull());
        InformationCache::copySeed();
        ASSERT_TRUE(InformationCache::setValue("2", qk::Plist("T||| xBODY")));
        EXPECT_EQ(InformationCache::value("2").string(), "T||| xBODY");
    }
}

TEST_F(InformationCardsTest, TheJokeComesFromTheServerThenTheCacheThenTheBuiltInRecord)
{
    InformationCache::copySeed();
    server.addFile("humorous/20200101.txt", "T||| xBODY");
    auto joke = HumorousClass::getHumorousData(day(2020, 1, 1));
    ASSERT_TRUE(joke);
    EXPECT_EQ(joke->card, qk::Plist::array({ "2", "xiaohua.png", "幽默", "   T" }));
    EXPECT_EQ(joke->content, qk::Plist::array({ "T", "", "", "BODY" }));
    EXPECT_EQ(InformationCache::value("2").string(), "T||| xBODY");

    // Server down: the cached text.
    server.setFixture("/humorous/20200101.txt", { 404, "missing" });
    EXPECT_EQ(HumorousClass::getHumorousData(day(2020, 1, 1))->content.at(3).string(), "BODY");

    // No cache either: the built-in record of the day, the joke the server gives on that day.
    ASSERT_TRUE(InformationCache::setValue("2", qk::Plist("")));
    for (const char* monthDay : { "0101", "0102" }) {
        std::string served
            = qk::files::read(qk::builtBundle() + "/../sample-content/humorous/" + monthDay + ".txt").value_or("|||");
        std::string title = served.substr(0, served.find("|||"));
        ASSERT_FALSE(title.empty()) << monthDay;
        joke = HumorousClass::getHumorousData(day(2020, 1, monthDay[3] - '0'));
        ASSERT_TRUE(joke) << monthDay;
        EXPECT_EQ(joke->card.at(3).string(), "   " + title);
        EXPECT_EQ(joke->content.at(0).string(), title);
    }
}

// The kept joke stays until an answer brings another: an answer that holds no joke is no better
// than a failed request.
TEST_F(InformationCardsTest, TheKeptJokeStaysUntilAnAnswerBringsAnother)
{
    InformationCache::copySeed();
    server.addFile("humorous/20200101.txt", "旧|||旧的笑话");
    ASSERT_TRUE(HumorousClass::getHumorousData(day(2020, 1, 1)));
    struct Case {
        const char* name;
        qk::ContentServer::Fixture answer;
        std::string title;
    };
    const Case cases[] {
        { "an empty answer", { 200, "" }, "旧" },
        { "an error page", { 200, "<html>busy</html>" }, "旧" },
        { "a title alone", { 200, "标题|||  " }, "旧" },
        { "a body alone", { 200, " |||正文" }, "旧" },
        { "a failed request", { 500, "oops" }, "旧" },
        { "a new joke", { 200, "新|||新的笑话" }, "新" },
        { "then an empty answer", { 200, "" }, "新" },
    };
    for (const auto& c : cases) {
        server.setFixture("/humorous/20200101.txt", c.answer);
        auto joke = HumorousClass::getHumorousData(day(2020, 1, 1));
        ASSERT_TRUE(joke) << c.name;
        EXPECT_EQ(joke->card.at(3).string(), "   " + c.title) << c.name;
        EXPECT_EQ(joke->content.at(0).string(), c.title) << c.name;
    }
}

TEST_F(InformationCardsTest, TheJokeCardArrivesFromAWorker)
{
    server.addFile("humorous/20200523.txt", "今日|||笑一笑");
    auto cards = makeCards(day(2020, 5, 23), true);
    cards->xiaohua();
    ASSERT_TRUE(clock.runUntil([&] { return !cards->row("2").isNull(); }));
    EXPECT_EQ(cards->row("2").at(3).string(), "   今日");
    EXPECT_EQ(cards->YouMoarray().at(3).string(), "笑一笑");
}

class StarSignListener : public XingZuoDelegate {
public:
    void sendValue(const qk::Plist& card) override { cards.push_back(card); }
    std::vector<qk::Plist> cards;
};

// The star-sign fetcher of the shipped myXinZuo.plist (aries, showFlag "1"), the server answering
// with one card.
struct StarSignFetch {
    explicit StarSignFetch(qk::testing::LocalContentServer& server)
    {
        InformationCache::copySeed();
        server.addFile(
            "Constellation/aries/1.txt", R"([{"fortune":1,"love":2,"work":3,"money":4,"color":"白","number":"9"}])");
        fetcher->setDelegate(&listener);
    }
    StarSignListener listener;
    std::shared_ptr<XingZuoClass> fetcher = std::make_shared<XingZuoClass>();
};

TEST(StarSignAnswer, MakesTheCardOnlyFromAWholeAnswerForAChosenSign)
{
    qk::Plist sign = qk::Plist::dictionary();
    sign.set("myXinZuo", "3");
    sign.set("showFlag", "1");
    const std::string whole = "[\r\n\t{\"fortune\": 3, \"love\": \"5\", \"work\": 2, \"money\": \"4\",\n"
                              "\"color\": \"蓝色\", \"number\": 7, \"xz\": \"巨蟹座\"}]";
    EXPECT_EQ(XingZuoClass::cardFrom(whole, sign), qk::Plist::array({ "5", "3", "3", "5", "2", "4", "蓝色", "7" }));
    EXPECT_FALSE(XingZuoClass::cardFrom(R"([{"fortune":3,"love":5,"work":2,"money":4,"color":"红"}])", sign));
    EXPECT_FALSE(XingZuoClass::cardFrom(R"({"fortune":3})", sign));
    EXPECT_FALSE(XingZuoClass::cardFrom("[]", sign));
    EXPECT_FALSE(XingZuoClass::cardFrom("<html>", sign));
    EXPECT_FALSE(
        XingZuoClass::cardFrom(R"([{"fortune":null,"love":5,"work":2,"money":4,"color":"红","number":1}])", sign));
    sign.set("showFlag", "0");
    EXPECT_FALSE(XingZuoClass::cardFrom(whole, sign));
    sign.set("showFlag", "1");
    sign.set("myXinZuo", "");
    EXPECT_FALSE(XingZuoClass::cardFrom(whole, sign));
    EXPECT_EQ(XingZuoClass::signName(0), "aries");
    EXPECT_EQ(XingZuoClass::signName(11), "pisces");
    EXPECT_EQ(XingZuoClass::signName(12), "");
}

TEST_F(InformationCardsTest, AStarSignAnswerIsCachedAndAFailureOrABrokenAnswerSendsTheCache)
{
    StarSignFetch fetch(server);
    StarSignListener& listener = fetch.listener;
    auto& fetcher = fetch.fetcher;
    fetcher->getXinGZuoData(0);
    ASSERT_TRUE(qk::testing::pumpUntil([&] { return !fetcher->isLoading(); }));
    ASSERT_EQ(listener.cards.size(), 1u);
    EXPECT_EQ(InformationCache::value("5"), listener.cards[0]);

    // An error status and an answer that arrives but cannot be read both keep the cached card.
    for (qk::ContentServer::Fixture broken : { qk::ContentServer::Fixture { 500, "down" },
             qk::ContentServer::Fixture { 200, R"([{"fortune":1,"love":2,"wor)", "application/json" } }) {
        server.setFixture("/Constellation/aries/1.txt", broken);
        std::size_t before = listener.cards.size();
        fetcher->getXinGZuoData(0);
        ASSERT_TRUE(qk::testing::pumpUntil([&] { return !fetcher->isLoading(); }));
        ASSERT_EQ(listener.cards.size(), before + 1) << broken.body;
        EXPECT_EQ(listener.cards.back(), listener.cards[0]) << broken.body;
        EXPECT_EQ(InformationCache::value("5"), listener.cards[0]) << broken.body;
    }
    auto log = sandbox.logLines();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                  [](const std::string& line) { return line.find("数据获取失败") != std::string::npos; }),
        log.end());
}

// The answer is read on the worker pool: one that a newer request overtook while it was read is
// dropped, neither shown nor cached.
TEST_F(InformationCardsTest, AStarSignAnswerOvertakenByANewerRequestIsDropped)
{
    StarSignFetch fetch(server);
    StarSignListener& listener = fetch.listener;
    auto& fetcher = fetch.fetcher;
    qk::HTTPResult older;
    older.response.status = 200;
    older.response.body = R"([{"fortune":5,"love":5,"work":5,"money":5,"color":"黑","number":"1"}])";
    fetcher->requestFinished(older);
    fetcher->getXinGZuoData(0);
    ASSERT_TRUE(qk::testing::pumpUntil([&] { return !fetcher->isLoading(); }));
    clock.advance(1);
    ASSERT_EQ(listener.cards.size(), 1u);
    EXPECT_EQ(listener.cards[0], qk::Plist::array({ "5", "0", "1", "2", "3", "4", "白", "9" }));
    EXPECT_EQ(InformationCache::value("5"), listener.cards[0]);
}

TEST_F(InformationCardsTest, OnlyARecipeListIsStoredUnderTodaysKey)
{
    const std::string path = "/outside/partners/app/recipe/act/calendar.php";
    struct Case {
        std::string name;
        qk::ContentServer::Fixture answer;
        bool stored;
    };
    const Case cases[] = {
        { "array without Title", { 200, R"([{"Cover":"c"}])", "application/json" }, false },
        { "JSON object", { 200, R"({"status":"error"})", "application/json" }, false },
        { "HTML 500 page", { 500, "<html>Internal error</html>", "text/html" }, false },
        { "recipes with nulls",
            { 200, R"([{"Title":"番茄炒蛋","Cover":null,"Url":"u","Ingt":"番茄"},null])", "application/json" }, true },
    };
    for (const auto& c : cases) {
        server.setFixture(path, c.answer);
        auto cards = makeCards(day(2020, 5, 23), true);
        cards->getHaoDouData();
        ASSERT_TRUE(qk::testing::pumpUntil([] { return qk::HTTPClient::shared().requestsInFlight() == 0; }));
        clock.advance(0); // the answer is read on the worker pool
        qk::Plist stored = HaoDouList::recipesOf(qk::Date(qk::now()));
        EXPECT_EQ(!stored.isNull(), c.stored) << c.name;
        EXPECT_EQ(!cards->row("10").isNull(), c.stored) << c.name;
        if (c.stored) {
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored.at(0).keys(), (std::vector<std::string> { "Title", "Url", "Ingt" }));
            EXPECT_EQ(HaoDouList::getFormatDate(qk::Date(qk::now())), "20200523");
            EXPECT_TRUE(qk::Plist::readFile(HaoDouList::path()).contains("20200523"));
        }
    }
    // The same day again: read from the file, no request.
    std::size_t asked = requestsFor(path);
    auto cards = makeCards(day(2020, 5, 23), true);
    cards->getHaoDouData();
    EXPECT_EQ(cards->row("10").at(2).at(0).get("Title").string(), "番茄炒蛋");
    EXPECT_EQ(requestsFor(path), asked);
}

// The joke fetcher writes the cache from a worker while the star-sign fetcher writes it on the
// main thread: neither may drop the other's key.
TEST_F(InformationCardsTest, TwoFetchersWritingAtOnceKeepBothKeys)
{
    InformationCache::copySeed();
    for (int round = 0; round < 50; ++round) {
        std::thread joke([round] { InformationCache::setValue("2", qk::Plist("joke " + std::to_string(round))); });
        InformationCache::setValue("5", qk::Plist::array({ "5", std::to_string(round) }));
        joke.join();
        qk::Plist file = qk::Plist::readFile(InformationCache::path());
        ASSERT_EQ(file.get("2").string(), "joke " + std::to_string(round)) << round;
        ASSERT_EQ(file.get("5").at(1).string(), std::to_string(round)) << round;
    }
}

// An answer's card is kept on the worker pool: a read finds it at once, the file has it once the
// pool has run, and of two values kept for one key the newer one stays, however the writes end.
TEST_F(InformationCardsTest, AKeptValueIsReadAtOnceAndTheNewestReachesTheFile)
{
    InformationCache::copySeed();
    for (int round = 0; round < 20; ++round) {
        InformationCache::keep("2", qk::Plist("older " + std::to_string(round)));
        InformationCache::keep("2", qk::Plist("newer " + std::to_string(round)));
        InformationCache::keep("5", qk::Plist::array({ "5", std::to_string(round) }));
        EXPECT_EQ(InformationCache::value("2").string(), "newer " + std::to_string(round));
        clock.advance(0); // the pool runs the writes
        qk::Plist file = qk::Plist::readFile(InformationCache::path());
        ASSERT_EQ(file.get("2").string(), "newer " + std::to_string(round)) << round;
        ASSERT_EQ(file.get("5").at(1).string(), std::to_string(round)) << round;
        EXPECT_EQ(InformationCache::value("5"), file.get("5"));
    }
    // A value set after one was kept is the newer: the kept one's write does not bring it back.
    InformationCache::keep("2", qk::Plist("kept"));
    ASSERT_TRUE(InformationCache::setValue("2", qk::Plist("set")));
    EXPECT_EQ(InformationCache::value("2").string(), "set");
    clock.advance(0);
    EXPECT_EQ(qk::Plist::readFile(InformationCache::path()).get("2").string(), "set");
}

// The file is parsed once and remembered: a read after another writer replaced it (the seed copied
// again) finds that file, and a value changed by its reader stays as it was kept.
TEST_F(InformationCardsTest, TheRememberedCacheFollowsTheFileAndHandsOutCopies)
{
    InformationCache::copySeed();
    ASSERT_TRUE(InformationCache::setValue("5", qk::Plist::array({ "5", "kept" })));
    InformationCache::value("5").append("changed by its reader");
    EXPECT_EQ(InformationCache::value("5"), qk::Plist::array({ "5", "kept" }));
    qk::Plist other = qk::Plist::readFile(InformationCache::path());
    other.set("5", qk::Plist::array({ "5", "from another writer" }));
    ASSERT_TRUE(other.writeFile(InformationCache::path(), qk::Plist::Atomically::Yes));
    EXPECT_EQ(InformationCache::value("5").at(1).string(), "from another writer");
    ASSERT_TRUE(InformationCache::setValue("2", qk::Plist("joke")));
    EXPECT_EQ(qk::Plist::readFile(InformationCache::path()).get("5").at(1).string(), "from another writer");
}

TEST_F(InformationCardsTest, TheTableGivesEverySlotASection)
{
    auto cards = makeCards(day(2020, 5, 23), true);
    cards->getAllSelectedInformation();
    // 1, 2, 4, 6, 9, 7, 5, 8 (movies in their place before their list): history takes two sections.
    EXPECT_EQ(cards->numberOfSections(), 9);
    EXPECT_EQ(cards->historyPictureSection(), 0);
    Order shown;
    for (int s = 0; s < cards->numberOfSections(); ++s)
        shown.push_back(cards->cardIdAt(s));
    EXPECT_EQ(shown, (Order { "1", "1", "2", "4", "6", "9", "7", "5", "8" }));
    EXPECT_EQ(cards->cardIdAt(9), "");
}

} // namespace
