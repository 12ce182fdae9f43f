// The day page reached the way a user reaches it: a tap on a day of the month grid, then swipes,
// the date picker and a festival row.
#include "DailyMemo.h"
#include "MainScreenStage.h"
#include "calendar/QKShowYJDateView.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace mainscreen;

namespace {

// The sample history list, found under QK_SOURCE_DIR or, when that is unset, under the working
// directory. A file that cannot be opened gives an empty string, not an error here.
std::string sampleHistoryFile()
{
    const char* root = std::getenv("QK_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/resources/sample-content/historys/Year/year.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Null when another kind of page is on top, so callers assert the result before using it.
QKShowYJViewController* dayPage(MainScreenStage& stage)
{
    return dynamic_cast<QKShowYJViewController*>(stage.app->navigation->topViewController());
}

// The page of the day a tap finds at the grid's middle column, 195 points down, as a user opens it.
QKShowYJViewController* openDayPageByTap(MainScreenStage& stage)
{
    auto& grid = *stage.root().tdCalendarView;
    // The point is given in the grid's own coordinates and converted to the window's, where taps
    // land.
    stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 105 + 90 }, nullptr));
    stage.harness->advance(1);
    return dayPage(stage);
}

// Year, month, day in this order, so that comparing two tuples with < compares the dates.
std::tuple<int, int, int> shown(QKShowYJViewController& page)
{
    return { page.currentDate.year, page.currentDate.month, page.currentDate.day };
}

// A busy day: the page scrolls to the end of its last memo and a margin, not on into white.
TEST(DayPageFlow, ABusyDayScrollsNoFurtherThanItsLastMemo)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device, .dateTime = "2020-05-23 10:00:00" });
        registerCalendarPages();
        // The memos start on 1 May, so the tapped day of May has them whichever day it is.
        for (int i = 0; i < 80; ++i)
            addDailyMemo("忙碌 " + std::to_string(i), qk::dateFrom(2020, 5, 1, 6, 0), 1589000000 + i);
        ASSERT_TRUE(stage.launch());
        stage.app->window->paint();
        auto* page = openDayPageByTap(stage);
        ASSERT_NE(page, nullptr);
        auto& list = *page->riziTableView;
        int rows = list.numberOfRowsInSection(0);
        ASSERT_GE(rows, 80);
        // The list lies inside the scrolling view: its top plus the last row's bottom edge gives
        // that row's end in the scrolled content.
        double lastRowEnd = list.frame().y() + list.rectForRowAtIndexPath({ 0, rows - 1 }).maxY();
        double end = page->transformView->contentSize().height;
        // Two bounds: the content must not end before the last memo, nor more than 100 points
        // after it.
        EXPECT_GE(end, lastRowEnd);
        EXPECT_LE(end - lastRowEnd, 100) << "white after the last memo";
        // The furthest offset is the content's height less the visible height; the screenshot then
        // shows the very end.
        page->transformView->setContentOffset({ 0, end - page->transformView->bounds().height() });
        stage.harness->advance(0.5);
        stage.harness->saveScreenshot(
            std::string("day-page-busy-end-") + (device == qk::DeviceClass::Phone4 ? "320" : "414"));
    }
}

TEST(DayPageFlow, FromAGridDayThroughSwipesThePickerAndAFestivalRow)
{
    struct Case {
        qk::DeviceClass device;
        const char* name;
    } cases[] = { { qk::DeviceClass::Phone4, "320x568" }, { qk::DeviceClass::Phone47, "375x667" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainScreenStage stage({ .device = c.device, .dateTime = "2020-05-23 10:00:00" });
        registerCalendarPages();
        // Added before the day page opens, so the list is there when the page asks for it.
        stage.server.addFile("historys/Year/year.txt", sampleHistoryFile());
        ASSERT_TRUE(stage.launch());
        std::string prefix = std::string("day-page-") + c.name + "-";

        stage.app->window->paint();
        auto* page = openDayPageByTap(stage);
        ASSERT_NE(page, nullptr);
        // Which day lies under the tap depends on the grid, so it is remembered, and the swipes
        // are judged against it.
        auto opened = shown(*page);
        EXPECT_EQ(std::get<1>(opened), 5);
        // The history row arrives from the content server and goes first.
        ASSERT_TRUE(stage.waitFor([&] { return !page->getHtmlHistoryObj()->isLoading(); }));
        stage.harness->advance(0.5);
        // front() on an empty array is undefined, so this has to stop the test first.
        ASSERT_FALSE(page->yiJiTableDataSourceArray.empty());
        EXPECT_TRUE(page->yiJiTableDataSourceArray.front().isHistory());
        stage.harness->saveScreenshot(prefix + "1-opened");

        qk::Rect screen = qk::Screen::main().bounds();
        stage.harness->swipe({ screen.width() - 40, 300 }, { 60, 300 });
        stage.harness->advance(1);
        auto [y1, m1, d1] = shown(*page);
        // addDays carries over a month's end: had the tap opened 31 May, 1 June would be expected.
        EXPECT_EQ(qk::CivilDate(y1, m1, d1), qk::addDays({ std::get<0>(opened), 5, std::get<2>(opened) }, 1));
        stage.harness->saveScreenshot(prefix + "2-next-day");

        stage.harness->swipe({ 100, 300 }, { screen.width() - 20, 300 });
        stage.harness->advance(1);
        // The swipe the other way must give back the whole date, not just the month.
        EXPECT_EQ(shown(*page), opened);
        stage.harness->saveScreenshot(prefix + "3-previous-day");

        // A tap on the day number opens the picker; the chosen day is shown with its own week.
        auto* header = page->qkShowYJDateView.get();
        stage.harness->tap(header->convertPointTo({ 50, 60 }, nullptr));
        stage.harness->advance(0.5);
        ASSERT_TRUE(page->selectdatePickerview);
        ASSERT_FALSE(page->selectdatePickerview->isHidden());
        // A date months away from May, so a week number left over from the day before the pick
        // would show.
        page->selectdatePickerview->setDate(qk::dateFrom({ 2020, 10, 1 }));
        stage.harness->saveScreenshot(prefix + "4-picker");
        ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
        stage.harness->advance(1);
        EXPECT_EQ(shown(*page), std::make_tuple(2020, 10, 1));
        EXPECT_TRUE(page->selectdatePickerview->isHidden());
        // Counted in weeks from Monday 30 December 2019, 1 October 2020 falls in the fortieth.
        EXPECT_EQ(page->jujin->text(), "第40周");
        stage.harness->saveScreenshot(prefix + "5-picked-2020-10-01");

        // The first festival row opens the festival's page; back on the day page afterwards.
        std::size_t festivalRow = 0;
        // History and other rows can come before the first festival. The size is tested before the
        // index is used, and with no festival at all the loop ends at the size, which the
        // assertion below catches.
        while (festivalRow < page->yiJiTableDataSourceArray.size()
            && !page->yiJiTableDataSourceArray[festivalRow].isFestival())
            ++festivalRow;
        ASSERT_LT(festivalRow, page->yiJiTableDataSourceArray.size());
        // Emptied so that the count of one below speaks of this tap alone.
        stage.opened.clear();
        qk::Rect row = page->riziTableView->rectForRowAtIndexPath({ 0, int(festivalRow) });
        // A point 60 across and 22 down inside the row, converted from the table's coordinates to
        // the window's.
        stage.harness->tap(page->riziTableView->convertPointTo(row.origin + qk::Point { 60, 22 }, nullptr));
        stage.harness->advance(1);
        ASSERT_EQ(stage.opened.size(), 1u);
        EXPECT_TRUE(stage.opened[0].page == "QKFestivalDescViewController"
            || stage.opened[0].page == "QKNewsFromHtmlViewController");
        stage.harness->saveScreenshot(prefix + "6-festival");
        stage.app->navigation->popViewController(qk::Animated::Yes);
        stage.harness->advance(1);
        // The same controller as before, not a new page of the same kind.
        EXPECT_EQ(dayPage(stage), page);
        stage.harness->saveScreenshot(prefix + "7-back");
    }
}

// In the traditional script the day's saying is the traditional list's as it stands: converted
// once more, its reviewed words changed (26 April: 鄰里, the neighbours, became 鄰裏).
TEST(DayPageFlow, TheSayingOfTheDayKeepsItsTraditionalWords)
{
    MainScreenStage stage({ .dateTime = "2020-04-26 10:00:00",
        .before = [] { QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1)); } });
    registerCalendarPages();
    ASSERT_TRUE(stage.launch());
    stage.app->window->paint();
    auto* page = openDayPageByTap(stage);
    ASSERT_NE(page, nullptr);
    // The tapped day is not fixed, so the page is walked one day at a time towards 26 April from
    // either side. The limit of 40 moves ends the loop even if a move does nothing.
    for (int moves = 0; moves < 40 && shown(*page) != std::tuple { 2020, 4, 26 }; ++moves) {
        if (shown(*page) < std::tuple { 2020, 4, 26 })
            page->MoveNextDay();
        else
            page->MovePreDay();
        stage.harness->advance(1);
    }
    // Also fails when the moves ran out before the date was reached.
    ASSERT_EQ(shown(*page), (std::tuple { 2020, 4, 26 }));
    EXPECT_EQ(page->dailyWordsLabel->shownRuns().shown(), "和得鄰里好，猶如拾片寶。");
    stage.harness->saveScreenshot("day-page-saying-traditional");
}

TEST(DayPageFlow, SlidInByTheGridItOpensPagesOnTheMainScreensStackAndLeavesByItsBackButton)
{
    MainScreenStage stage;
    registerCalendarPages();
    ASSERT_TRUE(stage.launch());
    stage.root().slideInDayPage({ 2020, 5, 23 });
    stage.harness->advance(1);
    // Slid in this way, the page's view sits inside the main screen's and not on the navigation
    // stack, so the controller is reached through the view and dayPage() would not find it.
    auto* shownView = stage.rootView().viewNamed("QKShowYJViewController");
    ASSERT_NE(shownView, nullptr);
    auto* page = dynamic_cast<QKShowYJViewController*>(shownView->viewController());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->bFirstYJ);
    stage.opened.clear();
    page->SingleTap();
    stage.harness->advance(1);
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0].page, "YJAlgorithmViewController");
    // The page opened from here goes onto the main screen's own stack, although the day page
    // itself is not on it.
    EXPECT_EQ(stage.app->navigation->topViewController(), stage.opened[0].controller.get());
    stage.app->navigation->popViewController(qk::Animated::No);
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap("PressButtonReturn"));
    stage.harness->advance(1);
    // Leaving takes the view out of the main screen's tree; hiding it would not pass.
    EXPECT_EQ(stage.rootView().viewNamed("QKShowYJViewController"), nullptr);
}

} // namespace

TEST(DayPageFlow, AHistoryRowWhosePageTheServerLacksSaysSoInsteadOfOpeningAnEmptyPage)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone47, .dateTime = "2020-05-23 10:00:00" });
    registerCalendarPages();
    registerStandIn<QKNewsFromHtmlViewControllerArguments>(
        "QKNewsFromHtmlViewController", [&stage](const Opened& page) { stage.opened.push_back(page); });
    stage.server.addFile("historys/Year/year.txt", sampleHistoryFile());
    ASSERT_TRUE(stage.launch());
    stage.app->window->paint();
    auto& grid = *stage.root().tdCalendarView;
    // The cell is tapped at its own centre; the sample0523 name below confirms that it is 23 May.
    stage.harness->tap(grid.convertPointTo(grid.model().cell(23)->rect.center(), nullptr));
    stage.harness->advance(1);
    auto* page = dayPage(stage);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(stage.waitFor([&] { return !page->getHtmlHistoryObj()->isLoading(); }));
    stage.harness->advance(0.5);
    ASSERT_FALSE(page->yiJiTableDataSourceArray.empty());
    ASSERT_TRUE(page->yiJiTableDataSourceArray.front().isHistory());
    // Text 4 of a history row is the name of its page, used below to build the path on the server.
    const std::string name = page->yiJiTableDataSourceArray.front().text(4);
    EXPECT_EQ(name, "sample0523");

    // Looks up the first row's place at each call and empties the record first, so both taps are
    // judged separately.
    auto tapHistoryRow = [&] {
        stage.opened.clear();
        qk::Rect row = page->riziTableView->rectForRowAtIndexPath({ 0, 0 });
        stage.harness->tap(page->riziTableView->convertPointTo(row.origin + qk::Point { 60, 22 }, nullptr));
        stage.harness->advance(0.5);
    };
    // The server has no page for 23 May: the tap opens nothing and says so.
    tapHistoryRow();
    EXPECT_TRUE(stage.opened.empty());
    EXPECT_TRUE(stage.harness->find("historyPageUnavailable"));
    EXPECT_EQ(dayPage(stage), page);
    stage.harness->saveScreenshot("day-page-history-unavailable-375x667");
    // The notice goes away by itself: nothing is tapped in these three seconds.
    stage.harness->advance(3);
    EXPECT_FALSE(stage.harness->find("historyPageUnavailable"));

    // Once the page is there, the same tap opens it.
    stage.server.addFile("historys/0523/" + name, "<html><body>0523</body></html>");
    // The earlier failure must not be remembered: the page is asked for again and now found.
    tapHistoryRow();
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0].page, "QKNewsFromHtmlViewController");
    const auto& arguments = stage.opened[0].as<QKNewsFromHtmlViewControllerArguments>();
    EXPECT_EQ(arguments.pageName, name);
    // Month and day without the year, the same 0523 as in the server's path.
    EXPECT_EQ(arguments.dateString, "0523");
    EXPECT_EQ(arguments.classFlag, 1);
}
