/*
 * Drives wheel pickers, date pickers and tap controls with simulated input and checks what they
 * select, report and show. Each test builds a Stage, which holds the time zone and a virtual clock
 * and offers drags and taps on a bare window; animations move on only as the test advances that
 * clock. Several tests first change a value by code and expect silence, then act as the user and
 * expect a report. Callbacks append to local lists or counters, which are compared whole, so an
 * extra report fails as surely as a lacking one.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qk;

namespace {

// The guards stand before the window because members are built in order and destroyed in reverse:
// the window is made and torn down while the zone and the clock still hold.
struct Stage {
    TimeZoneGuard zone { "Asia/Shanghai" };
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });

    // The finger rests on the wheel before it lifts, so the wheel does not run on.
    void drag(Point from, Point to, int steps = 4, double stepTime = 0.25)
    {
        window->sendTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            clock.advance(stepTime);
            window->sendTouch(
                TouchPhase::Moved, { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
        }
        clock.advance(0.2);
        window->sendTouch(TouchPhase::Ended, to);
        // Time for the wheel to settle on a row; the selection is read right after a drag.
        clock.advance(1);
    }
    // No time passes here, so a caller that expects a wheel to turn must advance the clock itself.
    void tap(Point at)
    {
        window->sendTouch(TouchPhase::Began, at);
        window->sendTouch(TouchPhase::Ended, at);
    }
    // A null target means window coordinates, which are what sendTouch takes.
    Point centreOf(View* view) { return view->convertPointTo(view->bounds().center(), nullptr); }
};

// Year, month and day wheels of a lunar chooser: 149 years, 13 months, 30 days.
struct ThreeWheels : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::string> selections;
    // Changed by the test to shrink the month wheel; reloadComponent then makes the picker ask
    // again.
    int months = 12;

    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    int numberOfRowsInComponent(PickerView&, int component) override
    {
        return component == 0 ? 149 : component == 1 ? months : 30;
    }
    double widthForComponent(PickerView&, int component) override { return component == 0 ? 120 : 80; }
    qk::Text titleForRow(PickerView&, int row, int component) override
    {
        // Row 114 reads "2015年", as 1901 + 114 = 2015; the other wheels count from 1, so row 10
        // reads "11".
        return component == 0 ? std::to_string(1901 + row) + "年" : std::to_string(row + 1);
    }
    void didSelectRow(PickerView&, int row, int component) override
    {
        selections.push_back(std::to_string(component) + ":" + std::to_string(row));
    }
};

} // namespace

TEST(PickerView, ThreeWheelsReportWhatTheUserSettlesOn)
{
    Stage stage;
    auto picker = std::make_shared<PickerView>(Rect { 0, 352, 320, 216 });
    ThreeWheels wheels;
    picker->setDataSource(&wheels);
    picker->setDelegate(&wheels);
    stage.window->addSubview(picker);
    EXPECT_EQ(picker->viewForRow(0, 0)->frame().width(), 120);

    picker->selectRow(114, 0); // by code: no report
    picker->selectRow(10, 1, Animated::Yes);
    // Lets the animated turn run to its end, so that a report made on arrival would be caught too.
    stage.clock.advance(1);
    EXPECT_TRUE(wheels.selections.empty());
    EXPECT_EQ(picker->selectedRowInComponent(0), 114);
    auto* shown = dynamic_cast<Label*>(picker->viewForRow(114, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "2015年");
    // The picker's top is at 352 and half its height of 216 is 108, so the chosen row is centred
    // at 460.
    EXPECT_NEAR(shown->convertPointTo(shown->bounds().center(), nullptr).y, 352 + 108, 0.5); // under the band

    // The day wheel dragged up by three rows and a bit snaps to three rows on.
    View* day = picker->viewNamed("wheel2");
    // Rows are 32 points high: 3 * 32 + 10 = 106 points is about 3.3 rows, which settles on row 3
    // from row 0.
    stage.drag(stage.centreOf(day), stage.centreOf(day) - Point { 0, 3 * 32 + 10 });
    EXPECT_EQ(picker->selectedRowInComponent(2), 3);
    // A tap on the row just below the band turns the month wheel one row on.
    View* month = picker->viewNamed("wheel1");
    stage.tap(stage.centreOf(month) + Point { 0, 32 });
    stage.clock.advance(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 11);
    // One report for each wheel that settled, and none for the rows passed on the way.
    EXPECT_EQ(wheels.selections, (std::vector<std::string> { "2:3", "1:11" }));

    // A wheel that loses rows keeps its selection inside them.
    wheels.months = 5;
    // Row 11 no longer exists among 5 rows, so the selection falls back to the last one, 4. A
    // component that does not exist gives -1.
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    EXPECT_EQ(picker->selectedRowInComponent(7), -1);
}

TEST(DatePicker, KeepsItsDateWithinTheLimitsAndReportsUserTurns)
{
    Stage stage;
    auto picker = std::make_shared<DatePicker>(Rect { 0, 352, 320, 216 });
    picker->setDatePickerMode(DatePickerMode::Date);
    picker->setMinimumDate(dateFrom(1931, 1, 1));
    picker->setMaximumDate(dateFrom(2099, 12, 31));
    int changes = 0;
    picker->addTarget(ControlEvent::ValueChanged, {}, [&](Control&) { ++changes; });
    stage.window->addSubview(picker);

    struct Case {
        Date asked, shown;
    } cases[] = {
        { dateFrom(2016, 2, 29), dateFrom(2016, 2, 29) },
        { dateFrom(1900, 5, 1), dateFrom(1931, 1, 1) },
        { dateFrom(2100, 1, 1), dateFrom(2099, 12, 31) },
    };
    // A date outside the limits becomes the nearer limit. Even then setting it counts as a change
    // by code, so the counter stays at 0.
    for (auto c : cases) {
        picker->setDate(c.asked);
        EXPECT_EQ(picker->date(), c.shown);
    }
    EXPECT_EQ(changes, 0);

    // On 2016-02-29, turning the year wheel one year on gives the last day of February 2017.
    picker->setDate(dateFrom(2016, 2, 29, 9, 30));
    EXPECT_EQ(picker->pickerView().numberOfRowsInComponent(2), 29);
    View* year = picker->viewNamed("wheel0");
    // One row up is one year on: 2016-02-29 has no match in 2017, so the day drops to 28 and the
    // time stays 9:30. The day wheel loses a row as well, yet the user's turn is reported once.
    stage.drag(stage.centreOf(year), stage.centreOf(year) - Point { 0, 32 });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->date(), dateFrom(2017, 2, 28, 9, 30));
    EXPECT_EQ(picker->pickerView().numberOfRowsInComponent(2), 28);

    // Date and time: one wheel of days, then hours and minutes.
    picker->setDatePickerMode(DatePickerMode::DateAndTime);
    picker->setMinuteInterval(5);
    // With a 5-minute interval the minute wheel has 60 / 5 = 12 rows, and minute 7 selects row 1,
    // which stands for 5.
    picker->setDate(dateFrom(2020, 5, 23, 10, 7));
    EXPECT_EQ(picker->pickerView().numberOfComponents(), 3);
    EXPECT_EQ(picker->pickerView().numberOfRowsInComponent(2), 12);
    EXPECT_EQ(picker->pickerView().selectedRowInComponent(2), 1);
    // The second argument is the day taken as today; only a match with it replaces the date and
    // weekday by the word for today.
    EXPECT_EQ(DatePicker::dayRowTitle({ 2020, 5, 23 }, { 2020, 5, 22 }), "5月23日 周六");
    EXPECT_EQ(DatePicker::dayRowTitle({ 2020, 5, 23 }, { 2020, 5, 23 }), "今天");
}

// However the day wheel turns (wheel steps, quick steps between frames, drags), the day the
// picker reports is the one its centre row shows, one row a wheel step.
TEST(DatePicker, TheDayChosenIsTheCentreRowWhetherWheeledOrDragged)
{
    Stage stage;
    // Wheel steps below go through the shared application instead of straight to this window, so
    // the window has to be showing.
    stage.window->makeKeyAndVisible();
    auto picker = std::make_shared<DatePicker>(Rect { 0, 352, 320, 216 });
    picker->setDatePickerMode(DatePickerMode::DateAndTime);
    // Forty days either way reach 2027-01-22 and 2026-11-03, so the turns cross month ends and a
    // year end.
    const Date start = dateFrom(2026, 12, 13, 10, 30);
    picker->setDate(start);
    stage.window->addSubview(picker);
    PickerView& wheels = picker->pickerView();
    View* days = picker->viewNamed("wheel0");
    const Point centre = stage.centreOf(days);
    const CivilDate today = components(Date(qk::now())).civilDate();

    // Checks that the reported date, the selected row's text and the row at the centre agree. The
    // offset counts from the start, so a slip in one turn keeps showing in later ones. ASSERT_NE
    // leaves only this lambda, and the loop goes on.
    auto expectCentreRowChosen = [&](int offset, const char* how) {
        CivilDate wanted = addDays(components(start).civilDate(), offset);
        EXPECT_EQ(components(picker->date()).civilDate(), wanted) << how << " " << offset;
        auto* row = dynamic_cast<Label*>(wheels.viewForRow(wheels.selectedRowInComponent(0), 0));
        ASSERT_NE(row, nullptr) << how << " " << offset;
        EXPECT_EQ(row->text(), DatePicker::dayRowTitle(wanted, today)) << how << " " << offset;
        EXPECT_NEAR(row->convertPointTo(row->bounds().center(), nullptr).y, centre.y, 0.5) << how << " " << offset;
    };

    struct Way {
        const char* how;
        int step; // days a turn moves
        std::function<void(int)> turn;
    } ways[] = {
        { "wheel", 1,
            [&](int sign) {
                Application::shared().scrollWheel(centre, { 0, sign * wheelStep });
                stage.clock.advance(1);
            } },
        { "quick wheel", 2,
            [&](int sign) {
                // Both steps arrive before the clock moves, so the second comes while the first
                // has yet to play out; together they must still make two days.
                Application::shared().scrollWheel(centre, { 0, sign * wheelStep });
                Application::shared().scrollWheel(centre, { 0, sign * wheelStep });
                stage.clock.advance(1);
            } },
        { "drag", 1,
            [&](int sign) {
                // A finger moving up brings later days, hence the minus: sign 1 drags up by one
                // 32-point row.
                stage.drag(centre, centre - Point { 0, sign * 32.0 });
            } },
    };
    for (auto& way : ways) {
        picker->setDate(start);
        int offset = 0;
        // Forty days on, eighty back through the start, then forty on again: each day is reached
        // from both directions and the offset ends at 0.
        for (int sign : { 1, -1, -1, 1 }) {
            // Counts days rather than turns, so the quick wheel makes 20 turns where the others
            // make 40.
            for (int turned = 0; turned < 40; turned += way.step) {
                way.turn(sign);
                offset += sign * way.step;
                expectCentreRowChosen(offset, way.how);
            }
        }
        EXPECT_EQ(offset, 0);
    }
}

TEST(Controls, SegmentsSwitchesAndToolbarItemsActOnTapsOnly)
{
    Stage stage;
    auto segments
        = std::make_shared<SegmentedControl>(Rect { 10, 10, 200, 30 }, std::vector<qk::Text> { "宜忌", "备忘" });
    std::vector<int> picked;
    segments->addTarget(ControlEvent::ValueChanged, {}, [&](Control& c) {
        auto& control = static_cast<SegmentedControl&>(c);
        picked.push_back(control.selectedSegmentIndex());
        // Clearing the selection inside its own action must not raise another action. It also lets
        // a second tap on the same segment count as a change, which gives the two zeros in a row
        // below.
        control.setSelectedSegmentIndex(-1); // the main screen shows no selection at rest
    });
    stage.window->addSubview(segments);
    segments->setSelectedSegmentIndex(1); // by code: no action
    segments->setSelectedSegmentIndex(-1);
    // The segments are 100 points wide from x = 10, so 160 falls in the second and 20 in the
    // first.
    stage.tap({ 160, 25 });
    stage.tap({ 20, 25 });
    stage.tap({ 20, 25 });
    EXPECT_EQ(picked, (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
    segments->setSelectedSegmentIndex(5);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);

    auto toggle = std::make_shared<Switch>(Rect { 205, 100, 50, 25 });
    // A switch keeps the origin it is given but takes its own size, 51 x 31, in place of 50 x 25.
    EXPECT_EQ(toggle->frame(), (Rect { 205, 100, 51, 31 }));
    std::vector<bool> flips;
    toggle->addTarget(
        ControlEvent::ValueChanged, {}, [&](Control& c) { flips.push_back(static_cast<Switch&>(c).isOn()); });
    stage.window->addSubview(toggle);
    // Turned on by code without a report, so the first tap reports off and the second on.
    toggle->setOn(true);
    stage.tap({ 220, 110 });
    stage.tap({ 220, 110 });
    EXPECT_EQ(flips, (std::vector<bool> { false, true }));

    std::vector<std::string> pressed;
    auto toolbar = std::make_shared<Toolbar>(Rect { 0, 312, 320, 44 });
    auto record = [&](BarButtonItem& item) { pressed.push_back(item.title()); };
    toolbar->setItems({ std::make_shared<BarButtonItem>("取消", BarButtonItemStyle::Bordered, record),
        std::make_shared<BarButtonItem>(BarButtonSystemItem::FlexibleSpace),
        std::make_shared<BarButtonItem>("确定", BarButtonItemStyle::Done, record) });
    stage.window->addSubview(toolbar);
    Button* cancel = toolbar->items()[0]->button();
    // The flexible space takes index 1 in the items, so the second button is at index 2.
    Button* done = toolbar->items()[2]->button();
    EXPECT_NEAR(cancel->frame().x(), 12, 0.5);
    EXPECT_NEAR(done->frame().maxX(), 320 - 12, 0.5); // the flexible space pushes it to the right
    stage.tap(stage.centreOf(done));
    stage.tap(stage.centreOf(cancel));
    EXPECT_EQ(pressed, (std::vector<std::string> { "确定", "取消" }));
    EXPECT_EQ(BarButtonItem(BarButtonSystemItem::Cancel).title(), "取消");

    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
    stage.window->addSubview(spinner);
    // The spinner shows only while it animates: hidden before the start and again after the stop.
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(animationsRunning());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // The picture is not looked at; this only runs the drawing of the controls above.
    stage.window->paint(1);
}

TEST(Controls, SegmentsOfFixedWidthLeaveTheRestToTheOthers)
{
    Stage stage;
    auto segments
        = std::make_shared<SegmentedControl>(Rect { 0, 10, 240, 30 }, std::vector<Text> { "甲", "乙", "丙", "更多" });
    // Fixes the last segment at 40 points; the others share the remaining 240 - 40 = 200.
    segments->setWidth(40, 3);
    std::vector<int> picked;
    segments->addTarget(ControlEvent::ValueChanged, {},
        [&](Control& c) { picked.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); });
    stage.window->addSubview(segments);
    // Three shared segments of 200/3 points, then the 40-point one.
    for (double x : { 10.0, 70.0, 190.0, 205.0, 239.0 })
        stage.tap({ x, 25 });
    // Five taps give four reports: 205 and 239 both lie in the last segment, and this handler does
    // not clear the selection, so the second of them changes nothing.
    EXPECT_EQ(picked, (std::vector<int> { 0, 1, 2, 3 }));
    // The fixed width moves with its segment from index 3 to 4, while the new one gets 0, meaning
    // a share of the rest.
    segments->insertSegmentWithTitle("丁", 0);
    EXPECT_EQ(segments->widthForSegmentAtIndex(4), 40);
    EXPECT_EQ(segments->widthForSegmentAtIndex(0), 0);
    stage.window->paint(1);
}
