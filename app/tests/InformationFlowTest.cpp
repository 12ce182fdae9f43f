// The information page reached from the main screen's 资讯 and from the day page's 资讯, over a
// local content server: its cards, the pages they open, a second visit and a visit with the server
// down.
#include "InformationSteps.h"
#include "MainScreenStage.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalYearFestivals.h"
#include "info/InformationCache.h"
#include "info/QKHistoryViewController.h"
#include "info/TabTable.h"
#include "info/WebBrowserViewController.h"
#include "pages/Subsystems.h"
#include "pages/arguments/HotNewsViewControllerArguments.h"
#include "pages/arguments/MJTableViewControllerArguments.h"
#include "pages/arguments/MoviesViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/QKSetXXViewControllerArguments.h"
#include "pages/arguments/QKSetXXXXViewControllerArguments.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NativeAdClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxGuard.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

using namespace mainscreen;

namespace {

// The pages a card opens, each with a way back so that a script goes on after it.
template <typename Arguments = PageRegistry::NoArguments>
void registerLeavable(const std::string& page, const PageRecorder& record)
{
    registerStandIn<Arguments, LeavableStandIn>(page, record);
}

std::string historyFile()
{
    return R"([{"ID":1,"dataTime":"0611","title":"样例条目：今天的第一条","content":"样例","URL":"sample0611",)"
           R"("ImageTitle":"picture.jpg","importantSign":1},)"
           R"({"ID":2,"dataTime":"0611","title":"样例条目：次要","content":"样例","URL":"other","ImageTitle":"","importantSign":0}])";
}

struct InformationRun {
    explicit InformationRun(
        qk::DeviceClass device, std::string dateTime = "2024-06-11 10:00:00", bool awaitNetwork = true)
        : stage({ .device = device,
            .dateTime = std::move(dateTime),
            .before = [] { followAllCards(); },
            .awaitNetwork = awaitNetwork })
    {
        registerInfoPages();
        registerCalendarPages();
        registerWeatherPages(); // the restriction data
        // Every page a card opens stands in with a way back, so a script can go on after it.
        auto record = [this](const Opened& page) { stage.opened.push_back(page); };
        registerLeavable<QKNewsFromHtmlViewControllerArguments>("QKNewsFromHtmlViewController", record);
        registerLeavable<QKSetXXXXViewControllerArguments>("QKSetXXXXViewController", record);
        registerLeavable<QKXingzuotanmiViewControllerArguments>("QKXingzuotanmiViewController", record);
        registerLeavable<QKSetXXViewControllerArguments>("QKSetXXViewController", record);
        registerLeavable<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController", record);
        registerLeavable<MJTableViewControllerArguments>("MJTableViewController", record);
        registerLeavable<MoviesViewControllerArguments>("MoviesViewController", record);
        registerLeavable<HotNewsViewControllerArguments>("HotNewsViewController", record);
        registerLeavable("TodayOFHistoryViewController", record);
        registerLeavable("HaoDouListViewController", record);
        auto& server = stage.server;
        server.addFile("historys/Year/year.txt", historyFile());
        server.addFile("humorous/20240611.txt", "样例笑话|||（样例）这里是当天的笑话。");
        server.addFile("Constellation/aries/1.txt",
            R"([{"fortune":3,"love":"5","work":2,"money":4,"color":"红色","number":"7"}])");
        server.addFile("PM2D5/carlimit/beijing.txt",
            R"({"limit":[{"mon":"1，6","tue":"2，7","wed":"3，8","thu":"4，9","fri":"5，0"}]})");
        server.addFile("outside/partners/app/recipe/act/calendar.php",
            R"([{"Title":"番茄炒蛋","Cover":")" + server.url("/covers/fanqie.png")
                + R"(","Url":"http://127.0.0.1:1/r1","Ingt":"番茄、鸡蛋"},)"
                  R"({"Title":"青椒土豆丝","Cover":")"
                + server.url("/covers/tudou.png") + R"(","Url":"http://127.0.0.1:1/r2","Ingt":"土豆、青椒"}])");
        // Pictures: the history entry's, three posters and two recipe covers.
        auto bytes = [](const std::string& path) { return qk::files::read(path).value_or(""); };
        server.addFile("historys/0611/picture.jpg", bytes(builtBundle() + "/优雅兰花@2x.jpg"));
        const char* posters[] = { "chunjie", "zhongqiu", "jqlichun" };
        for (int i = 0; i < 3; ++i)
            server.addFile(
                "posters/" + std::to_string(i + 1) + ".jpg", bytes(builtBundle() + "/" + posters[i] + "@2x.jpg"));
        const std::string covers = builtBundle() + "/../sample-content/outside/partners/app/recipe/";
        server.addFile("covers/fanqie.png", bytes(covers + "fanqie.png"));
        server.addFile("covers/tudou.png", bytes(covers + "tudou.png"));
        // Both ad networks have an ad, with pictures on the content server.
        server.addFile("ads/icon.png", bytes(builtBundle() + "/hongsedian@2x.png"));
        server.addFile("ads/feed.jpg", bytes(builtBundle() + "/优雅兰花@2x.jpg"));
        qk::AdNetwork::setAnswer(nativeAd());
        qk::AdNetwork::setFeedAnswer({ feedAd() });
        server.server().record(500);
        qk::ServiceURLs::setBase(qk::Service::Partners, server.url("/outside/partners"));
    }
    ~InformationRun() { qk::ServiceURLs::reset(); }

    // Every card followed, with the restriction and recipe cards after the defaults; hot news and
    // movies come from their caches.
    static void followAllCards()
    {
        TabTable::selectTabForArray();
        TabTable::checkHaoDouIsExsiteInTabTable();
        QKGlobal::SaveTovazodezadDataBase("update TabTable set Selected=1,TabOrder=7 where ID=3");
        QKGlobal::SaveTovazodezadDataBase("update TabTable set Selected=1,TabOrder=8 where ID=10");
        qk::Plist hot = qk::Plist::dictionary();
        std::string items = "[";
        for (int i = 1; i <= 12; ++i)
            items += std::string(i > 1 ? "," : "") + R"({"title":"样例热点新闻第)" + std::to_string(i)
                + R"(条","url":"http://127.0.0.1:1/hot)" + std::to_string(i) + "\"}";
        hot.set("hotNewsJson", items + "]");
        hot.writeFile(qk::files::join(qk::Sandbox::documents(), "HotNewsList.plist"), qk::Plist::Atomically::Yes);
        mainscreen::writeMovieCard(
            [](int i) { return qk::ServiceURLs::url(qk::Service::Content, "posters/" + std::to_string(i) + ".jpg"); });
    }

    qk::NativeAd nativeAd()
    {
        return { .mediaURL = "",
            .clickURL = "http://127.0.0.1:1/ad6",
            .title = "样例广告：一款记账应用",
            .brief = "样例广告的说明，两行以内的一段话。",
            .actionText = "下载",
            .iconURL = stage.server.url("/ads/icon.png") };
    }
    qk::FeedAd feedAd()
    {
        return { stage.server.url("/ads/feed.jpg"), "样例推广：兰花展", "样例推广的说明文字。",
            "http://127.0.0.1:1/ad9" };
    }
    // The ad networks' requests of one kind, as placement id and address.
    std::vector<std::pair<std::string, std::string>> adRequests(qk::AdNetwork::Request::Kind kind)
    {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& request : qk::AdNetwork::requests())
            if (request.kind == kind)
                found.emplace_back(request.placementId, request.url);
        return found;
    }

    QKHistoryViewController* page()
    {
        return dynamic_cast<QKHistoryViewController*>(stage.app->navigation->topViewController());
    }
    bool tap(const std::string& name)
    {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    void settle() { settleNetwork(stage); }
    QKHistoryViewController* openFromMainScreen()
    {
        if (!tap("btntianqi"))
            return nullptr;
        settle();
        return page();
    }
    bool tapInCard(QKHistoryViewController& information, const std::string& id, const std::string& control)
    {
        return mainscreen::tapInCard(stage, information, id, control);
    }
    bool logged(const std::string& text)
    {
        for (const auto& line : stage.m_sandbox.logLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::size_t asked(const std::string& path) const { return stage.server.requestsFor(path); }
    void back(QKHistoryViewController& information)
    {
        stage.app->navigation->popToViewController(&information, qk::Animated::No);
        stage.harness->advance(1);
    }

    MainScreenStage stage;
};

std::string screenSize()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

// A second after the launch the worker pool has made ready what the first visit needs: the card
// table seeded in one go with the recipe row, and the card cache copied.
TEST(InformationFlow, TheLaunchSeedsTheCardTableAheadOfTheFirstVisit)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone47 });
    registerInfoPages();
    ASSERT_TRUE(stage.launch());
    EXPECT_FALSE(TabTable::exists());
    EXPECT_FALSE(qk::files::exists(InformationCache::path()));
    stage.harness->advance(1);
    ASSERT_TRUE(TabTable::exists());
    auto rows = QKGlobal::SelectVireCalendarBySql("select ID from TabTable order by ID", 1);
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.back(), QKGlobal::Row { "10" });
    EXPECT_TRUE(qk::files::exists(InformationCache::path()));
}

TEST(InformationFlow, FromTheMainScreenEveryCardShowsAndOpensItsPage)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        InformationRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openFromMainScreen();
        ASSERT_TRUE(information);
        auto& cards = information->cards();
        // With a network: 1, 2, 4, 6, 9, 7, 5, 8, 3, 10; history takes two sections.
        EXPECT_EQ(cards.ziXunSelectedOrderArray(),
            (std::vector<std::string> { "1", "2", "4", "7", "6", "9", "5", "8", "3", "10" }));
        EXPECT_EQ(information->tableview->numberOfSections(), 11);
        EXPECT_EQ(information->dateLabel->text(), "2024年06月11日  星期二");
        EXPECT_EQ(cards.row("1").at(3).string(), "   样例条目：今天的第一条");
        EXPECT_EQ(cards.row("2").at(3).string(), "   样例笑话");
        EXPECT_EQ(cards.row("5"), qk::Plist::array({ "5", "0", "3", "5", "2", "4", "红色", "7" }));
        EXPECT_EQ(cards.row("7").size(), 4u);
        EXPECT_EQ(cards.row("8").size(), 13u);
        EXPECT_FALSE(cards.row("3").isNull());
        EXPECT_EQ(cards.row("10").at(2).size(), 2u);
        EXPECT_TRUE(run.logged("新闻获取失败了")); // this server has no news feed

        // Pictures for people to look at: the top, the middle, then scrolled to the end.
        run.stage.harness->saveScreenshot("information-" + screenSize() + "-top");
        information->tableview->scrollToRowAtIndexPath({ 5, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
        run.stage.harness->advance(0.1);
        run.stage.harness->saveScreenshot("information-" + screenSize() + "-middle");
        information->tableview->scrollToRowAtIndexPath({ information->tableview->numberOfSections() - 1, 0 },
            qk::TableViewScrollPosition::Bottom, qk::Animated::No);
        run.stage.harness->advance(0.1);
        run.stage.harness->saveScreenshot("information-" + screenSize() + "-end");

        // Each card opens its page, or says which page is not built yet.
        ASSERT_TRUE(run.tapInCard(*information, "1", "PressButtonLishijint"));
        ASSERT_FALSE(run.stage.opened.empty());
        EXPECT_EQ(run.stage.opened.back().page, "QKNewsFromHtmlViewController");
        EXPECT_EQ(run.stage.opened.back().as<QKNewsFromHtmlViewControllerArguments>().dateString, "0611");
        EXPECT_EQ(run.stage.opened.back().as<QKNewsFromHtmlViewControllerArguments>().pageName, "sample0611");
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "1", "webViewHistoryToday"));
        EXPECT_EQ(run.stage.opened.back().page, "TodayOFHistoryViewController");
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "2", "PressButtonXiaohua"));
        EXPECT_EQ(run.stage.opened.back().page, "QKFestivalDescViewController");
        EXPECT_EQ(run.stage.opened.back().as<QKFestivalDescViewControllerArguments>().xiaohua, 1);
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "5", "pressButtonXingZuo"));
        EXPECT_EQ(run.stage.opened.back().page, "QKXingzuotanmiViewController");
        // The hub gets the page's own card dictionary, not a copy.
        auto handed = run.stage.opened.back().as<QKXingzuotanmiViewControllerArguments>().informationDictionary;
        handed.set("probe", "x");
        EXPECT_TRUE(cards.informationDictionary().contains("probe"));
        handed.remove("probe");
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "3", "xianxing"));
        EXPECT_EQ(run.stage.opened.back().page, "QKSetXXXXViewController");
        EXPECT_EQ(run.stage.opened.back().as<QKSetXXXXViewControllerArguments>().city, "historyV");
        EXPECT_EQ(run.stage.opened.back().as<QKSetXXXXViewControllerArguments>().flag, 0);
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "3", "setCityName"));
        EXPECT_EQ(run.stage.opened.back().page, "QKSetXXViewController");
        EXPECT_EQ(run.stage.opened.back().as<QKSetXXViewControllerArguments>().infomationFlag, 10);
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "7", "filmButton1"));
        auto* browser = dynamic_cast<WebBrowserViewController*>(run.stage.app->navigation->topViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->newsTitle(), "样例电影1");
        EXPECT_EQ(browser->turnFlag(), 0);
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "7", "moreButton"));
        EXPECT_EQ(run.stage.opened.back().page, "MoviesViewController");
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "10", "moreButton"));
        EXPECT_EQ(run.stage.opened.back().page, "HaoDouListViewController");
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "8", "hotNewsList"));
        EXPECT_EQ(run.stage.opened.back().page, "HotNewsViewController");
        run.back(*information);

        // The ads: both rows show their ad, each seen once; a tap is the network's click.
        using Kind = qk::AdNetwork::Request::Kind;
        using Asked = std::vector<std::pair<std::string, std::string>>;
        EXPECT_EQ(cards.row("6"),
            qk::Plist::array({ "6", "新闻.png", "热点", "下载", run.stage.server.url("/ads/icon.png"),
                "样例广告：一款记账应用", "样例广告的说明，两行以内的一段话。" }));
        EXPECT_EQ(cards.row("9"),
            qk::Plist::array(
                { "9", run.stage.server.url("/ads/feed.jpg"), "样例推广：兰花展", "样例推广的说明文字。", "推广" }));
        EXPECT_EQ(run.adRequests(Kind::Impression),
            (Asked { { QKHistoryViewController::kPlacementId, run.stage.server.url("/ads/icon.png") },
                { QKHistoryViewController::kFeedPlacementId, run.stage.server.url("/ads/feed.jpg") } }));
        ASSERT_TRUE(run.tapInCard(*information, "6", "linkAction"));
        ASSERT_TRUE(run.tapInCard(*information, "9", "touchButton"));
        EXPECT_EQ(run.adRequests(Kind::Click),
            (Asked { { QKHistoryViewController::kPlacementId, "http://127.0.0.1:1/ad6" },
                { QKHistoryViewController::kFeedPlacementId, "http://127.0.0.1:1/ad9" } }));
        EXPECT_EQ(run.stage.app->navigation->topViewController(), information);

        // Hot news pages through its twelve items five at a time, then starts again.
        auto hotLines = [&] {
            std::vector<std::string> lines;
            for (int s = 0; s < cards.numberOfSections(); ++s) {
                if (cards.cardIdAt(s) != "8")
                    continue;
                auto* cell = information->tableview->cellForRowAtIndexPath({ s, 0 });
                for (int k = 1; k <= 5 && cell; ++k) {
                    auto* line = dynamic_cast<qk::Label*>(cell->viewNamed("hot" + std::to_string(k)));
                    lines.push_back(line ? line->text() : "");
                }
            }
            return lines;
        };
        using Lines = std::vector<std::string>;
        ASSERT_TRUE(run.tapInCard(*information, "8", "freshOne"));
        EXPECT_EQ(hotLines(), (Lines { "HOT6", "HOT7", "HOT8", "HOT9", "HOT10" }));
        ASSERT_TRUE(run.tapInCard(*information, "8", "hotAction3"));
        browser = dynamic_cast<WebBrowserViewController*>(run.stage.app->navigation->topViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->urlString(), "http://127.0.0.1:1/hot8");
        EXPECT_EQ(browser->turnFlag(), 3);
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "8", "freshOne"));
        EXPECT_EQ(hotLines(), (Lines { "HOT11", "HOT12", "", "", "" }));
        ASSERT_TRUE(run.tapInCard(*information, "8", "freshOne"));
        EXPECT_EQ(hotLines(), (Lines { "HOT1", "HOT2", "HOT3", "HOT4", "HOT5" }));

        // Leaving with a swipe to the right.
        auto bounds = qk::Screen::main().bounds();
        run.stage.harness->swipe({ 40, bounds.height() / 2 }, { 260, bounds.height() / 2 });
        run.stage.harness->advance(1);
        EXPECT_FALSE(run.page());
        EXPECT_EQ(run.stage.app->navigation->topViewController(), run.stage.app->root.get());

        // A second visit: recipes and history from their stores, no new request for them.
        std::size_t recipesAsked = run.asked("/outside/partners/app/recipe/act/calendar.php");
        information = run.openFromMainScreen();
        ASSERT_TRUE(information);
        EXPECT_EQ(information->cards().row("10").at(2).size(), 2u);
        EXPECT_EQ(run.asked("/outside/partners/app/recipe/act/calendar.php"), recipesAsked);
        EXPECT_EQ(run.asked("/historys/Year/year.txt"), 1u);
    }
}

TEST(InformationFlow, WithTheContentServerDownTheCachesStandIn)
{
    InformationRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    auto* information = run.openFromMainScreen();
    ASSERT_TRUE(information);
    run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
    run.stage.harness->advance(1);

    // Nothing answers on port 1.
    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:1");
    qk::ServiceURLs::setBase(qk::Service::Partners, "http://127.0.0.1:1");
    information = run.openFromMainScreen();
    ASSERT_TRUE(information);
    auto& cards = information->cards();
    EXPECT_EQ(cards.row("2").at(3).string(), "   样例笑话"); // the cached joke text
    EXPECT_EQ(cards.row("5").at(6).string(), "红色"); // the cached star-sign card
    EXPECT_EQ(cards.row("1").at(3).string(), "   样例条目：今天的第一条"); // the stored table
    EXPECT_EQ(cards.row("10").at(2).size(), 2u); // today's stored recipes
    EXPECT_EQ(information->tableview->numberOfSections(), 11);
    run.stage.harness->saveScreenshot("information-server-down");
}

// The card cache, the movie list, the hot news and the recipes are copies of what the servers said,
// kept in Documents. Whatever stands in their place, the page opens with what the servers say: a
// FIFO froze the main loop, a link to /dev/zero grew memory until the program died, a damaged copy
// was kept beside the user's files (which the backup archives). Only a folder is moved aside, once;
// the next visit meets none of them again and says nothing of them.
TEST(InformationFlow, CacheFilesThatAreNoFilesOrDamagedNeitherFreezeNorBlankThePage)
{
    using qk::HostileFiles::NotAFile;
    const std::string names[]
        = { "HuanCunForInformation.plist", "MovieList.plist", "HotNewsList.plist", "HaoDouList.plist" };
    struct Case {
        const char* what;
        std::optional<NotAFile> kind; // none: a copy cut short
    };
    const Case cases[] = {
        { "cut short", std::nullopt },
        { "a FIFO", NotAFile::Fifo },
        { "a link to /dev/zero", NotAFile::LinkToZeroes },
        { "a folder", NotAFile::Folder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InformationRun run(qk::DeviceClass::Phone4);
        run.stage.server.addFile("PM2D5/hotmovie.txt",
            qk::files::read(builtBundle() + "/../sample-content/PM2D5/hotmovie.txt").value_or(""));
        ASSERT_TRUE(run.stage.launch());
        run.stage.harness->advance(1); // the card cache is seeded by now
        for (const auto& name : names) {
            std::string path = qk::files::join(qk::Sandbox::documents(), name);
            qk::files::remove(path);
            ASSERT_TRUE(c.kind ? qk::HostileFiles::putInPlaceOfAFile(path, *c.kind)
                               : qk::files::write(path, "<?xml version=\"1.0\"?><plist><dict><key>da"));
        }
        auto* information = run.openFromMainScreen();
        ASSERT_TRUE(information);
        auto& cards = information->cards();
        EXPECT_EQ(cards.row("7").size(), 4u) << "the films come from the server";
        EXPECT_EQ(cards.row("2").at(3).string(), "   样例笑话");
        EXPECT_EQ(cards.row("10").at(2).size(), 2u);
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            std::string path = qk::files::join(qk::Sandbox::documents(), name);
            EXPECT_EQ(qk::keptAside(path).size(), c.kind == NotAFile::Folder ? 1u : 0u);
            auto type = std::filesystem::symlink_status(path).type();
            EXPECT_TRUE(type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular);
        }

        run.back(*information);
        run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
        run.stage.harness->advance(1);
        std::size_t lines = run.stage.m_sandbox.logLines().size();
        information = run.openFromMainScreen();
        ASSERT_TRUE(information);
        EXPECT_EQ(information->cards().row("7").size(), 4u);
        auto log = run.stage.m_sandbox.logLines();
        for (std::size_t k = lines; k < log.size(); ++k) {
            for (const auto& name : names)
                EXPECT_EQ(log[k].find(name + " is unreadable"), std::string::npos) << log[k];
            EXPECT_EQ(log[k].find("cannot read"), std::string::npos) << log[k];
        }
    }
}

// A card whose answer has not come holds the room its card will take, so the cards below it are
// already where they will be: none shows for a moment and moves away as the answers come in.
TEST(InformationFlow, ACardThatHasNotComeHoldsTheRoomOfItsCard)
{
    InformationRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    // No headlines kept either.
    std::filesystem::remove(qk::files::join(qk::Sandbox::documents(), "HotNewsList.plist"));
    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:1");
    qk::ServiceURLs::setBase(qk::Service::Partners, "http://127.0.0.1:1");
    qk::ServiceURLs::setBase(qk::Service::News, "http://127.0.0.1:1");
    auto* information = run.openFromMainScreen();
    ASSERT_TRUE(information);
    auto& cards = information->cards();
    auto& table = *information->tableview;
    ASSERT_TRUE(cards.row("4").isNull()); // the news has no cache in a new home
    ASSERT_TRUE(cards.row("8").isNull());
    std::vector<qk::Rect> before;
    for (int s = 0; s < table.numberOfSections(); ++s)
        before.push_back(table.rectForRowAtIndexPath({ s, 0 }));
    const std::pair<std::string, double> emptyCards[] { { "4", 140 }, { "8", 220 } };
    for (const auto& [id, height] : emptyCards) {
        for (int s = 0; s < table.numberOfSections(); ++s) {
            if (cards.cardIdAt(s) != id)
                continue;
            table.scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
            run.stage.harness->advance(0.1);
            auto* empty = table.cellForRowAtIndexPath({ s, 0 });
            ASSERT_TRUE(empty) << id;
            EXPECT_TRUE(empty->viewNamed("emptyText" + id)) << id;
            EXPECT_EQ(empty->frame().height(), height) << id;
        }
    }

    run.stage.server.addFile("outside/news/zaker/daily_hot_telecom.php",
        R"({"data":{"list":[{"title":"样例新闻","url":"http://127.0.0.1:1/n1","content":"样例新闻的摘要"}]}})");
    run.stage.server.addFile("PM2D5/baidu.txt", R"([{"title":"样例热点新闻","url":"http://127.0.0.1:1/hot1"}])");
    run.stage.server.useAsContentServer();
    qk::ServiceURLs::setBase(qk::Service::Partners, run.stage.server.url("/outside/partners"));
    qk::ServiceURLs::setBase(qk::Service::News, run.stage.server.url("/outside/news"));
    information->updateTabTableView();
    run.settle();
    EXPECT_FALSE(cards.row("4").isNull());
    EXPECT_FALSE(cards.row("8").isNull());
    ASSERT_EQ(table.numberOfSections(), int(before.size()));
    for (int s = 0; s < table.numberOfSections(); ++s) {
        SCOPED_TRACE(cards.cardIdAt(s));
        qk::Rect row = table.rectForRowAtIndexPath({ s, 0 });
        EXPECT_EQ(row.y(), before[std::size_t(s)].y());
        EXPECT_EQ(row.height(), before[std::size_t(s)].height());
    }
}

// What the empty card `id` says, scrolled into sight; none when the card is not empty.
struct EmptyCard {
    std::string title, line;
    bool operator==(const EmptyCard&) const = default;
};
void PrintTo(const EmptyCard& card, std::ostream* out)
{
    *out << card.title << ": " << card.line;
}
std::optional<EmptyCard> emptyCard(InformationRun& run, QKHistoryViewController& information, const std::string& id)
{
    auto& cards = information.cards();
    for (int s = 0; s < cards.numberOfSections(); ++s) {
        if (cards.cardIdAt(s) != id || (cards.historyPictureSection() && s == *cards.historyPictureSection()))
            continue;
        information.tableview->scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
        run.stage.harness->advance(0.1);
        auto* cell = information.tableview->cellForRowAtIndexPath({ s, 0 });
        auto* line = cell ? dynamic_cast<qk::Label*>(cell->viewNamed("emptyText" + id)) : nullptr;
        auto* title = cell ? dynamic_cast<qk::Label*>(cell->viewWithTag(102)) : nullptr;
        if (line && title)
            return EmptyCard { title->text(), line->text() };
    }
    return std::nullopt;
}

// On a slow network a card whose answer is on its way says it is loading, until the answer comes,
// or until its time-out, when it says it could not be loaded; each empty card has the title it
// has once it comes.
TEST(InformationFlow, ACardOnItsWaySaysItIsLoadingUntilItsAnswerOrItsTimeOut)
{
    const char* loading = "正在加载…";
    const char* notLoaded = "内容暂时无法加载，请稍后再试";
    struct Card {
        std::string id, title, path;
    };
    const Card held[] {
        { "1", "历史", "/historys/Year/year.txt" },
        { "4", "新闻", "/outside/news/zaker/daily_hot_telecom.php" },
        { "5", "星座运势", "/Constellation/aries/1.txt" },
        { "10", "美食菜谱", "/outside/partners/app/recipe/act/calendar.php" },
    };
    for (bool answered : { true, false }) {
        SCOPED_TRACE(answered ? "answered" : "timed out");
        InformationRun run(qk::DeviceClass::Phone4, "2024-06-11 10:00:00", false);
        auto& server = run.stage.server;
        qk::ServiceURLs::setBase(qk::Service::News, server.url("/outside/news"));
        server.addFile("outside/news/zaker/daily_hot_telecom.php",
            R"({"data":{"list":[{"title":"样例新闻","url":"http://127.0.0.1:1/n1","content":"样例新闻的摘要"}]}})");
        ASSERT_TRUE(run.stage.launch());
        run.stage.harness->advance(1);
        for (const auto& card : held) {
            auto body = qk::files::read(server.folder() + card.path).value_or("");
            ASSERT_FALSE(body.empty()) << card.path;
            server.setFixture(card.path, { .body = body, .delay = std::chrono::hours(1) });
        }
        ASSERT_TRUE(run.tap("btntianqi"));
        auto* information = run.page();
        ASSERT_TRUE(information);
        for (const auto& card : held)
            EXPECT_EQ(emptyCard(run, *information, card.id), (EmptyCard { card.title, loading })) << card.id;
        information->tableview->setContentOffset({ 0, 0 });
        run.stage.harness->advance(0.1);
        run.stage.harness->saveScreenshot(std::string("information-loading-") + screenSize());
        run.stage.harness->advance(15);
        EXPECT_EQ(emptyCard(run, *information, "5"), (EmptyCard { "星座运势", loading })) << "within its time-out";
        if (answered) {
            server.server().releaseHeld();
            run.settle();
        } else {
            run.stage.harness->advance(6);
        }
        for (const auto& card : held) {
            SCOPED_TRACE(card.id);
            EXPECT_EQ(information->cards().row(card.id).isNull(), !answered);
            if (!answered) {
                EXPECT_EQ(emptyCard(run, *information, card.id), (EmptyCard { card.title, notLoaded }));
            }
        }
        server.server().releaseHeld();
    }
}

// An answer that holds no joke, an error page the server sends as a success, leaves the kept joke
// on the card of the next visit.
TEST(InformationFlow, AnAnswerWithoutAJokeLeavesTheKeptOne)
{
    InformationRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    auto* information = run.openFromMainScreen();
    ASSERT_TRUE(information);
    EXPECT_EQ(information->cards().row("2").at(3).string(), "   样例笑话");
    ASSERT_TRUE(run.tap("pressback"));
    EXPECT_FALSE(run.page());

    run.stage.server.setFixture("/humorous/20240611.txt", { 200, "<html>busy</html>" });
    information = run.openFromMainScreen();
    ASSERT_TRUE(information);
    EXPECT_EQ(run.asked("/humorous/20240611.txt"), 2u);
    EXPECT_EQ(information->cards().row("2").at(3).string(), "   样例笑话");
    EXPECT_EQ(information->cards().YouMoarray().at(3).string(), "（样例）这里是当天的笑话。");
}

// The desktop run's content server has a classical joke for every day of every year: the card shows
// the joke of the day's month and day, whatever the year.
TEST(InformationFlow, TheJokeCardShowsTheSampleJokeOfAnyDay)
{
    const std::string jokes = builtBundle() + "/../sample-content/humorous/";
    for (const auto& [dateTime, monthDay] :
        { std::pair { "2026-12-20 10:00:00", "1220" }, std::pair { "2027-07-01 10:00:00", "0701" } }) {
        InformationRun run(qk::DeviceClass::Phone4, dateTime);
        std::string joke = qk::files::read(jokes + monthDay + ".txt").value_or("");
        ASSERT_NE(joke.find("|||"), std::string::npos) << monthDay;
        for (const auto& entry : std::filesystem::directory_iterator(jokes))
            run.stage.server.addFile(
                "humorous/" + entry.path().filename().string(), qk::files::read(entry.path().string()).value_or(""));
        run.stage.server.server().setFillsSampleDates(true);
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openFromMainScreen();
        ASSERT_TRUE(information);
        std::string title = joke.substr(0, joke.find("|||"));
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(information->cards().row("2").at(3).string(), "   " + title) << dateTime;
        EXPECT_EQ(run.asked("/humorous/" + std::string(dateTime).substr(0, 4) + monthDay + ".txt"), 1u);
        run.stage.harness->saveScreenshot(std::string("information-joke-") + monthDay);
    }
}

// Never online: the joke card shows the day's own joke, the one the content server would have
// given, from the application's own list; the joke page opens it whole.
TEST(InformationFlow, OfflineTheJokeCardShowsTheDaysOwnJoke)
{
    const std::string jokes = builtBundle() + "/../sample-content/humorous/";
    for (const auto& [dateTime, monthDay] :
        { std::pair { "2026-12-20 10:00:00", "1220" }, std::pair { "2027-03-05 10:00:00", "0305" } }) {
        InformationRun run(qk::DeviceClass::Phone4, dateTime);
        run.stage.server.server().stop();
        std::string joke = qk::files::read(jokes + monthDay + ".txt").value_or("");
        auto separator = joke.find("|||");
        ASSERT_NE(separator, std::string::npos) << monthDay;
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openFromMainScreen();
        ASSERT_TRUE(information);
        EXPECT_EQ(information->cards().row("2").at(3).string(), "   " + joke.substr(0, separator)) << dateTime;
        EXPECT_EQ(information->cards().YouMoarray().at(3).string(), joke.substr(separator + 3)) << dateTime;
    }
}

// The application's own joke of every day is the content server's joke of that day, so that the
// two cannot drift apart, and no day shows another day's joke.
TEST(InformationFlow, TheBuiltInJokesAreTheServersJokesOfEachDay)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { builtBundle(), "Asia/Shanghai" } };
    const std::string jokes = builtBundle() + "/../sample-content/humorous/";
    int compared = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= QKGlobal::getDayCountOfaMonth(month, 2024); ++day) {
            char name[32];
            std::snprintf(name, sizeof name, "%02d%02d.txt", month, day);
            std::string joke = qk::files::read(jokes + name).value_or("");
            auto keys = QKGlobal::GetXiaoHua(2024, month, day);
            ASSERT_EQ(keys.size(), 1u) << name;
            qk::Plist record = QKGlobal::GetJieRiDescaption().get(keys.front());
            ASSERT_EQ(record.size(), 4u) << name;
            EXPECT_EQ(record.at(0).string() + "|||" + record.at(3).string(), joke) << name;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 366);
}

// The first network has no ad: its slot takes no room, and every card after it is still in reach.
TEST(InformationFlow, AFailingFirstAdLeavesEveryCardAfterItInReach)
{
    InformationRun run(qk::DeviceClass::Phone4);
    qk::AdNetwork::setAnswer(std::nullopt);
    ASSERT_TRUE(run.stage.launch());
    auto* information = run.openFromMainScreen();
    ASSERT_TRUE(information);
    auto& cards = information->cards();
    auto& table = *information->tableview;
    EXPECT_TRUE(run.logged("<Native Ad error = no ad available>"));
    EXPECT_TRUE(cards.row("6").isNull());
    EXPECT_FALSE(cards.row("9").isNull());
    EXPECT_EQ(table.numberOfSections(), 11);

    bool afterTheAd = false;
    for (int s = 0; s < table.numberOfSections(); ++s) {
        std::string id = cards.cardIdAt(s);
        if (id == "6") {
            afterTheAd = true;
            EXPECT_EQ(information->heightForRowAtIndexPath(table, { s, 0 }), 0);
            EXPECT_EQ(information->heightForHeaderInSection(table, s), 0);
            continue;
        }
        if (!afterTheAd)
            continue;
        SCOPED_TRACE(id);
        table.scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
        run.stage.harness->advance(0.1);
        auto* cell = table.cellForRowAtIndexPath({ s, 0 });
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->name(), "card" + id);
        EXPECT_GT(cell->frame().height(), 0);
    }
    EXPECT_TRUE(afterTheAd);
    ASSERT_TRUE(run.tapInCard(*information, "3", "xianxing"));
    EXPECT_EQ(run.stage.opened.back().page, "QKSetXXXXViewController");
    run.back(*information);
    // Tapping where no ad was shown asks nothing of the network.
    information->linkAction();
    EXPECT_TRUE(run.adRequests(qk::AdNetwork::Request::Kind::Click).empty());
    table.scrollToRowAtIndexPath({ 4, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
    run.stage.harness->advance(0.1);
    run.stage.harness->saveScreenshot("information-" + screenSize() + "-no-first-ad");
}

// The taps of a person, as a headless script: from launch to 资讯, every card tapped (each page
// it opens left by its back button), both ads tapped, then a swipe to the right leaves.
TEST(InformationFlow, AHeadlessScriptTapsEveryCardAndLeavesWithASwipe)
{
    InformationRun run(qk::DeviceClass::Phone4);
    // Each tap that opens a page is followed by that page's back button (the in-app browser's is
    // "fanhuiButton", so a browser that did not open fails the script); the wheel scrolls the card
    // table 40 points a step.
    std::istringstream script("launch\n"
                              "advance 1\n"
                              "tap btntianqi\n"
                              "advance 2\n"
                              "dump\n"
                              "tap PressButtonLishijint\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "tap webViewHistoryToday\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "tap PressButtonXiaohua\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "wheel 160 300 10\n"
                              "advance 1\n"
                              "dump\n"
                              "tap filmButton1\n"
                              "advance 1\n"
                              "tap fanhuiButton\n"
                              "advance 1\n"
                              "tap moreButton\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "tap linkAction\n"
                              "advance 1\n"
                              "wheel 160 300 10\n"
                              "advance 1\n"
                              "dump\n"
                              "tap touchButton\n"
                              "advance 1\n"
                              "tap pressButtonXingZuo\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "wheel 160 300 8\n"
                              "advance 1\n"
                              "dump\n"
                              "tap freshOne\n"
                              "advance 1\n"
                              "tap hotAction3\n"
                              "advance 1\n"
                              "tap fanhuiButton\n"
                              "advance 1\n"
                              "tap hotNewsList\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "tap xianxing\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "tap setCityName\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "wheel 160 300 4\n"
                              "advance 1\n"
                              "dump\n"
                              "tap HaoDouButton1\n"
                              "advance 1\n"
                              "tap fanhuiButton\n"
                              "advance 1\n"
                              "tap moreButton\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "swipe 40 300 260 300\n"
                              "advance 1\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    // Every card kind and both ads were drawn on the way down.
    for (const char* row :
        { "historyPicture", "card1", "card2", "card3", "card4", "card5", "card6", "card7", "card8", "card9", "card10" })
        EXPECT_NE(out.str().find(std::string("\"") + row + "\""), std::string::npos) << row;
    EXPECT_NE(out.str().find("样例广告：一款记账应用"), std::string::npos);
    EXPECT_NE(out.str().find("样例推广：兰花展"), std::string::npos);

    std::vector<std::string> pages;
    for (const auto& opened : run.stage.opened)
        if (opened.page != "AWTableViewController") // the main screen's ad wall, made at its load
            pages.push_back(opened.page);
    EXPECT_EQ(pages,
        (std::vector<std::string> { "QKNewsFromHtmlViewController", "TodayOFHistoryViewController",
            "QKFestivalDescViewController", "MoviesViewController", "QKXingzuotanmiViewController",
            "HotNewsViewController", "QKSetXXXXViewController", "QKSetXXViewController", "HaoDouListViewController" }));
    using Asked = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(run.adRequests(qk::AdNetwork::Request::Kind::Click),
        (Asked { { QKHistoryViewController::kPlacementId, "http://127.0.0.1:1/ad6" },
            { QKHistoryViewController::kFeedPlacementId, "http://127.0.0.1:1/ad9" } }));
    EXPECT_FALSE(run.page());
    EXPECT_EQ(run.stage.app->navigation->topViewController(), run.stage.app->root.get());
}

// The day page offers 资讯 for today and the days before it: a day of the first weeks of the month.
TEST(InformationFlow, TheDayPageOpensItForItsDay)
{
    InformationRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    run.stage.app->window->paint();
    auto& grid = *run.stage.root().tdCalendarView;
    // The script's taps: a day of the month grid, then the day page's 资讯.
    qk::Point dayCell = grid.convertPointTo(grid.model().cell(10)->rect.center(), nullptr);
    std::istringstream script("tap " + std::to_string(dayCell.x) + " " + std::to_string(dayCell.y)
        + "\n"
          "advance 2\n"
          "tap btnxiaohua\n"
          "advance 2\n"
          "dump\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    auto* information = run.page();
    ASSERT_TRUE(information);
    auto* day = dynamic_cast<QKShowYJViewController*>(
        run.stage.app->navigation->viewControllers().at(run.stage.app->navigation->viewControllers().size() - 2).get());
    ASSERT_TRUE(day);
    EXPECT_NE(out.str().find("\"dateLabel\""), std::string::npos);
    EXPECT_NE(out.str().find(QKHistoryViewController::dateLine(day->currentDate)), std::string::npos);
    EXPECT_EQ(information->currentDate.year, day->currentDate.year);
    EXPECT_EQ(information->currentDate.month, day->currentDate.month);
    EXPECT_EQ(information->currentDate.day, day->currentDate.day);
    EXPECT_TRUE(information->rootcontroller.expired());
}

} // namespace
