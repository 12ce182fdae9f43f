// The auspicious-day search over the real main screen: the activity list opened as the almanac
// page opens it, an item tapped, and the month grid marking the days found.
#include "MainScreenStage.h"
#include "calendar/CalendarPages.h"
#include "calendar/QKSelectDateDetailViewController.h"
#include "calendar/QKSelectDateViewController.h"
#include "calendar/QKSelectDateViewControllerArguments.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

using mainscreen::MainScreenStage;

namespace {

struct SearchRun {
    explicit SearchRun(qk::DeviceClass device, std::string month = "201602")
        : stage(MainScreenStage::Options { device, "2016-02-12 10:00:00" })
    {
        registerCalendarPages();
        EXPECT_TRUE(stage.launch());
        // As the almanac page does: the list slides up over the navigation's top page.
        QKSelectDateViewControllerArguments arguments;
        arguments.curDate = std::move(month);
        arguments.rootController = stage.app->root;
        auto page = PageRegistry::make("QKSelectDateViewController", stage.root(), arguments);
        list = std::dynamic_pointer_cast<QKSelectDateViewController>(page);
        EXPECT_TRUE(list);
        stage.app->navigation->pushViewController(page, qk::Animated::Yes);
        stage.harness->advance(1);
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
    EXPECT_EQ(run.top(), &run.stage.root());
    EXPECT_FALSE(run.stage.app->root->tdCalendarView->zrText());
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

TEST(AuspiciousDaySearchFlow, AMonthWithoutRowsStillReturnsWithAnEmptyResult)
{
    SearchRun run(qk::DeviceClass::Phone4, "210001");
    run.tapRow(0);
    run.tapRow(0);
    EXPECT_EQ(run.top(), &run.stage.root());
    auto& grid = *run.stage.app->root->tdCalendarView;
    ASSERT_TRUE(grid.zrDates());
    EXPECT_TRUE(grid.zrDates()->empty());
    EXPECT_EQ(grid.zrText(), "8");
}
