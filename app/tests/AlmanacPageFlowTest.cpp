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
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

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
