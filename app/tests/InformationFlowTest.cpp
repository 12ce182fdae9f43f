// The information page reached from the main screen's 资讯 and from the day page's 资讯, over a
// local content server: its cards, the pages they open, a second visit and a visit with the server
// down.
#include "InformationCardTaps.h"
#include "MainScreenStage.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "info/QKHistoryViewController.h"
#include "info/TabTable.h"
#include "info/WebBrowserViewController.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/QKSetXXViewControllerArguments.h"
#include "pages/arguments/QKSetXXXXViewControllerArguments.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

std::string historyFile()
{
    return R"([{"ID":1,"dataTime":"0611","title":"样例条目：今天的第一条","content":"样例","URL":"sample0611",)"
           R"("ImageTitle":"picture.jpg","importantSign":1},)"
           R"({"ID":2,"dataTime":"0611","title":"样例条目：次要","content":"样例","URL":"other","ImageTitle":"","importantSign":0}])";
}

struct InformationRun {
    explicit InformationRun(qk::DeviceClass device)
        : stage({ .device = device, .dateTime = "2024-06-11 10:00:00", .before = [] { followAllCards(); } })
    {
        registerInfoPages();
        registerCalendarPages();
        registerWeatherPages(); // the restriction data
        auto record = [this](const Opened& page) { stage.opened.push_back(page); };
        registerStandIn<QKNewsFromHtmlViewControllerArguments>("QKNewsFromHtmlViewController", record);
        registerStandIn<QKSetXXXXViewControllerArguments>("QKSetXXXXViewController", record);
        registerStandIn<QKXingzuotanmiViewControllerArguments>("QKXingzuotanmiViewController", record);
        registerStandIn<QKSetXXViewControllerArguments>("QKSetXXViewController", record);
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
        qk::Plist movies = qk::Plist::dictionary();
        qk::Plist data = qk::Plist::dictionary();
        qk::Plist list = qk::Plist::array();
        for (int i = 1; i <= 3; ++i) {
            qk::Plist movie = qk::Plist::dictionary();
            movie.set("title", "样例电影" + std::to_string(i));
            movie.set("pic", qk::ServiceURLs::url(qk::Service::Content, "posters/" + std::to_string(i) + ".jpg"));
            movie.set("mid", std::to_string(100 + i));
            list.append(movie);
        }
        data.set("movie", list);
        movies.set("data", data);
        movies.set("oldDate", "11");
        movies.writeFile(qk::files::join(qk::Sandbox::documents(), "MovieList.plist"), qk::Plist::Atomically::Yes);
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
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            stage.waitFor([] { return qk::HTTPClient::shared().requestsInFlight() == 0; });
            stage.harness->advance(1);
        }
    }
    QKHistoryViewController* openFromMainScreen()
    {
        if (!tap("btntianqi"))
            return nullptr;
        settle();
        return page();
    }
    bool tapInCard(QKHistoryViewController& information, const std::string& id, const std::string& control)
    {
        return informationpage::tapInCard(*stage.harness, information, id, control);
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
        EXPECT_TRUE(run.logged("NewsClass is not built yet"));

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
        EXPECT_TRUE(run.logged("TodayOFHistoryViewController is not built yet"));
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
        EXPECT_FALSE(run.page()); // the movie page (MoviesFlowTest) is on top
        run.back(*information);
        ASSERT_TRUE(run.tapInCard(*information, "10", "moreButton"));
        EXPECT_TRUE(run.logged("HaoDouListViewController is not built yet"));
        ASSERT_TRUE(run.tapInCard(*information, "8", "hotNewsList"));
        EXPECT_TRUE(run.logged("HotNewsViewController is not built yet"));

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

// The day page offers 资讯 for today and the days before it: a day of the first weeks of the month.
TEST(InformationFlow, TheDayPageOpensItForItsDay)
{
    InformationRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    run.stage.app->window->paint();
    auto& grid = *run.stage.root().tdCalendarView;
    run.stage.harness->tap(grid.convertPointTo(grid.model().cell(10)->rect.center(), nullptr));
    run.stage.harness->advance(1);
    auto* day = dynamic_cast<QKShowYJViewController*>(run.stage.app->navigation->topViewController());
    ASSERT_TRUE(day);
    run.stage.harness->advance(1);
    ASSERT_TRUE(run.tap("btnxiaohua"));
    run.settle();
    auto* information = run.page();
    ASSERT_TRUE(information);
    EXPECT_EQ(information->currentDate.year, day->currentDate.year);
    EXPECT_EQ(information->currentDate.month, day->currentDate.month);
    EXPECT_EQ(information->currentDate.day, day->currentDate.day);
    EXPECT_TRUE(information->rootcontroller.expired());
}

} // namespace
