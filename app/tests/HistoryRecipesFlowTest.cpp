// The today-in-history list, its partner web page, the recipe list and the favourites, reached
// from the main screen's 资讯 through the information page's history and recipe cards, over a
// local content server: the week strip following the list, the rows' pages, the hearts, a second
// visit and a visit with the server down.
#include "InformationSteps.h"
#include "MainScreenStage.h"
#include "festivals/QKNewsFromHtmlViewController.h"
#include "info/HaoDouList.h"
#include "info/HaoDouListViewController.h"
#include "info/HaoDouShouCang.h"
#include "info/HaoDouShouCangListViewController.h"
#include "info/QKHistoryViewController.h"
#include "info/TabTable.h"
#include "info/TodayOFHistoryViewController.h"
#include "info/WebBrowserViewController.h"
#include "info/WebHistoryViewController.h"
#include "pages/Subsystems.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

// History entries around 28 February 2025, a common year, with an entry of 29 February.
std::string historyFile(const std::vector<std::pair<std::string, int>>& days)
{
    std::string json = "[";
    int id = 1;
    for (const auto& [day, count] : days) {
        for (int k = 0; k < count; ++k, ++id) {
            json += std::string(id > 1 ? "," : "") + R"({"ID":)" + std::to_string(id) + R"(,"dataTime":")" + day
                + R"(","title":"样例条目 )" + day + "-" + std::to_string(k) + R"(","content":"（样例）这一天的第)"
                + std::to_string(k + 1) + R"(条，不是史实。","URL":"sample)" + day + R"(","ImageTitle":")"
                + (day == "0228" ? "picture.jpg" : "") + R"(",)" + R"("importantSign":)"
                + std::to_string(k == count - 1 ? 9 : k) + "}";
        }
    }
    return json + "]";
}

const std::vector<std::pair<std::string, int>> kDays = { { "0222", 2 }, { "0226", 1 }, { "0228", 3 }, { "0229", 1 },
    { "0301", 2 }, { "0302", 1 }, { "0305", 3 }, { "0308", 2 }, { "0310", 2 } };

std::string recipe(const std::string& title, const std::string& url, const std::string& cover = "")
{
    return R"({"Title":")" + title + R"(","Url":")" + url + R"(","Ingt":"样例食材、盐","Cover":")" + cover + R"("})";
}

struct DayListRun {
    explicit DayListRun(qk::DeviceClass device, std::string history = historyFile(kDays))
        : stage({ .device = device, .dateTime = "2025-02-28 10:00:00", .before = [] { storeRecipes(); } })
    {
        registerInfoPages();
        registerFestivalPages();
        stage.server.addFile("historys/Year/year.txt", history);
        stage.server.addFile("outside/partners/app/recipe/act/calendar.php",
            "[" + recipe("样例今日菜一", "http://127.0.0.1:1/t1", stage.server.url("/covers/fanqie.png")) + ","
                + recipe("样例今日菜二", "http://127.0.0.1:1/t2", stage.server.url("/covers/tudou.png")) + ","
                + recipe("样例今日菜三", "http://127.0.0.1:1/t3") + ","
                + recipe("样例今日菜四", "http://127.0.0.1:1/t4") + "]");
        stage.server.addFile("outside/partners/history/today.html",
            "<html><body><h2>历史上的今天（样例）</h2><p>样例网页</p></body></html>");
        auto bytes = [](const std::string& path) { return qk::files::read(path).value_or(""); };
        const std::string covers = builtBundle() + "/../sample-content/outside/partners/app/recipe/";
        stage.server.addFile("covers/fanqie.png", bytes(covers + "fanqie.png"));
        stage.server.addFile("covers/tudou.png", bytes(covers + "tudou.png"));
        stage.server.addFile("historys/0228/picture.jpg", bytes(builtBundle() + "/优雅兰花@2x.jpg"));
        stage.server.server().record(500);
        qk::ServiceURLs::setBase(qk::Service::Partners, stage.server.url("/outside/partners"));
    }
    ~DayListRun() { qk::ServiceURLs::reset(); }

    // Recipe lists of earlier days, one of them with a record that can be neither shown nor opened.
    static void storeRecipes()
    {
        TabTable::selectTabForArray();
        TabTable::checkHaoDouIsExsiteInTabTable();
        QKGlobal::SaveTovazodezadDataBase("update TabTable set Selected=1,TabOrder=8 where ID=10");
        auto store = qk::plistFromJson(*qk::parseJson(R"({"20250220":[)" + recipe("样例甲", "http://127.0.0.1:1/a")
            + "," + recipe("样例乙", "http://127.0.0.1:1/b") + R"(],"20250225":[)"
            + recipe("样例丙", "http://127.0.0.1:1/c") + R"(,{"Title":"没有地址"}],"20250227":[)"
            + recipe("样例丁", "http://127.0.0.1:1/d") + "]}"));
        store.writeFile(HaoDouList::path(), qk::Plist::Atomically::Yes);
    }

    template <typename Page> Page* top() { return dynamic_cast<Page*>(stage.app->navigation->topViewController()); }
    void settle() { mainscreen::settleNetwork(stage); }
    QKHistoryViewController* information()
    {
        if (auto* page = top<QKHistoryViewController>())
            return page;
        if (!stage.harness->tap("btntianqi"))
            return nullptr;
        settle();
        return top<QKHistoryViewController>();
    }
    // Taps the control of that name in the card's row, as the information page shows it.
    bool tapInCard(const std::string& id, const std::string& control)
    {
        auto* page = information();
        if (!page)
            return false;
        for (int s = 0; s < page->cards().numberOfSections(); ++s) {
            if (page->cards().cardIdAt(s) != id)
                continue;
            page->tableview->scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
            stage.harness->advance(0.1);
            auto* cell = page->tableview->cellForRowAtIndexPath({ s, 0 });
            auto* view = cell ? cell->viewNamed(control) : nullptr;
            if (!view)
                continue;
            stage.harness->tap(view->convertPointTo(view->bounds().center(), nullptr));
            settle();
            return true;
        }
        return false;
    }
    // Without an entry for today the history card has no button: its opener, the information
    // page's action, opens the list all the same.
    TodayOFHistoryViewController* historyListFromItsOpener()
    {
        auto* page = information();
        if (!page)
            return nullptr;
        page->webViewHistoryToday();
        stage.harness->advance(2);
        return top<TodayOFHistoryViewController>();
    }
    void tapView(qk::View& view)
    {
        stage.harness->tap(view.convertPointTo(view.bounds().center(), nullptr));
        stage.harness->advance(1);
    }
    // A slow drag of the list by `distance` points (positive: towards later days).
    void dragList(DayListPager& page, double distance)
    {
        auto frame = page.historyTableView->convertRectTo(page.historyTableView->bounds(), nullptr);
        double x = frame.x() + 40;
        double from = distance > 0 ? frame.maxY() - 20 : frame.y() + 20;
        stage.harness->swipe({ x, from }, { x, from - distance }, 1.5);
        stage.harness->advance(2);
    }
    void pageStrip(DayListPager& page, int direction)
    {
        auto frame = page.topScrollView->convertRectTo(page.topScrollView->bounds(), nullptr);
        double y = frame.center().y;
        double from = direction > 0 ? frame.maxX() - 20 : frame.x() + 20;
        stage.harness->swipe({ from, y }, { from - direction * (frame.width() - 60), y }, 0.3);
        stage.harness->advance(2);
    }
    // A tap on a day of the strip's shown week: column 1 (Sunday) to 7 (Saturday).
    void tapStripDay(DayListPager& page, int column)
    {
        auto frame = page.topScrollView->convertRectTo(page.topScrollView->bounds(), nullptr);
        stage.harness->tap({ frame.x() + (column - 0.5) * frame.width() / 7, frame.center().y });
        stage.harness->advance(2);
    }
    // The section whose rows head the list now.
    static int topSection(DayListPager& page)
    {
        auto& table = *page.historyTableView;
        double top = table.contentOffset().y + 30;
        for (int s = 0; s < table.numberOfSections(); ++s) {
            qk::Rect header = table.rectForHeaderInSection(s);
            int rows = table.numberOfRowsInSection(s);
            double end = rows ? table.rectForRowAtIndexPath({ s, rows - 1 }).maxY() : header.maxY();
            if (end > top)
                return s;
        }
        return -1;
    }
    void back()
    {
        stage.app->navigation->popViewController(qk::Animated::No);
        stage.harness->advance(1);
    }

    MainScreenStage stage;
};

std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

using qk::CivilDate;

TEST(HistoryRecipesFlow, TheHistoryListFollowsTheListAcrossWeeksAndOpensItsPages)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        DayListRun run(device);
        ASSERT_TRUE(run.stage.launch());
        for (int visit = 0; visit < 2; ++visit) {
            ASSERT_TRUE(run.tapInCard("1", "webViewHistoryToday"));
            auto* page = run.top<TodayOFHistoryViewController>();
            ASSERT_TRUE(page);
            run.stage.harness->advance(1);
            const auto& list = page->list();
            ASSERT_EQ(list.numberOfSections(), int(kDays.size()));
            // Opened on 28 February: 0228 heads the list, the circle on Friday, the week of today.
            EXPECT_EQ(list.dayOfSection(DayListRun::topSection(*page)), "0228");
            EXPECT_EQ(page->circleColumn(), 6);
            EXPECT_EQ(page->weeksDateArray()[0], (CivilDate { 2025, 2, 23 }));
            EXPECT_EQ(page->titleLabel->text(), "2025年2月");
            // The day's weightiest entry first.
            EXPECT_EQ((*list.entry(2, 0))[2], "样例条目 0228-2");
            if (visit == 0) {
                run.settle();
                // The day's weightiest entry shows its picture.
                auto* picture = dynamic_cast<qk::ImageView*>(
                    page->historyTableView->cellForRowAtIndexPath({ 2, 0 })->viewNamed("HistoryImageView"));
                ASSERT_TRUE(picture);
                EXPECT_TRUE(picture->image());
                run.stage.harness->saveScreenshot("history-list-" + sizeName());
            }

            // Towards later days: 29 February shows on a leap year's strip, then past Saturday the
            // strip turns forward.
            bool leapWeek = false, turnedForward = false;
            for (int k = 0; k < 30 && !turnedForward; ++k) {
                run.dragList(*page, 50);
                leapWeek |= page->weeksDateArray()[4] == CivilDate { 2024, 2, 29 } && page->circleColumn() == 5;
                turnedForward = page->weeksDateArray()[0] == CivilDate { 2025, 3, 2 };
            }
            EXPECT_TRUE(leapWeek);
            ASSERT_TRUE(turnedForward);
            EXPECT_EQ(page->titleLabel->text(), "2025年3月");
            // Back towards earlier days: past Sunday it turns back.
            bool turnedBack = false;
            for (int k = 0; k < 30 && !turnedBack; ++k) {
                run.dragList(*page, -50);
                turnedBack = page->weeksDateArray()[0] == CivilDate { 2025, 2, 23 };
            }
            EXPECT_TRUE(turnedBack);

            // A day of the strip without entries scrolls to the next day that has some.
            run.tapStripDay(*page, 1);
            EXPECT_EQ(list.dayOfSection(DayListRun::topSection(*page)), "0226");
            // On the way there the list's headers move the circle on to the day it shows.
            EXPECT_EQ(page->circleColumn(), 4);
            EXPECT_EQ(page->touchAtDate, (CivilDate { 2025, 2, 23 }));

            // A row opens the entry's page on the content server.
            auto rows = page->historyTableView->indexPathsForVisibleRows();
            ASSERT_GE(rows.size(), 2u);
            int shown = rows[1].section;
            auto* cell = page->historyTableView->cellForRowAtIndexPath(rows[1]);
            ASSERT_TRUE(cell);
            run.tapView(*cell->viewNamed("touchHistoryBtn"));
            EXPECT_TRUE(run.top<QKNewsFromHtmlViewController>());
            run.back();

            // The header's button opens the partner's page of that day.
            auto* header = page->historyTableView->headerViewForSection(shown);
            ASSERT_TRUE(header);
            run.tapView(*header->viewNamed("webViewHistoryToday"));
            auto* web = run.top<WebHistoryViewController>();
            ASSERT_TRUE(web);
            run.settle();
            EXPECT_EQ(web->historyWebView->url(),
                run.stage.server.url("/outside/partners/history/today.html?date=" + list.dayOfSection(shown)));
            EXPECT_NE(web->historyWebView->text().find("历史上的今天（样例）"), std::string::npos);
            EXPECT_TRUE(web->webIndicator->isHidden());
            if (visit == 0)
                run.stage.harness->saveScreenshot("history-web-" + sizeName());
            ASSERT_TRUE(run.stage.harness->tap("backButton"));
            run.stage.harness->advance(1);
            EXPECT_EQ(run.top<TodayOFHistoryViewController>(), page);
            ASSERT_TRUE(run.stage.harness->tap("pressButton"));
            run.stage.harness->advance(1);
        }
    }
}

TEST(HistoryRecipesFlow, TheHistoryListOfPastDaysOnlyOrOfNothingStaysPut)
{
    // Only days before today: the list shows its last day.
    {
        DayListRun run(qk::DeviceClass::Phone4, historyFile({ { "0101", 3 }, { "0102", 2 }, { "0103", 4 } }));
        ASSERT_TRUE(run.stage.launch());
        auto* page = run.historyListFromItsOpener();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->list().dayOfSection(DayListRun::topSection(*page)), "0103");
        EXPECT_EQ(page->circleColumn(), 6);
    }
    // The content server down before the first download: no table, no day, nothing moves.
    {
        DayListRun run(qk::DeviceClass::Phone4);
        run.stage.server.server().stop();
        ASSERT_TRUE(run.stage.launch());
        auto* page = run.historyListFromItsOpener();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->list().numberOfSections(), 0);
        EXPECT_EQ(page->historyTableView->contentOffset().y, 0);
        run.dragList(*page, 100);
        run.pageStrip(*page, 1);
        EXPECT_EQ(page->weeksDateArray()[0], (CivilDate { 2025, 3, 2 }));
        run.stage.harness->saveScreenshot("history-list-empty");
        // The partner's page that does not come leaves the indicator in sight; a reload tries again.
        page->webViewHistoryToday("0228");
        run.settle();
        auto* web = run.top<WebHistoryViewController>();
        ASSERT_TRUE(web);
        EXPECT_FALSE(web->webIndicator->isHidden());
        EXPECT_FALSE(web->webIndicator->isAnimating());
        auto failures = [&] {
            int count = 0;
            for (const auto& line : run.stage.m_sandbox.logLines())
                count += line.find("today.html?date=0228: connection failed") != std::string::npos;
            return count;
        };
        EXPECT_EQ(failures(), 1);
        ASSERT_TRUE(run.stage.harness->tap("refreshButton"));
        run.settle();
        EXPECT_EQ(failures(), 2);
        EXPECT_FALSE(web->webIndicator->isHidden());
        EXPECT_FALSE(web->webIndicator->isAnimating());
        run.stage.harness->saveScreenshot("history-web-server-down");
    }
}

TEST(HistoryRecipesFlow, RecipesAreListedByDayAndKeptAsFavourites)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        DayListRun run(device);
        ASSERT_TRUE(run.stage.launch());
        ASSERT_TRUE(run.tapInCard("10", "moreButton"));
        auto* page = run.top<HaoDouListViewController>();
        ASSERT_TRUE(page);
        run.stage.harness->advance(1);
        EXPECT_EQ(
            page->haoDouAllKeysArray(), (std::vector<std::string> { "20250220", "20250225", "20250227", "20250228" }));
        EXPECT_EQ(page->historyTableView->numberOfRowsInSection(1), 1); // the record without an address is left out
        EXPECT_EQ(DayListRun::topSection(*page), 3);
        EXPECT_EQ(page->circleColumn(), 6);

        // The strip pages back over stored days only: the week ending before 20 February turns back.
        run.pageStrip(*page, -1);
        EXPECT_EQ(page->weeksDateArray()[0], (CivilDate { 2025, 2, 16 }));
        run.pageStrip(*page, -1);
        EXPECT_EQ(page->weeksDateArray()[0], (CivilDate { 2025, 2, 16 }));
        EXPECT_EQ(page->cycleDateMutArray().shown(), (CivilDate { 2025, 2, 21 }));
        run.pageStrip(*page, 1);
        run.pageStrip(*page, 1);
        EXPECT_EQ(page->weeksDateArray()[0], (CivilDate { 2025, 2, 23 })); // no week after the last day

        // A day without recipes moves nothing; a day with recipes brings its list up.
        double offset = page->historyTableView->contentOffset().y;
        double circle = page->cicleImageView->frame().x();
        run.tapStripDay(*page, 4);
        EXPECT_EQ(page->historyTableView->contentOffset().y, offset);
        EXPECT_EQ(page->cicleImageView->frame().x(), circle);
        EXPECT_FALSE(page->cicleImageView->isHidden());
        run.tapStripDay(*page, 3);
        EXPECT_EQ(page->haoDouAllKeysArray()[std::size_t(DayListRun::topSection(*page))], "20250225");
        EXPECT_EQ(page->circleColumn(), 3);
        run.tapStripDay(*page, 6);
        EXPECT_EQ(DayListRun::topSection(*page), 3);

        // A heart keeps today's first recipe.
        auto* cell = page->historyTableView->cellForRowAtIndexPath({ 3, 0 });
        ASSERT_TRUE(cell);
        auto* heart = dynamic_cast<qk::Button*>(cell->viewNamed("shouCangBtn"));
        ASSERT_TRUE(heart);
        EXPECT_EQ(heart->tag(), 100);
        run.tapView(*heart);
        EXPECT_EQ(heart->tag(), 101);
        EXPECT_TRUE(HaoDouShouCang::favouriteUrls().contains("http://127.0.0.1:1/t1"));
        run.settle();
        run.stage.harness->saveScreenshot("recipe-list-" + sizeName());

        // A row opens the recipe in the browser, as a recipe.
        run.tapView(*cell->viewNamed("titleLabel"));
        auto* browser = run.top<WebBrowserViewController>();
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->urlString(), "http://127.0.0.1:1/t1");
        EXPECT_EQ(browser->turnFlag(), 0);
        run.back();
        ASSERT_EQ(run.top<HaoDouListViewController>(), page);

        // The favourites: the day's only favourite taken out takes the day's key with it.
        ASSERT_TRUE(run.stage.harness->tap("openShouCangViewController"));
        run.stage.harness->advance(1);
        auto* favourites = run.top<HaoDouShouCangListViewController>();
        ASSERT_TRUE(favourites);
        ASSERT_EQ(favourites->HaoDouTableView->numberOfSections(), 1);
        run.settle();
        run.stage.harness->saveScreenshot("recipe-favourites-" + sizeName());
        auto* row = favourites->HaoDouTableView->cellForRowAtIndexPath({ 0, 0 });
        ASSERT_TRUE(row);
        run.tapView(*row->viewNamed("titleLabel"));
        browser = run.top<WebBrowserViewController>();
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->urlString(), "http://127.0.0.1:1/t1");
        run.back();
        ASSERT_EQ(run.top<HaoDouShouCangListViewController>(), favourites);
        run.tapView(*row->viewNamed("shouCangBtn"));
        EXPECT_EQ(favourites->HaoDouTableView->numberOfSections(), 0);
        EXPECT_FALSE(HaoDouShouCang::load().contains("20250228"));
        ASSERT_TRUE(run.stage.harness->tap("pressButton"));
        run.stage.harness->advance(1);
        ASSERT_EQ(run.top<HaoDouListViewController>(), page);
        cell = page->historyTableView->cellForRowAtIndexPath({ 3, 0 });
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->viewNamed("shouCangBtn")->tag(), 100);
    }
}

} // namespace

namespace {

// The same taps as a headless script from launch: the history list across a week edge, a day of
// the strip, a row, the header's web page; then the recipe list, a heart and the favourites.
TEST(HistoryRecipesFlow, AHeadlessScriptReachesBothListsFromLaunch)
{
    DayListRun run(qk::DeviceClass::Phone4);
    std::istringstream script("launch\n"
                              "advance 1\n"
                              "tap btntianqi\n"
                              "advance 3\n"
                              "tap webViewHistoryToday\n"
                              "advance 2\n"
                              "swipe 200 500 200 300 1.5\n"
                              "advance 2\n"
                              "swipe 200 500 200 300 1.5\n"
                              "advance 2\n"
                              "swipe 200 500 200 300 1.5\n"
                              "advance 2\n"
                              "tap 23 85\n"
                              "advance 2\n"
                              "dump\n"
                              "tap touchHistoryBtn\n"
                              "advance 2\n"
                              "dump\n"
                              "tap pressBack\n"
                              "advance 1\n"
                              "tap webViewHistoryToday\n"
                              "advance 2\n"
                              "dump\n"
                              "tap backButton\n"
                              "advance 1\n"
                              "tap pressButton\n"
                              "advance 1\n"
                              "swipe 160 500 160 100 1\n"
                              "advance 2\n"
                              "swipe 160 500 160 100 1\n"
                              "advance 2\n"
                              "tap moreButton\n"
                              "advance 2\n"
                              "tap 290 262\n"
                              "advance 1\n"
                              "tap openShouCangViewController\n"
                              "advance 1\n"
                              "dump\n"
                              "tap pressButton\n"
                              "advance 1\n"
                              "dump\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    std::string dumps = out.str();
    for (const char* shown : { "View \"TodayOFHistoryViewController\"", "View \"QKNewsFromHtmlView\"",
             "/outside/partners/history/today.html?date=", "View \"HaoDouListViewController\"",
             "View \"HaoDouShouCangListViewController\"", "text=\"样例今日菜一\"" })
        EXPECT_NE(dumps.find(shown), std::string::npos) << shown;
    // Back from the favourites, the kept recipe's heart is red.
    EXPECT_NE(dumps.rfind("shouCangBtn\" tag=101"), std::string::npos);
}

} // namespace
