// The almanac page reached from the main screen: a tap on the sexagenary year line under the
// month title opens today's page, with the main screen as the page's root.
#include "MainScreenStage.h"
#include "almanac/YJAlgorithmViewController.h"
#include "calendar/QKSelectDateViewController.h"
#include "calendar/SelectDatePage.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "pages/Subsystems.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <functional>

using mainscreen::MainScreenStage;

namespace {

struct YearLineRun {
    YearLineRun(qk::DeviceClass device, std::string dateTime, bool traditional = false, bool serverDown = false)
        : stage(MainScreenStage::Options {
            .device = device, .dateTime = std::move(dateTime), .before = [traditional, serverDown] {
                if (traditional)
                    QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
                if (serverDown)
                    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
            } })
    {
        registerCalendarPages();
        registerAlmanacPages();
        EXPECT_TRUE(stage.launch());
    }

    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    // Taps the year line where the grid draws it and returns the page it opened.
    YJAlgorithmViewController* tapYearLine()
    {
        stage.app->window->paint();
        auto& grid = *stage.root().tdCalendarView;
        auto header = grid.model().header(grid.frame().width());
        EXPECT_FALSE(header.yearLine.empty());
        qk::Point onText = header.yearLineOrigin;
        onText.x += 20;
        onText.y += 8;
        stage.harness->tap(grid.convertPointTo(onText, nullptr));
        stage.harness->advance(1);
        return dynamic_cast<YJAlgorithmViewController*>(top());
    }
    std::string text(YJAlgorithmViewController& page, std::string_view name)
    {
        auto* label = dynamic_cast<qk::Label*>(page.writeView->viewNamed(name));
        return label ? label->text() : "<missing " + std::string(name) + ">";
    }

    MainScreenStage stage;
};

} // namespace

TEST(AlmanacPageFlow, TheYearLineOpensTodaysPageTwiceAndItsSearchReachesTheGrid)
{
    for (bool serverDown : { false, true }) {
        SCOPED_TRACE(serverDown ? "server down" : "server up");
        YearLineRun run(qk::DeviceClass::Phone4, "2026-12-03 09:00:00", false, serverDown);
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            auto* page = run.tapYearLine();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->myCurrentDate().year, 2026);
            EXPECT_EQ(page->myCurrentDate().month, 12);
            EXPECT_EQ(page->myCurrentDate().day, 3);
            EXPECT_EQ(run.text(*page, "dayNumber"), "3");
            if (visit == 0 && !serverDown)
                run.stage.harness->saveScreenshot("almanac-from-year-line-320x568");
            ASSERT_TRUE(run.stage.harness->tap("backButton"));
            run.stage.harness->advance(1);
            EXPECT_EQ(run.top(), &run.stage.root());
        }
        // The page's search answers to the main screen: 择吉 → 婚嫁 → 嫁娶 marks December.
        auto* page = run.tapYearLine();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(run.stage.harness->tap("zeJiButton"));
        run.stage.harness->advance(1);
        auto* list = dynamic_cast<QKSelectDateViewController*>(run.top());
        ASSERT_NE(list, nullptr);
        run.stage.harness->tapRow(*list->tView, { 0, 0 });
        auto* items = dynamic_cast<SelectDatePage*>(run.top());
        ASSERT_NE(items, nullptr);
        run.stage.harness->tapRow(*items->tView, { 0, 0 });
        run.stage.harness->advance(1);
        EXPECT_EQ(run.top(), &run.stage.root());
        auto& grid = *run.stage.root().tdCalendarView;
        ASSERT_TRUE(grid.zrDates());
        EXPECT_EQ(grid.zrDates()->size(), 4u);
        EXPECT_EQ(grid.zrText(), "8");
    }
}

TEST(AlmanacPageFlow, ALeapMonthDayOnEveryDeviceClassInBothScripts)
{
    struct Device {
        qk::DeviceClass device;
        const char* name;
    } devices[] = { { qk::DeviceClass::Phone35, "320x480" }, { qk::DeviceClass::Phone4, "320x568" },
        { qk::DeviceClass::Phone47, "375x667" }, { qk::DeviceClass::Phone55, "414x736" } };
    for (const auto& d : devices) {
        for (bool traditional : { false, true }) {
            SCOPED_TRACE(std::string(d.name) + (traditional ? " traditional" : " simplified"));
            YearLineRun run(d.device, "2025-07-25 10:00:00", traditional);
            auto* page = run.tapYearLine();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(run.text(*page, "lunarDate"), traditional ? "閏六月初一 " : "闰六月初一 ");
            // The strip under the status bar is the red header's, down from the top edge.
            EXPECT_EQ(page->blackView->backgroundColor(), page->backColor->backgroundColor());
            EXPECT_EQ(page->blackView->frame().maxY(), page->backColor->frame().y());
            // Both Pengzu sayings show whole, in the font that grows with the screen.
            auto* pengzu = dynamic_cast<qk::Label*>(page->writeView->viewNamed("pengzu"));
            ASSERT_NE(pengzu, nullptr);
            EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*pengzu)) << pengzu->text();
            std::string name = std::string("almanac-2025-07-25-") + (traditional ? "ft-" : "") + d.name;
            run.stage.harness->saveScreenshot(name);
            ASSERT_TRUE(run.stage.harness->tap("varirAction"));
            run.stage.harness->advance(1);
            run.stage.harness->saveScreenshot(name + "-hours");
        }
    }
}

namespace {

qk::CivilDate shownDay(YJAlgorithmViewController& page)
{
    const auto& date = page.myCurrentDate();
    return { date.year, date.month, date.day };
}

} // namespace

// On a desktop the day turns as the swipes turn it: the wheel over the day's blocks, the left and
// right arrows and Page Up and Down. Escape closes a block's explanation before it leaves the page.
TEST(AlmanacPageFlow, TheWheelArrowsAndPageKeysTurnTheDayAndEscapeClosesAnExplanation)
{
    YearLineRun run(qk::DeviceClass::Phone4, "2026-12-03 09:00:00");
    auto& harness = *run.stage.harness;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        auto* page = run.tapYearLine();
        ASSERT_NE(page, nullptr);
        qk::Point blocks = page->writeView->convertPointTo(page->writeView->bounds().center(), nullptr);
        struct Step {
            const char* name;
            std::function<bool()> act;
            qk::CivilDate day;
        } steps[] = {
            { "right", [&] { return harness.press(qk::Key::Right); }, { 2026, 12, 4 } },
            { "page down", [&] { return harness.press(qk::Key::PageDown); }, { 2026, 12, 5 } },
            { "left", [&] { return harness.press(qk::Key::Left); }, { 2026, 12, 4 } },
            { "page up", [&] { return harness.press(qk::Key::PageUp); }, { 2026, 12, 3 } },
            { "wheel towards the user", [&] { return harness.wheel(blocks, 1); }, { 2026, 12, 4 } },
            { "wheel away, two steps", [&] { return harness.wheel(blocks, -2); }, { 2026, 12, 2 } },
            { "half a step", [&] { return harness.wheel(blocks, 0.5); }, { 2026, 12, 2 } },
            { "the other half", [&] { return harness.wheel(blocks, 0.5); }, { 2026, 12, 3 } },
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_TRUE(step.act());
            harness.advance(1);
            EXPECT_EQ(shownDay(*page), step.day);
        }
        EXPECT_EQ(run.text(*page, "dayNumber"), "3");

        // The explanation of 宜忌冲煞 lies over the blocks: the keys leave the day as it is, and
        // Escape presses its 关闭, not the page's way back.
        ASSERT_TRUE(harness.tap("detail102"));
        harness.advance(1);
        ASSERT_FALSE(page->detailScrollView->isHidden());
        EXPECT_EQ(page->grayTitleLabel->text(), "宜忌冲煞");
        if (visit == 0)
            harness.saveScreenshot("almanac-explanation-before-escape-320x568");
        harness.press(qk::Key::Right);
        harness.advance(1);
        EXPECT_EQ(shownDay(*page), (qk::CivilDate { 2026, 12, 3 }));
        EXPECT_TRUE(harness.press(qk::Key::Escape));
        harness.advance(1);
        EXPECT_TRUE(page->detailScrollView->isHidden());
        EXPECT_TRUE(page->grayView->isHidden());
        EXPECT_EQ(run.top(), page);

        // With the explanation gone, Escape leaves the page.
        EXPECT_TRUE(harness.press(qk::Key::Escape));
        harness.advance(1);
        EXPECT_EQ(run.top(), &run.stage.root());
    }
}

// The date chooser under the month title turns its wheels by the arrow keys, the one the pointer
// is over (where the mouse last clicked or turned its wheel).
TEST(AlmanacPageFlow, TheArrowKeysTurnTheDateChoosersWheelUnderThePointer)
{
    YearLineRun run(qk::DeviceClass::Phone4, "2026-12-03 09:00:00");
    auto& harness = *run.stage.harness;
    auto* page = run.tapYearLine();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(harness.tap("monthTitle"));
    harness.advance(1);
    auto* chooser = harness.find("DatePicker_Toolbar");
    ASSERT_NE(chooser, nullptr);
    auto* dates = dynamic_cast<qk::DatePicker*>(chooser->viewNamed("datePicker"));
    ASSERT_NE(dates, nullptr);
    qk::View* days = dates->pickerView().viewNamed("wheel2");
    qk::View* months = dates->pickerView().viewNamed("wheel1");
    ASSERT_TRUE(days && months);
    auto centre = [](qk::View* view) { return view->convertPointTo(view->bounds().center(), nullptr); };

    harness.tap(centre(days)); // the middle row: the wheel stays
    for (qk::Key key : { qk::Key::Down, qk::Key::Down, qk::Key::Down, qk::Key::Up })
        EXPECT_TRUE(harness.press(key));
    harness.advance(1);
    harness.tap(centre(months));
    EXPECT_TRUE(harness.press(qk::Key::Up));
    harness.advance(1);
    harness.saveScreenshot("almanac-date-chooser-arrow-keys-320x568");
    ASSERT_TRUE(harness.tap("doneView"));
    harness.advance(1);
    EXPECT_EQ(shownDay(*page), (qk::CivilDate { 2026, 11, 5 }));
    EXPECT_EQ(harness.find("DatePicker_Toolbar"), nullptr);
}
