#include "calendar/ExNongLiViewController.h"
#include "GridTestSupport.h"
#include "WheelTurner.h"
#include "engine/IDJCalendarUtil.h"
#include "engine/IDJChineseCalendar.h"
#include "pages/IDNLDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using qk::Rect;

// A page as the memo and birthday editors build one: the picker's controller loaded first, its
// view near the bottom at full width and 216 high, the page as its delegate.
class PickerPage : public qk::ApplicationDelegate, public IDNLDelegate {
public:
    explicit PickerPage(int pickerFlag)
        : flag(pickerFlag)
    {
    }
    bool didFinishLaunching(qk::Application&) override
    {
        Rect screen = qk::Screen::main().bounds();
        window = std::make_shared<qk::Window>(screen);
        auto page = std::make_shared<qk::View>(screen);
        page->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
        window->addSubview(page);
        picker = flag == 0 ? std::make_shared<ExNongLiViewController>() : ExNongLiViewController::initWithFlag(flag);
        picker->view()->setFrame({ 0, screen.height() - 216 - 40, screen.width(), 216 });
        picker->setDelegate(this);
        page->addSubview(picker->view());
        window->makeKeyAndVisible();
        return true;
    }

    struct Pick {
        std::string year, month, day;
    };
    void notifyNewCalendar(IDJCalendar& calendar) override
    {
        ASSERT_NE(dynamic_cast<IDJChineseCalendar*>(&calendar), nullptr);
        picks.push_back({ calendar.year(), calendar.month(), calendar.day() });
    }

    int flag = 0;
    std::shared_ptr<qk::Window> window;
    std::shared_ptr<ExNongLiViewController> picker;
    std::vector<Pick> picks;
};

struct PickerRun {
    PickerRun(int flag, const std::string& dateTime, qk::DeviceClass device = qk::DeviceClass::Phone4)
    {
        app = std::make_shared<PickerPage>(flag);
        qk::testing::AppHarness::Options options;
        options.dateTime = dateTime;
        options.device = device;
        harness.emplace([this] { return app; }, options);
        EXPECT_TRUE(harness->launch());
        harness->advance(1);
    }
    ~PickerRun() { qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4); }

    qk::PickerView& wheels() { return *app->picker->chineseDatePicker(); }
    std::string shown(int component)
    {
        int row = wheels().selectedRowInComponent(component);
        return app->picker->titleForRow(wheels(), row, component).string();
    }
    void turn(int component, int row)
    {
        Rect reach = app->picker->view()->convertRectTo(app->picker->view()->bounds(), nullptr);
        wheeltest::turnWheel(*harness, wheels(), component, row, reach);
    }
    int rowOf(int component, const std::string& title)
    {
        for (int row = 0; row < wheels().numberOfRowsInComponent(component); ++row) {
            if (app->picker->titleForRow(wheels(), row, component).string() == title)
                return row;
        }
        ADD_FAILURE() << "no row " << title << " on wheel " << component;
        return 0;
    }

    gridtest::BundleSandbox sandbox;
    std::shared_ptr<PickerPage> app;
    std::optional<qk::testing::AppHarness> harness;
};

// The date exists in the picker's engine: its month key is one of the year's, the day one of the
// month's, and the solar date it converts to converts back to it.
void expectExists(const PickerPage::Pick& pick)
{
    SCOPED_TRACE(pick.year + " " + pick.month + " " + pick.day);
    IDJChineseCalendar model;
    unsigned year = unsigned(std::stoul(pick.year));
    auto months = model.monthsInYear(year);
    ASSERT_NE(std::find(months.begin(), months.end(), pick.month), months.end());
    auto days = model.daysInMonth(pick.month, year);
    ASSERT_NE(std::find(days.begin(), days.end(), pick.day), days.end());
    unsigned day = unsigned(std::stoul(pick.day));
    auto solar = IDJCalendarUtil::toSolarDateWithYear(year, pick.month, day);
    auto back = IDJCalendarUtil::toChineseDateWithYear(
        unsigned(solar.year), std::to_string(solar.month), unsigned(solar.day));
    EXPECT_EQ(back,
        (qk::CivilDate { int(year), int(IDJCalendarUtil::monthFromMineToCppWithYear(year, pick.month)), int(day) }));
}

} // namespace

TEST(ExNongLiPicker, OpensOnTodaysLunarDateOrOnAMothersMiddleYear)
{
    struct Case {
        int flag;
        std::string first, last, year;
        int yearRow;
        std::string modelYear;
    } cases[] = {
        { 0, "1901", "2049", "2015年", 2015 - 1901, "2015" },
        { 1, "1972", "1999", "1986年", 14, "1986" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        PickerRun run(c.flag, "2016-01-15 10:00:00");
        const auto& years = run.app->picker->yearsMutArray();
        EXPECT_EQ(years.front(), c.first);
        EXPECT_EQ(years.back(), c.last);
        EXPECT_EQ(run.wheels().selectedRowInComponent(ExNongLiViewController::Year), c.yearRow);
        EXPECT_EQ(run.shown(ExNongLiViewController::Year), c.year);
        // Lunar 2015, twelfth month, day 6; the model's year is the one its wheel shows, so that a
        // turn of the month or day wheel alone reports that year.
        EXPECT_EQ(run.app->picker->monthsMutArray().size(), 12u);
        EXPECT_EQ(run.shown(ExNongLiViewController::Month), "腊月");
        EXPECT_EQ(run.shown(ExNongLiViewController::Day), "初六");
        EXPECT_EQ(run.app->picker->chineseCalender()->year(), c.modelYear);
        // The delegate was set after loading, so the first notification reached no one.
        EXPECT_TRUE(run.app->picks.empty());
    }
}

TEST(ExNongLiPicker, TurningThroughALeapMonthHandsOnlyDatesThatExist)
{
    PickerRun run(0, "2016-01-15 10:00:00");
    using C = ExNongLiViewController;
    run.turn(C::Year, 2033 - 1901);
    ASSERT_EQ(run.app->picker->monthsMutArray().size(), 13u);
    EXPECT_EQ(run.app->picker->titleForRow(run.wheels(), 10, C::Month).string(), "冬月");
    EXPECT_EQ(run.app->picker->titleForRow(run.wheels(), 11, C::Month).string(), "闰冬月");
    EXPECT_EQ(run.app->picker->monthsMutArray()[11], "b-11");
    run.harness->saveScreenshot("lunar-picker-2033-320x568");

    // The leap eleventh month, on its last day; then a year without leap months.
    run.turn(C::Month, 11);
    EXPECT_EQ(run.app->picker->chineseCalender()->month(), "b-11");
    run.turn(C::Day, int(run.app->picker->daysMutArray().size()) - 1);
    run.turn(C::Year, 2034 - 1901);
    EXPECT_EQ(run.app->picker->monthsMutArray().size(), 12u);
    EXPECT_EQ(run.app->picker->chineseCalender()->month(), "a-11");
    EXPECT_EQ(run.shown(C::Month), "冬月");
    EXPECT_EQ(run.shown(C::Day),
        run.app->picker->titleForRow(run.wheels(), run.wheels().selectedRowInComponent(C::Day), C::Day).string());

    ASSERT_FALSE(run.app->picks.empty());
    EXPECT_EQ(run.app->picks.back().year, "2034");
    EXPECT_EQ(run.app->picks.back().month, "a-11");
    for (const auto& pick : run.app->picks)
        expectExists(pick);
}

TEST(ExNongLiPicker, DayThirtyBecomesTheLastDayOfAShorterMonth)
{
    // Lunar 2015: the twelfth month has 29 days and the eleventh 30.
    PickerRun run(0, "2016-01-15 10:00:00");
    using C = ExNongLiViewController;
    IDJChineseCalendar model;
    auto length = [&](const std::string& month) { return model.daysInMonth(month, 2015).size(); };
    int longMonth = -1, shortMonth = -1;
    const auto& months = run.app->picker->monthsMutArray();
    for (int row = 0; row < int(months.size()); ++row) {
        if (length(months[row]) == 30 && longMonth < 0)
            longMonth = row;
        if (length(months[row]) == 29 && longMonth >= 0 && shortMonth < 0)
            shortMonth = row;
    }
    ASSERT_GE(shortMonth, 0);
    run.turn(C::Month, longMonth);
    run.turn(C::Day, 29);
    EXPECT_EQ(run.app->picks.back().day, "30");
    run.turn(C::Month, shortMonth);
    EXPECT_EQ(run.app->picks.back().day, "29");
    EXPECT_EQ(run.shown(C::Day), "廿九");
    for (const auto& pick : run.app->picks)
        expectExists(pick);
}
