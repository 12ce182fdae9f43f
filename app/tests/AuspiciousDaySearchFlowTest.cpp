// The auspicious-day search over the real main screen: the activity list opened as the almanac
// page opens it, an item tapped, and the month grid marking the days found.
#include "MainScreenStage.h"
#include "almanac/YJAlgorithmViewController.h"
#include "calendar/QKSelectDateDetailViewController.h"
#include "calendar/QKSelectDateViewController.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "pages/Subsystems.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <fstream>

using mainscreen::MainScreenStage;

namespace {

struct SearchRun {
    // Launches on `dateTime` and opens the search as a user does: a day of the grid, the day's
    // activity panel, then the almanac page's 择吉.
    explicit SearchRun(qk::DeviceClass device, std::string dateTime = "2016-02-12 10:00:00", int day = 12)
        : stage(MainScreenStage::Options { device, std::move(dateTime) })
    {
        registerCalendarPages();
        registerAlmanacPages();
        EXPECT_TRUE(stage.launch());
        openSearch(day);
    }
    void openSearch(int day)
    {
        stage.app->window->paint();
        auto& grid = *stage.root().tdCalendarView;
        const MonthGrid::CellDecision* cell = grid.model().cell(day);
        EXPECT_TRUE(cell);
        if (!cell)
            return;
        stage.harness->tap(grid.convertPointTo(cell->rect.center(), nullptr));
        stage.harness->advance(1);
        dayPage = dynamic_cast<QKShowYJViewController*>(top());
        EXPECT_TRUE(dayPage);
        EXPECT_TRUE(stage.harness->tap("yiJiShowView"));
        stage.harness->advance(1);
        almanac = dynamic_cast<YJAlgorithmViewController*>(top());
        EXPECT_TRUE(almanac);
        EXPECT_TRUE(stage.harness->tap("zeJiButton"));
        stage.harness->advance(1);
        list = std::dynamic_pointer_cast<QKSelectDateViewController>(
            top() ? top()->shared_from_this() : std::shared_ptr<qk::ViewController>());
        EXPECT_TRUE(list);
    }

    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    qk::TableView& table() { return *dynamic_cast<SelectDatePage&>(*top()).tView; }
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> texts;
        for (int row = 0; row < table().numberOfRowsInSection(0); ++row) {
            table().scrollToRowAtIndexPath({ 0, row }, qk::TableViewScrollPosition::None, qk::Animated::No);
            stage.harness->advance(0.1);
            texts.push_back(table().cellForRowAtIndexPath({ 0, row })->textLabel()->text());
        }
        table().setContentOffset({ 0, 0 });
        stage.harness->advance(0.1);
        return texts;
    }
    // Taps a row of the list on top where the finger would.
    void tapRow(int row)
    {
        table().scrollToRowAtIndexPath({ 0, row }, qk::TableViewScrollPosition::None, qk::Animated::No);
        stage.harness->advance(0.1);
        qk::Rect rect = table().rectForRowAtIndexPath({ 0, row });
        stage.harness->tap(table().convertPointTo(rect.center(), nullptr));
        stage.harness->advance(1);
    }
    std::string size() const
    {
        auto bounds = qk::Screen::main().bounds();
        return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
    }

    MainScreenStage stage;
    QKShowYJViewController* dayPage = nullptr;
    YJAlgorithmViewController* almanac = nullptr;
    std::shared_ptr<QKSelectDateViewController> list;
};

} // namespace

TEST(AuspiciousDaySearchFlow, EachActivityListsItsItemsAndTheBackButtonReturns)
{
    SearchRun run(qk::DeviceClass::Phone4);
    auto activities = run.rowTexts();
    ASSERT_EQ(activities.size(), 8u);
    EXPECT_EQ(activities[0], QKGlobal::GetCaptionByKey("QKSelectDate_HJ"));
    EXPECT_EQ(activities[7], QKGlobal::GetCaptionByKey("QKSelectDate_SH"));
    const std::size_t counts[] = { 3, 10, 2, 3, 9, 9, 5, 7 };
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        run.tapRow(row);
        auto* items = dynamic_cast<QKSelectDateDetailViewController*>(run.top());
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->curDate(), "201602");
        EXPECT_EQ(items->parentController().lock(), run.list);
        auto texts = run.rowTexts();
        EXPECT_EQ(texts.size(), counts[row]);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], QKGlobal::GetCaptionByKey("YJX_" + items->dataKeys().substr(i, 1))) << i;
        ASSERT_TRUE(run.stage.harness->tap("barButtonCancelItem"));
        run.stage.harness->advance(1);
        EXPECT_EQ(run.top(), run.list.get());
    }
    // The list's own back button (or a swipe to the right) goes back to where it came from.
    ASSERT_TRUE(run.stage.harness->tap("barButtonItem"));
    run.stage.harness->advance(1);
    EXPECT_EQ(run.top(), run.almanac);
    // Nothing was searched: the grid marks no day.
    EXPECT_FALSE(run.stage.app->root->tdCalendarView->zrDates());
    EXPECT_EQ(run.stage.app->root->tdCalendarView->zrText().value_or(""), "");
}

TEST(AuspiciousDaySearchFlow, AnItemMarksItsDaysOnTheGridAndReturnsToTheMainScreen)
{
    struct Case {
        qk::DeviceClass device;
        int activity, item;
        std::string code;
        std::vector<std::string> days;
    } cases[] = {
        // 祈福: the backslash item, matched as itself.
        { qk::DeviceClass::Phone4, 6, 4, "\\", { "20160209", "20160225", "20160227" } },
        // 修造: "_" would match any character in the query's pattern.
        { qk::DeviceClass::Phone55, 1, 5, "_", { "20160204" } },
    };
    for (const auto& c : cases) {
        SearchRun run(c.device);
        SCOPED_TRACE(run.size());
        run.stage.harness->saveScreenshot("search-list-" + run.size());
        run.tapRow(c.activity);
        run.stage.harness->saveScreenshot("search-items-" + run.size());
        run.tapRow(c.item);
        run.stage.harness->advance(1);

        EXPECT_EQ(run.top(), &run.stage.root());
        auto& grid = *run.stage.app->root->tdCalendarView;
        ASSERT_TRUE(grid.zrDates());
        EXPECT_EQ(*grid.zrDates(), c.days);
        EXPECT_EQ(grid.zrText(), c.code);
        // The advertising views make room for the search's label.
        EXPECT_TRUE(run.stage.root().nativeView->isHidden());
        EXPECT_TRUE(run.stage.root().douMengListView->isHidden());
        for (int day = 1; day <= 29; ++day) {
            char key[16];
            std::snprintf(key, sizeof key, "201602%02d", day);
            bool marked = std::find(c.days.begin(), c.days.end(), key) != c.days.end();
            EXPECT_EQ(grid.model().cell(day)->kind == MonthGrid::CellKind::SearchHit, marked) << day;
        }
        auto header = grid.model().header(grid.frame().width());
        EXPECT_EQ(header.searchLabel,
            QKGlobal::GetCaptionByKey("QKShowYJDlg_Y") + ": " + QKGlobal::GetCaptionByKey("YJX_" + c.code));
        // The label's line stays inside its bar, and the bar inside the grid.
        double line = qk::TextLayout::measure(header.searchLabel, qk::Font::boldSystemFont(22)).height;
        EXPECT_GE(header.searchLabelOrigin.y, header.searchBadge.y());
        EXPECT_LE(header.searchLabelOrigin.y + line, header.searchBadge.maxY());
        EXPECT_LE(header.searchBadge.maxY(), grid.bounds().height());
        run.stage.harness->saveScreenshot("search-marked-grid-" + run.size());
    }
}

// The bar of the searched days stands at the grid's foot beside the pull-down hint: on every
// screen the hint ends before it, still readable.
TEST(AuspiciousDaySearchFlow, TheSearchBarLeavesThePullDownHintInSight)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        SearchRun run(device);
        SCOPED_TRACE(run.size());
        run.tapRow(6);
        run.tapRow(4);
        run.stage.harness->advance(1);
        auto& root = run.stage.root();
        ASSERT_EQ(run.top(), &root);
        auto& grid = *root.tdCalendarView;
        auto header = grid.model().header(grid.frame().width());
        ASSERT_FALSE(header.searchLabel.empty());
        qk::Rect badge = header.searchBadge.offsetBy(grid.frame().x(), grid.frame().y());
        ASSERT_FALSE(root.xiala->isHidden());
        qk::Rect hint = root.xiala->frame();
        EXPECT_FALSE(hint.intersects(badge)) << hint.x() << "+" << hint.width() << " reaches " << badge.x();
        EXPECT_GE(hint.width(), 80);
        run.stage.harness->saveScreenshot("search-marked-grid-hint-" + run.size());
    }
}

// The recommended-apps entry (the gift) and its red dot show on the main screen; the grid marking
// the chosen days hides the gift, and its dot with it, also when a day page opened from the marked
// grid closes again.
TEST(AuspiciousDaySearchFlow, TheGiftsRedDotGoesWithTheGiftWhileTheGridMarksTheDays)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        SearchRun run(device);
        SCOPED_TRACE(run.size());
        auto& root = run.stage.root();
        // The switches that show the gift and its dot, as the server's parameters set them.
        run.stage.app->wall = 1;
        run.stage.app->apple = 1;
        root.showJingPingWall();
        ASSERT_FALSE(root.douMengListView->isHidden());
        run.tapRow(6);
        run.tapRow(4);
        ASSERT_EQ(run.top(), &root);
        ASSERT_TRUE(run.stage.app->root->tdCalendarView->zrDates());
        EXPECT_TRUE(root.douMengListView->isHidden());
        EXPECT_TRUE(root.hongsePointImageView->isHidden());
        run.stage.harness->saveScreenshot("search-marked-grid-gift-" + run.size());

        // A marked day's page and back: still the chosen days, still neither.
        auto& grid = *run.stage.app->root->tdCalendarView;
        run.stage.harness->tap(grid.convertPointTo(grid.model().cell(25)->rect.center(), nullptr));
        run.stage.harness->advance(1);
        ASSERT_NE(run.top(), &root);
        ASSERT_TRUE(run.stage.harness->press(qk::Key::Escape));
        run.stage.harness->advance(1);
        ASSERT_EQ(run.top(), &root);
        EXPECT_TRUE(grid.zrDates());
        EXPECT_TRUE(root.douMengListView->isHidden());
        EXPECT_TRUE(root.hongsePointImageView->isHidden());
        EXPECT_TRUE(root.nativeView->isHidden()) << "the search's label shows where the strip was";
    }
}

TEST(AuspiciousDaySearchFlow, AMonthWithoutRowsStillReturnsWithAnEmptyResult)
{
    SearchRun run(qk::DeviceClass::Phone4, "2100-01-10 10:00:00", 10);
    run.tapRow(0);
    run.tapRow(0);
    EXPECT_EQ(run.top(), &run.stage.root());
    auto& grid = *run.stage.app->root->tdCalendarView;
    ASSERT_TRUE(grid.zrDates());
    EXPECT_TRUE(grid.zrDates()->empty());
    EXPECT_EQ(grid.zrText(), "8");
}

TEST(AuspiciousDaySearchFlow, FromADayOfTheGridTheWeddingSearchMarksDecember)
{
    // Tapping a day, its activity panel, 择吉, 婚嫁 and 嫁娶 lands back on the grid with the
    // month's wedding days marked, twice in a row.
    SearchRun run(qk::DeviceClass::Phone4, "2026-12-03 09:00:00", 8);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        if (visit == 1)
            run.openSearch(8);
        ASSERT_TRUE(run.list);
        EXPECT_EQ(run.list->curDate(), "202612");
        run.tapRow(0);
        run.tapRow(0);
        run.stage.harness->advance(1);
        ASSERT_EQ(run.top(), &run.stage.root());
        auto& grid = *run.stage.app->root->tdCalendarView;
        ASSERT_TRUE(grid.zrDates());
        EXPECT_EQ(*grid.zrDates(), (std::vector<std::string> { "20261204", "20261217", "20261221", "20261224" }));
        for (int day : { 4, 17, 21, 24 })
            EXPECT_EQ(grid.model().cell(day)->kind, MonthGrid::CellKind::SearchHit) << day;
        EXPECT_NE(grid.model().cell(8)->kind, MonthGrid::CellKind::SearchHit);
        EXPECT_EQ(grid.model().header(grid.frame().width()).searchLabel,
            QKGlobal::GetCaptionByKey("QKShowYJDlg_Y") + ": " + QKGlobal::GetCaptionByKey("YJX_8"));
    }
    std::string png = run.stage.harness->saveScreenshot("search-wedding-202612-320x568");
    std::string dump = run.stage.harness->dump();
    EXPECT_NE(dump.find("\"tdCalendarView\""), std::string::npos);
    EXPECT_NE(dump.find("month=2026-12 search=\"" + QKGlobal::GetCaptionByKey("QKShowYJDlg_Y") + ": "
                  + QKGlobal::GetCaptionByKey("YJX_8") + "\" marked=4,17,21,24"),
        std::string::npos)
        << dump;
    std::ofstream(png.substr(0, png.size() - 4) + "-view-tree.txt") << dump;
}
