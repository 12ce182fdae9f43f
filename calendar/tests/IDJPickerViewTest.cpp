#include "calendar/IDJPickerView.h"
#include "GridTestSupport.h"
#include "calendar/IDJDatePickerView.h"
#include "calendar/IDJTimePickerView.h"
#include "engine/IDJChineseCalendar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using qk::Point;
using qk::Rect;

// A window that holds one wheel view near the bottom of the screen.
class WheelPage : public qk::ApplicationDelegate {
public:
    using Make = std::function<std::shared_ptr<qk::View>(const Rect&)>;
    explicit WheelPage(Make maker)
        : make(std::move(maker))
    {
    }
    bool didFinishLaunching(qk::Application&) override
    {
        Rect screen = qk::Screen::main().bounds();
        window = std::make_shared<qk::Window>(screen);
        window->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
        wheels = make({ 0, screen.height() - 216, screen.width(), 216 });
        window->addSubview(wheels);
        window->makeKeyAndVisible();
        return true;
    }
    Make make;
    std::shared_ptr<qk::Window> window;
    std::shared_ptr<qk::View> wheels;
};

struct WheelRun {
    explicit WheelRun(WheelPage::Make make)
    {
        app = std::make_shared<WheelPage>(std::move(make));
        qk::testing::AppHarness::Options options;
        options.dateTime = "2016-01-15 10:00:00";
        harness.emplace([this] { return app; }, options);
        EXPECT_TRUE(harness->launch());
        harness->advance(1);
    }
    // Drags a column by whole rows (positive: later items come up to the line), slowly enough
    // that it does not coast.
    void turn(IDJPickerView& picker, unsigned scroll, int rows)
    {
        double row = picker.wheelCenterView()->frame().height() / picker.cellCountInVisible();
        qk::ScrollView* column = picker.scroll(scroll);
        Rect onScreen
            = column->convertRectTo(column->bounds(), nullptr)
                  .intersection(picker.wheelCenterView()->convertRectTo(picker.wheelCenterView()->bounds(), nullptr));
        Point from { onScreen.midX(), onScreen.midY() + (rows > 0 ? row / 2 : -row / 2) };
        harness->swipe(from, from - Point { 0, rows * row }, 2.0);
        harness->advance(1);
    }

    gridtest::BundleSandbox sandbox;
    std::shared_ptr<WheelPage> app;
    std::optional<qk::testing::AppHarness> harness;
};

class Listener : public IDJDatePickerViewDelegate {
public:
    void notifyNewCalendar(IDJCalendar& calendar) override
    {
        picks.push_back({ calendar.year(), calendar.month(), calendar.day() });
    }
    std::vector<std::array<std::string, 3>> picks;
};

} // namespace

TEST(IDJDatePickerView, OpensOnTodayInEitherCalendar)
{
    struct Case {
        int type;
        std::array<std::string, 3> shown;
        const char* shot;
    } cases[] = {
        { IDJDatePickerView::Gregorian, { "2016", "1月", "15      周五" }, "idj-date-picker-gregorian-320x568" },
        { IDJDatePickerView::Lunar, { "2015年", "腊月", "初六" }, "idj-date-picker-lunar-320x568" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::shared_ptr<IDJDatePickerView> view;
        WheelRun run([&](const Rect& frame) { return view = IDJDatePickerView::initWithFrame(frame, c.type); });
        auto& picker = *view->picker();
        for (unsigned scroll = 0; scroll < 3; ++scroll)
            EXPECT_EQ(view->textForCell(picker.selectedCellInScroll(scroll), scroll), c.shown[scroll]) << scroll;
        EXPECT_EQ(view->years().size(), 2049u - 1931u + 1u);
        run.harness->saveScreenshot(c.shot);
    }
}

TEST(IDJDatePickerView, AnEndlessColumnTurnsPastItsLastItemAndReportsAnExistingDate)
{
    std::shared_ptr<IDJDatePickerView> view;
    Listener listener;
    WheelRun run([&](const Rect& frame) { return view = IDJDatePickerView::initWithFrame(frame, 2); });
    view->setDelegate(&listener);
    auto& picker = *view->picker();
    // 腊月 is the last month of lunar 2015: one row further comes 正月 again.
    run.turn(picker, 1, 1);
    EXPECT_EQ(view->textForCell(picker.selectedCellInScroll(1), 1), "正月");
    ASSERT_FALSE(listener.picks.empty());
    EXPECT_EQ(listener.picks.back()[1], "a-1");
    // And back the other way, over the seam.
    run.turn(picker, 1, -2);
    EXPECT_EQ(view->textForCell(picker.selectedCellInScroll(1), 1), "冬月");
    EXPECT_EQ(listener.picks.back()[1], "a-11");
    // A year turn keeps the month where the new year has it.
    run.turn(picker, 0, 1);
    EXPECT_EQ(listener.picks.back()[0], "2016");
    EXPECT_EQ(listener.picks.back()[1], "a-11");
    IDJChineseCalendar model;
    for (const auto& pick : listener.picks) {
        unsigned year = unsigned(std::stoul(pick[0]));
        auto months = model.monthsInYear(year);
        EXPECT_NE(std::find(months.begin(), months.end(), pick[1]), months.end());
        auto days = model.daysInMonth(pick[1], year);
        EXPECT_NE(std::find(days.begin(), days.end(), pick[2]), days.end());
    }
}

TEST(IDJTimePickerView, FiniteColumnsShowTheirListsFromTheSelectionLine)
{
    std::shared_ptr<IDJTimePickerView> view;
    WheelRun run([&](const Rect& frame) { return view = IDJTimePickerView::initWithFrame(frame); });
    auto& picker = *view->picker();
    auto* hours = dynamic_cast<qk::TableView*>(picker.scroll(0));
    ASSERT_NE(hours, nullptr);
    // Two blank rows let the first item reach the line (row 2), one more lets the last.
    ASSERT_EQ(hours->numberOfRowsInSection(0), 4 + 4 - 1);
    std::vector<std::string> texts;
    for (int row = 0; row < 4; ++row) {
        auto* cell = hours->cellForRowAtIndexPath({ 0, row });
        texts.push_back(cell ? cell->textLabel()->text() : "<none>");
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "", "", "0小时", "1小时" }));
    EXPECT_EQ(picker.selectedCellInScroll(0), 0u);
    run.turn(picker, 1, 2);
    EXPECT_EQ(picker.selectedCellInScroll(1), 2u);
    // Past the end the column stops on its last item.
    run.turn(picker, 1, 2);
    EXPECT_EQ(picker.selectedCellInScroll(1), 3u);
    run.harness->saveScreenshot("idj-time-picker-320x568");
}

TEST(IDJPickerView, RefusesALayoutItCannotShow)
{
    struct Bad : IDJPickerViewDelegate {
        unsigned visible, position, count;
        Bad(unsigned shown, unsigned at, unsigned rows)
            : visible(shown)
            , position(at)
            , count(rows)
        {
        }
        unsigned numberOfCellsInScroll(unsigned) override { return count; }
        std::string scrollWidthProportion() override { return "1:1"; }
        unsigned numberOfCellsInVisible() override { return visible; }
        unsigned selectionPosition() override { return position; }
        void viewForCell(unsigned, unsigned, qk::TableViewCell&) override { }
    };
    gridtest::BundleSandbox sandbox;
    struct Case {
        bool loop;
        Bad delegate;
        bool built;
    } cases[] = {
        { false, { 3, 3, 5 }, false }, // the line below the visible rows
        { true, { 3, 1, 2 }, false }, // an endless column shorter than the wheel
        { true, { 3, 1, 3 }, true },
        { false, { 4, 2, 1 }, true },
    };
    for (auto& c : cases) {
        auto picker = IDJPickerView::initWithFrame({ 0, 0, 320, 216 }, c.loop);
        picker->setDelegate(&c.delegate);
        EXPECT_EQ(picker->scroll(0) != nullptr, c.built) << c.loop << " " << c.delegate.count;
        picker->setDelegate(nullptr);
    }
}
