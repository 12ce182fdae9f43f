#include "calendar/TdCalendarView.h"
#include "GridTestSupport.h"
#include "pages/TdCalendarViewRoot.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

using qk::Point;
using qk::Rect;
using qk::View;

namespace {

qk::Time at(int year, int month, int day, int hour = 10, int minute = 0)
{
    return qk::dateFrom(year, month, day, hour, minute).timePoint();
}

// The main screen as far as the grid sees it: a view with the outlets it hides and shows, and
// a log of the day pages it was asked to open.
class MainScreen : public TdCalendarViewRoot {
public:
    MainScreen()
    {
        for (const char* name : { "xiala", "btnToday", "imageshezhi", "btnshezhi", "labtianqi", "nativeView" }) {
            auto control = std::make_shared<qk::View>(Rect { 0, 0, 10, 10 });
            control->setName(name);
            view->addSubview(control);
        }
    }
    void ShowYJView(const std::string& key) override { opened.push_back(key); }
    void OpenSheZhi() override { calls.push_back("OpenSheZhi"); }
    void hideChromeForPicker() override { setHidden({ "imageshezhi", "btnshezhi", "labtianqi", "nativeView" }, true); }
    void showChromeAfterPicker() override
    {
        setHidden({ "imageshezhi", "btnshezhi", "labtianqi", "nativeView" }, false);
    }
    void showHeaderAndBar() override { setHidden({ "btnToday", "imageshezhi", "btnshezhi", "labtianqi" }, false); }
    void dismissSwipeHint() override { setHidden({ "xiala" }, true); }
    void gridReloaded() override { }
    void slideInDayPage(const qk::CFGregorianDate& date) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "day page %d-%d-%d", date.year, date.month, date.day);
        calls.push_back(text);
    }
    void openDiaryList() override { calls.push_back("memo list"); }
    bool hidden(const char* name) { return view->viewNamed(name)->isHidden(); }

    std::shared_ptr<qk::View> view = std::make_shared<qk::View>(Rect { 0, 0, 320, 568 });
    std::vector<std::string> opened;
    std::vector<std::string> calls;

private:
    void setHidden(std::initializer_list<const char*> names, bool hidden)
    {
        for (const char* name : names)
            view->viewNamed(name)->setHidden(hidden);
    }
};

// A grid on a window of one device class, on the virtual clock.
class GridStage {
public:
    explicit GridStage(qk::DeviceClass device = qk::DeviceClass::Phone4, qk::Time now = at(2020, 5, 23))
        : clock(now)
    {
        qk::Screen::main().setDeviceClass(device);
        Rect screen = qk::Screen::main().bounds();
        window = std::make_shared<qk::Window>(screen);
        root->view->setFrame(screen);
        window->addSubview(root->view);
        grid = TdCalendarView::initWithFrame({ 0, 0, screen.width(), screen.height() - 49 });
        root->view->insertSubview(grid, 0);
        grid->setRootController(root);
        window->paint();
    }
    ~GridStage() { qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4); }

    void tap(Point p)
    {
        window->sendTouch(qk::TouchPhase::Began, p);
        window->sendTouch(qk::TouchPhase::Ended, p);
        settle();
    }
    void drag(Point from, Point to)
    {
        window->sendTouch(qk::TouchPhase::Began, from);
        for (int i = 1; i <= 4; ++i)
            window->sendTouch(
                qk::TouchPhase::Moved, { from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4 });
        window->sendTouch(qk::TouchPhase::Ended, to);
        settle();
    }
    void settle()
    {
        clock.advance(1.0);
        window->paint();
    }
    std::pair<int, int> shown() const { return { grid->currentMonthDate().year, grid->currentMonthDate().month }; }
    // The centre of a day's cell.
    Point cellOf(int day) const
    {
        bool monday = QKGlobal::GetZSRType() != 0;
        int position = MonthGrid::positionOfDay(grid->firstdayWeekIndex(), day, monday);
        double cw = grid->frame().width() / 7;
        return { (position % 7 + 0.5) * cw, 105 + (position / 7) * grid->rowHeights().front() + 20.0 };
    }

    gridtest::BundleSandbox sandbox;
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<MainScreen> root = std::make_shared<MainScreen>();
    std::shared_ptr<qk::Window> window;
    std::shared_ptr<TdCalendarView> grid;
};

void setMondayFirst(bool monday)
{
    QKGlobal::SetQKSettingsValue("QKSETTINGS_ZSR", qk::Plist(monday ? 1 : 0));
}

} // namespace

TEST(TdCalendarView, StartsOnTodaysMonthAndClampsTheShownDay)
{
    GridStage stage(qk::DeviceClass::Phone4, at(2015, 3, 31, 14, 25));
    EXPECT_EQ(stage.shown(), std::make_pair(2015, 3));
    EXPECT_EQ(stage.grid->currentMonthDate().day, 1);
    stage.grid->setCurrentMonthDate({ 2015, 2, 1 });
    CFGregorianDate shown = stage.grid->GetFirstShowDate();
    EXPECT_EQ(shown.year, 2015);
    EXPECT_EQ(shown.month, 2);
    EXPECT_EQ(shown.day, 28);
    EXPECT_EQ(shown.hour, 14);
    EXPECT_EQ(shown.minute, 25);
    EXPECT_EQ(stage.grid->GetCurMonth(), "201502");
    EXPECT_EQ(stage.grid->getTGDZYear(), "乙未年(羊年)");
}

TEST(TdCalendarView, February2015TakesFiveRowsFromSundayAndSixFromMonday)
{
    GridStage stage;
    stage.grid->setCurrentMonthDate({ 2015, 2, 1 });
    stage.window->paint();
    EXPECT_EQ(stage.grid->rowHeights(), std::vector<int>(5, 66));
    EXPECT_EQ(stage.grid->tabHeight(), 330);
    setMondayFirst(true);
    stage.grid->reload();
    stage.window->paint();
    EXPECT_EQ(stage.grid->rowHeights(), std::vector<int>(6, 66));
}

TEST(TdCalendarView, DayTapsOpenTheDayPageWithTheRightKey)
{
    GridStage stage;
    stage.grid->setCurrentMonthDate({ 2015, 2, 1 });
    stage.window->paint();
    stage.tap(stage.cellOf(14));
    EXPECT_EQ(stage.root->opened, std::vector<std::string> { "YJX_" });
    EXPECT_EQ(stage.grid->currentSelectDate().day, 14);
    EXPECT_EQ(stage.grid->currentSelectDate().second, 1.0);

    stage.grid->SetZrResult({ "20150214" }, "8");
    stage.window->paint();
    stage.tap(stage.cellOf(3));
    EXPECT_EQ(stage.root->opened.back(), "YJX_8");

    // Monday first: the 1st (a Sunday) closes row 0, and the empty cells before it open nothing.
    setMondayFirst(true);
    stage.grid->reload();
    stage.window->paint();
    stage.root->opened.clear();
    double cw = 320.0 / 7;
    stage.tap({ 6.5 * cw, 125 });
    stage.tap({ 5.5 * cw, 125 });
    stage.tap({ 0.5 * cw, 105 + 5 * 66 + 20 }); // the empty sixth row
    EXPECT_EQ(stage.root->opened.size(), 1u);
    EXPECT_EQ(stage.grid->currentSelectDate().day, 1);
}

TEST(TdCalendarView, SwipesAndCornerTapsTurnTheMonthWithinItsRange)
{
    GridStage stage;
    stage.drag({ 200, 300 }, { 100, 300 }); // far past 40 points: still one month
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 6));
    EXPECT_EQ(stage.grid->currentSelectDate().year, 0);
    stage.drag({ 100, 300 }, { 200, 300 });
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));
    stage.tap({ 20, 20 });
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 4));
    stage.tap({ 300, 20 });
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));
    stage.drag({ 100, 200 }, { 100, 300 }); // a pull down dismisses the hint and turns nothing
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));
    EXPECT_TRUE(stage.root->hidden("xiala"));

    stage.grid->setCurrentMonthDate({ 2099, 12, 1 });
    stage.grid->setCurrentSelectDate({ 2099, 12, 5, 0, 0, 1 });
    stage.drag({ 200, 300 }, { 100, 300 });
    EXPECT_EQ(stage.shown(), std::make_pair(2099, 12));
    EXPECT_EQ(stage.grid->currentSelectDate().year, 2099); // nothing happened at all
    stage.grid->setCurrentMonthDate({ 1901, 1, 1 });
    stage.drag({ 100, 300 }, { 200, 300 });
    EXPECT_EQ(stage.shown(), std::make_pair(1901, 1));
}

TEST(TdCalendarView, AnActiveSearchFollowsTheMonthAndSurvivesOddCodes)
{
    GridStage stage;
    stage.grid->SetZrResult({ "20200501" }, "8");
    stage.grid->moveNextMonth();
    ASSERT_TRUE(stage.grid->zrDates());
    ASSERT_FALSE(stage.grid->zrDates()->empty());
    for (const auto& date : *stage.grid->zrDates()) {
        EXPECT_EQ(date.substr(0, 6), "202006");
        auto rows = QKGlobal::SelectDataBySql("select YI from JYDATA where JYDATE='" + date + "'", 1);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NE(rows[0][0].find('8'), std::string::npos) << date;
    }
    // A code that would end the statement's quoted text finds nothing instead of failing.
    stage.grid->SetZrResult({}, "'");
    stage.grid->moveNextMonth();
    ASSERT_TRUE(stage.grid->zrDates());
    EXPECT_TRUE(stage.grid->zrDates()->empty());
    stage.grid->ReSetToday();
    EXPECT_FALSE(stage.grid->zrText());
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));
}

TEST(TdCalendarView, ThePickerWheelsOfferTheirYearsAndChangeNothingBeforeDone)
{
    GridStage stage;
    stage.tap({ 160, 30 }); // the title opens the picker
    qk::PickerView* picker = stage.grid->selectdatePickerview().get();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isHidden());
    EXPECT_TRUE(stage.root->hidden("btnshezhi"));
    // At the bottom of the grid (519 points tall here), the bar right above the wheels.
    EXPECT_EQ(picker->frame(), (Rect { 0, 519 - 224, 320, 224 }));
    EXPECT_EQ(stage.grid->selectdateToolbar()->frame(), (Rect { 0, 519 - 268, 320, 44 }));

    struct Wheel {
        int component, rows;
        double width;
        const char* first;
        const char* last;
    } wheels[] = { { 0, 169, 169, "1901年", "2069年" }, { 1, 12, 220, "1月", "12月" } };
    for (const auto& w : wheels) {
        EXPECT_EQ(picker->numberOfRowsInComponent(w.component), w.rows);
        EXPECT_EQ(picker->viewNamed("wheel" + std::to_string(w.component))->frame().width(), w.width);
        EXPECT_EQ(stage.grid->titleForRow(*picker, 0, w.component).string(), w.first);
        EXPECT_EQ(stage.grid->titleForRow(*picker, w.rows - 1, w.component).string(), w.last);
    }
    // The wheels open on the shown month.
    EXPECT_EQ(picker->selectedRowInComponent(0), 2020 - 1901);
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    auto* shownYear = dynamic_cast<qk::Label*>(picker->viewForRow(2020 - 1901, 0));
    ASSERT_NE(shownYear, nullptr);
    EXPECT_EQ(shownYear->text(), "2020年");

    // A tap on the month below the band turns that wheel; the grid keeps its month until Done,
    // and Cancel throws the turn away.
    View* month = picker->viewNamed("wheel1");
    Point band = month->convertPointTo(month->bounds().center(), nullptr);
    stage.tap(band + Point { 0, 32 });
    EXPECT_EQ(picker->selectedRowInComponent(1), 5);
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));
    stage.tap(stage.grid->selectdateToolbar()
                  ->viewNamed("selectdateCancel")
                  ->convertPointTo(
                      stage.grid->selectdateToolbar()->viewNamed("selectdateCancel")->bounds().center(), nullptr));
    EXPECT_TRUE(picker->isHidden());
    EXPECT_TRUE(stage.grid->selectdateToolbar()->isHidden());
    EXPECT_FALSE(stage.root->hidden("btnshezhi"));
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));

    // Stepped past the picker's last year, the wheel opens on that last year; the next opening
    // replaces the earlier pair.
    std::weak_ptr<qk::PickerView> earlier = stage.grid->selectdatePickerview();
    stage.grid->setCurrentMonthDate({ 2099, 12, 1 });
    stage.grid->ShowDatePickerView();
    EXPECT_TRUE(earlier.expired());
    picker = stage.grid->selectdatePickerview().get();
    EXPECT_EQ(picker->selectedRowInComponent(0), 168);
    EXPECT_EQ(picker->selectedRowInComponent(1), 11);
    stage.grid->toolbarItemDonePressed();
    EXPECT_EQ(stage.shown(), std::make_pair(2069, 12));
}

TEST(TdCalendarView, ThePickerSitsAtTheBottomOfEveryScreen)
{
    struct Case {
        qk::DeviceClass device;
        Rect toolbar, picker;
    } cases[] = {
        // The grid here ends 49 points above the screen's bottom.
        { qk::DeviceClass::Phone35, { 0, 431 - 204, 320, 44 }, { 0, 431 - 160, 320, 160 } },
        { qk::DeviceClass::Phone47, { 0, 618 - 268, 375, 44 }, { 0, 618 - 224, 375, 224 } },
        { qk::DeviceClass::Phone55, { 0, 687 - 268, 414, 44 }, { 0, 687 - 224, 414, 224 } },
    };
    for (const auto& c : cases) {
        GridStage stage(c.device);
        stage.grid->ShowDatePickerView();
        EXPECT_EQ(stage.grid->selectdateToolbar()->frame(), c.toolbar);
        EXPECT_EQ(stage.grid->selectdatePickerview()->frame(), c.picker);
        // Done sits at the bar's right end whatever the width.
        View* done = stage.grid->selectdateToolbar()->viewNamed("selectdateDone");
        EXPECT_NEAR(done->frame().maxX(), c.toolbar.width() - 12, 0.5);
        EXPECT_EQ(stage.grid->selectdatePickerview()->selectedRowInComponent(0), 2020 - 1901);
    }
}

TEST(TdCalendarView, TouchesOnTheOpenPickerNeverReachTheDaysUnderneath)
{
    GridStage stage;
    stage.tap({ 160, 30 });
    // The toolbar between its buttons, and the gap between the two wheels.
    qk::PickerView* picker = stage.grid->selectdatePickerview().get();
    double gap = (picker->viewNamed("wheel0")->frame().maxX() + picker->viewNamed("wheel1")->frame().minX()) / 2;
    Rect bar = stage.grid->selectdateToolbar()->frame();
    for (Point p : { Point { 160, bar.y() + 22 }, Point { gap, picker->frame().y() + 120 } }) {
        stage.tap(p);
        stage.drag(p, p + Point { -100, 0 });
    }
    EXPECT_TRUE(stage.root->opened.empty());
    EXPECT_EQ(stage.shown(), std::make_pair(2020, 5));
    EXPECT_FALSE(picker->isHidden());
}

// The grid decides its month when it is made: a tap finds its day before anything was drawn.
TEST(TdCalendarView, ATapFindsItsDayBeforeTheGridWasEverDrawn)
{
    gridtest::BundleSandbox sandbox;
    qk::testing::VirtualClockGuard clock(at(2015, 2, 10));
    auto root = std::make_shared<MainScreen>();
    auto window = std::make_shared<qk::Window>(Rect { 0, 0, 320, 568 });
    window->addSubview(root->view);
    auto grid = TdCalendarView::initWithFrame({ 0, 0, 320, 519 });
    root->view->insertSubview(grid, 0);
    grid->setRootController(root);
    // February 2015 begins on a Sunday: the 14th is the last cell of the second row.
    Point cell { 6.5 * 320 / 7, 105 + 66 + 20 };
    window->sendTouch(qk::TouchPhase::Began, cell);
    window->sendTouch(qk::TouchPhase::Ended, cell);
    EXPECT_EQ(root->opened, std::vector<std::string> { "YJX_" });
    EXPECT_EQ(grid->currentSelectDate().day, 14);
}

// Actions a layout may bind: the day page of the shown month and the memo list go through the main
// screen, the snapshot of a month turn leaves first; a swipe recogniser opens the tools page once.
TEST(TdCalendarView, LayoutActionsGoThroughTheMainScreen)
{
    GridStage stage(qk::DeviceClass::Phone4, at(2015, 3, 31, 14, 25));
    stage.grid->movePrevMonth();
    stage.settle();
    ASSERT_TRUE(stage.grid->viewImageView());
    EXPECT_FALSE(stage.grid->viewImageView()->isHidden());
    stage.grid->buttonPressedYJ();
    EXPECT_TRUE(stage.grid->viewImageView()->isHidden());
    stage.grid->buttonPressedBW();
    EXPECT_EQ(stage.root->calls, (std::vector<std::string> { "day page 2015-2-28", "memo list" }));

    stage.root->calls.clear();
    auto swipe = std::make_shared<qk::SwipeGestureRecognizer>(
        qk::Owner {}, [&](qk::GestureRecognizer& recognizer) { stage.grid->handleSwipeFrom(recognizer); });
    swipe->setDirection(qk::SwipeGestureRecognizer::Left);
    stage.root->view->addGestureRecognizer(swipe);
    stage.drag({ 250, 300 }, { 100, 300 });
    stage.drag({ 250, 300 }, { 100, 300 });
    EXPECT_EQ(stage.root->calls, std::vector<std::string> { "OpenSheZhi" });
    EXPECT_TRUE(stage.root->view->gestureRecognizers().empty());
}

// A reload that changes nothing the grid shows leaves its drawing alone: a save or a
// page closing over the main screen repaints only what changed.
TEST(TdCalendarView, AReloadRedrawsOnlyWhenTheGridChanges)
{
    GridStage stage;
    stage.window->paint();
    ASSERT_FALSE(stage.grid->needsDisplay());
    stage.grid->reload();
    EXPECT_FALSE(stage.grid->needsDisplay());
    setMondayFirst(true);
    stage.grid->reload();
    EXPECT_TRUE(stage.grid->needsDisplay());
    stage.window->paint();
    stage.clock.advance(86400.0); // a new day moves the today mark
    stage.grid->reload();
    EXPECT_TRUE(stage.grid->needsDisplay());
}
