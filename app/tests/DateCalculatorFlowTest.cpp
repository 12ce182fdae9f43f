// The date calculator reached from the main screen: 设置, the tools page, entry 111; both modes,
// both calendars and the pickers.
#include "MainScreenStage.h"
#include "engine/QKGlobalCaptions.h"
#include "pages/Subsystems.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "tools/QKRiQiTuiSuanViewController.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

// Width and height of the current screen, such as "320x568", used in screenshot names. It reads
// the shared screen, so the tests call it once the run for their device is built.
std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

// Launches the app and taps through to the calculator. The steps use EXPECT because ASSERT returns
// from its function, which a constructor does not allow; a walk that fails therefore leaves page
// null, and the tests assert page before using it.
struct CalculatorRun {
    explicit CalculatorRun(qk::DeviceClass device, std::string dateTime = "2020-05-22 10:00:00")
        : stage({ .device = device, .dateTime = std::move(dateTime) })
    {
        registerToolsPages();
        registerCalendarPages();
        EXPECT_TRUE(stage.launch());
        EXPECT_TRUE(tap("btnshezhi"));
        EXPECT_TRUE(tap("entry111"));
        page = dynamic_cast<QKRiQiTuiSuanViewController*>(stage.app->navigation->topViewController());
    }
    // Taps by view name or by caption, then lets a second pass so that what the tap started can
    // settle. The answer is the harness's own, taken before the time passes.
    bool tap(const std::string& name)
    {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    // The interval is shown as a button's title, so it is read from there. Needs a non-null page.
    std::string result() { return page->textButton->currentTitle(); }

    MainScreenStage stage;
    // Not owned: the controller belongs to the navigation stack, so this must not be used once the
    // page has been left.
    QKRiQiTuiSuanViewController* page = nullptr;
};

TEST(DateCalculatorFlow, IntervalAndMovingModesByTaps)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        CalculatorRun run(device);
        ASSERT_TRUE(run.page);
        std::string size = sizeName();
        // Opens on today and a week later: a Friday and the next Friday.
        EXPECT_EQ(run.page->gongliDateShowButton->currentTitle(), "开始时间　　　　　　2020-05-22");
        EXPECT_EQ(run.page->nongliDateShowButton->currentTitle(), "结束时间　　　　　　2020-05-29");
        // Friday the 22nd to Friday the 29th is 7 days. One end is counted and the other is not:
        // with both, the working days would be 6.
        EXPECT_EQ(run.result(), "间隔7天，其中5个工作日。");
        run.stage.harness->saveScreenshot("date-calculator-" + size + "-interval");

        // The solar picker for the end date: the 25th, then the count.
        ASSERT_TRUE(run.tap("nongliDateShowButton"));
        ASSERT_TRUE(run.page->selectdatePickerview);
        // Opening on the 29th shows that the picker edits the end date, not the start.
        EXPECT_EQ(qk::components(run.page->selectdatePickerview->date()).civilDate(), (qk::CivilDate { 2020, 5, 29 }));
        EXPECT_EQ(
            qk::components(*run.page->selectdatePickerview->minimumDate()).civilDate(), (qk::CivilDate { 1931, 1, 1 }));
        EXPECT_EQ(qk::components(*run.page->selectdatePickerview->maximumDate()).civilDate(),
            (qk::CivilDate { 2099, 12, 31 }));
        run.stage.harness->saveScreenshot("date-calculator-" + size + "-solar-picker");
        // The date is set on the picker directly; it reaches the button's title through the OK tap
        // that follows.
        run.page->selectdatePickerview->setDate(qk::dateFrom(2020, 5, 25));
        ASSERT_TRUE(run.tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
        EXPECT_EQ(run.page->nongliDateShowButton->currentTitle(), "结束时间　　　　　　2020-05-25");
        ASSERT_TRUE(run.tap("getDateCount"));
        // Friday to Monday: 3 days, of which Saturday and Sunday drop out, leaving 1 working day.
        EXPECT_EQ(run.result(), "间隔3天，其中1个工作日。");

        // Moving: tomorrow's line, then working days from the Friday.
        ASSERT_TRUE(run.tap("riqituisuanButton"));
        EXPECT_TRUE(run.page->nongliDateShowButton->isHidden());
        EXPECT_EQ(run.page->numTextField->text(), "1");
        // N is 1 and weekends still count, so Friday the 22nd moves to Saturday the 23rd.
        EXPECT_EQ(run.page->ContentLabel->text(), "公历   2020-05-23   闰四月初一    周六");
        run.stage.harness->saveScreenshot("date-calculator-" + size + "-moving");
        ASSERT_TRUE(run.tap("weekButton"));
        // With weekFlag at 1 weekends are skipped: one day on from Friday is Monday the 25th, not
        // Saturday the 23rd.
        EXPECT_EQ(run.page->weekFlag, 1u);
        ASSERT_TRUE(run.tap("queryButton"));
        // substr counts UTF-8 bytes: 6 for 公历, 3 spaces, 10 for the date and 3 more spaces make
        // 22. The lunar date and the weekday after them are left out.
        EXPECT_EQ(run.page->ContentLabel->text().substr(0, 22), "公历   2020-05-25   ");
        // The number pad: ten, Done, earlier.
        ASSERT_TRUE(run.tap("numTextField"));
        // The field holds "1" and takes digits: the x leaves no trace and the 0 makes it "10".
        run.stage.harness->type("x");
        run.stage.harness->type("0");
        qk::Keyboard::shared().pressDone();
        run.stage.harness->advance(1);
        EXPECT_EQ(run.page->numTextField->text(), "10");
        ASSERT_TRUE(run.tap("forButton"));
        ASSERT_TRUE(run.tap("queryButton"));
        // Ten working days back from Friday the 22nd: the 21st to the 18th are four, the 15th to
        // the 11th five more, and the tenth is Friday the 8th.
        EXPECT_EQ(run.page->ContentLabel->text().substr(0, 22), "公历   2020-05-08   ");
        // Back to the interval and again: 向后 and 包含周末 are reset, N is kept.
        ASSERT_TRUE(run.tap("riqijisuanButton"));
        EXPECT_FALSE(run.page->nongliDateShowButton->isHidden());
        ASSERT_TRUE(run.tap("riqituisuanButton"));
        // 1 is the later direction, 0 the earlier one that forButton had set.
        EXPECT_EQ(run.page->afertFlag, 1u);
        EXPECT_EQ(run.page->weekFlag, 0u);
        EXPECT_EQ(run.page->numTextField->text(), "10");
        ASSERT_TRUE(run.tap("PressBack"));
        EXPECT_TRUE(run.stage.harness->find("QKToolsView"));
    }
}

// The moving tab holds a 向后 radio (backButton): Escape is the page's 返回 all the same, and the
// direction stays as it was.
TEST(DateCalculatorFlow, EscapeOnTheMovingTabLeavesThePage)
{
    CalculatorRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.page);
    ASSERT_TRUE(run.tap("riqituisuanButton"));
    ASSERT_TRUE(run.tap("forButton"));
    EXPECT_EQ(run.page->afertFlag, 0u);
    EXPECT_TRUE(run.stage.harness->press(qk::Key::Escape));
    // Read before time advances, while the page is still there to ask.
    EXPECT_EQ(run.page->afertFlag, 0u) << "向后 is not pressed";
    run.stage.harness->advance(1);
    EXPECT_TRUE(run.stage.harness->find("QKToolsView"));
    // The tools page being found is half of the proof; the calculator's own view must be gone too.
    EXPECT_FALSE(run.stage.harness->find("QKRiQiTuiSuanView"));
}

TEST(DateCalculatorFlow, ALunarPickCountsOnlyOnceConfirmed)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        CalculatorRun run(device);
        ASSERT_TRUE(run.page);
        ASSERT_TRUE(run.tap("nongliSelected"));
        EXPECT_EQ(run.page->gongNongFlag, 1u);
        // Four characters and four wide spaces at 3 bytes each make 24, so the cut falls just
        // before the lunar date.
        EXPECT_EQ(run.page->gongliDateShowButton->currentTitle().substr(0, 24), "开始时间　　　　");
        ASSERT_TRUE(run.tap("getDateCount"));
        EXPECT_EQ(run.result(), "间隔7天，其中5个工作日。");

        // Wheels for the start, turned, then cancelled: nothing changes.
        ASSERT_TRUE(run.tap("gongliDateShowButton"));
        // The lunar wheels are the member with the doubled w; the solar picker is the one without.
        ASSERT_TRUE(run.page->selectdatePickervieww);
        EXPECT_FALSE(run.page->selectdatePickervieww->isHidden());
        run.stage.harness->saveScreenshot("date-calculator-" + sizeName() + "-lunar-picker");
        // Kept for both swipes. Forty points in from the right edge lies the day wheel, dragged
        // 120 points down across its middle.
        auto wheels = run.page->selectdatePickervieww->frame();
        // StringTemp follows the wheels before anything is confirmed, so it tells whether the
        // swipe turned them.
        std::string shownPick = run.page->StringTemp;
        run.stage.harness->swipe(
            { wheels.maxX() - 40, wheels.midY() - 60 }, { wheels.maxX() - 40, wheels.midY() + 60 });
        run.stage.harness->advance(1);
        EXPECT_NE(run.page->StringTemp, shownPick); // the day wheel turned
        std::string title = run.page->gongliDateShowButton->currentTitle();
        ASSERT_TRUE(run.tap(QKGlobal::GetCaptionByKey("QKApp_Cancel")));
        EXPECT_TRUE(run.page->selectdatePickervieww->isHidden());
        EXPECT_EQ(run.page->gongliDateShowButton->currentTitle(), title);
        // startNL holds the lunar start as a solar date; the cancelled turn has not reached it.
        EXPECT_EQ(run.page->startNL, "2020-05-22");
        ASSERT_TRUE(run.tap("getDateCount"));
        EXPECT_EQ(run.result(), "间隔7天，其中5个工作日。");

        // Confirmed, the pick is the start; the solar calendar forgets it.
        ASSERT_TRUE(run.tap("gongliDateShowButton"));
        run.stage.harness->swipe(
            { wheels.maxX() - 40, wheels.midY() - 60 }, { wheels.maxX() - 40, wheels.midY() + 60 });
        run.stage.harness->advance(1);
        ASSERT_TRUE(run.tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
        EXPECT_NE(run.page->startNL, "2020-05-22");
        EXPECT_EQ(run.page->gongliDateShowButton->currentTitle(), "开始时间　　　　" + run.page->StringTemp);
        ASSERT_TRUE(run.tap("gongliSelected"));
        ASSERT_TRUE(run.tap("nongliSelected"));
        // Going to the solar calendar and back leaves startNL empty, so the confirmed day is not
        // carried over.
        EXPECT_TRUE(run.page->startNL.empty());
    }
}

TEST(DateCalculatorFlow, ALeapMonthSaysSoAndAMoveBeyondTheCalendarIsRefused)
{
    // 2023-03-22 is the first day of the leap second month.
    CalculatorRun run(qk::DeviceClass::Phone4, "2023-03-21 10:00:00");
    ASSERT_TRUE(run.page);
    ASSERT_TRUE(run.tap("riqituisuanButton"));
    EXPECT_EQ(run.page->ContentLabel->text(), "公历   2023-03-22   闰二月初一    周三");

    // The lunar start: today is 二月三十; the month wheel turned on by one is the leap month,
    // whose 29 days end on 廿九.
    ASSERT_TRUE(run.tap("nongliSelected"));
    EXPECT_EQ(run.page->gongliDateShowButton->currentTitle(), "开始时间　　　　2023年二月三十 ");
    ASSERT_TRUE(run.tap("gongliDateShowButton"));
    ASSERT_TRUE(run.page->selectdatePickervieww);
    auto* wheels = dynamic_cast<qk::PickerView*>(run.page->selectdatePickervieww->viewNamed("chineseDatePicker"));
    ASSERT_TRUE(wheels);
    // The selected row of component 1, the month wheel, gives a point that is sure to lie on that
    // wheel.
    auto* month = wheels->viewForRow(wheels->selectedRowInComponent(1), 1);
    ASSERT_TRUE(month);
    qk::Rect row = month->bounds();
    // A null target converts the point to window coordinates, which the harness expects.
    run.stage.harness->wheel(month->convertPointTo(row.center(), nullptr), 1);
    run.stage.harness->advance(1);
    ASSERT_TRUE(run.tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    EXPECT_EQ(run.page->gongliDateShowButton->currentTitle(), "开始时间　　　　2023年闰二月廿九 ");
    // 22 March is the first of the leap month, so its 29th day is 28 days later, 19 April. Day 30
    // does not exist there and becomes 廿九.
    EXPECT_EQ(run.page->startNL, "2023-04-19");
    run.stage.harness->saveScreenshot("date-calculator-" + sizeName() + "-leap-month");

    // 999999 days back lands some 2700 years before the calendar's first year.
    ASSERT_TRUE(run.tap("numTextField"));
    // Removes the "1" already in the field; otherwise the digits would be typed after it.
    run.stage.harness->press(qk::Key::Backspace);
    run.stage.harness->type("999999");
    qk::Keyboard::shared().pressDone();
    run.stage.harness->advance(1);
    EXPECT_EQ(run.page->numTextField->text(), "999999");
    ASSERT_TRUE(run.tap("forButton"));
    ASSERT_TRUE(run.tap("queryButton"));
    // The refusal takes the place of the date line in the same label.
    EXPECT_EQ(run.page->ContentLabel->text(), "推算的日期超出了日历的年份范围");
    run.stage.harness->saveScreenshot("date-calculator-" + sizeName() + "-out-of-range");
}

} // namespace
