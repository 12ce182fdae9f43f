// The almanac page, opened through the page registry in a headless application.
#include "almanac/YJAlgorithmViewController.h"
#include "almanac/tests/AlmanacPageStage.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(YJAlgorithmViewController, ADayInBothScriptsOnTwoPhones)
{
    struct Case {
        qk::DeviceClass device;
        Script script;
        const char* shot;
        const char* pillarLine;
        const char* chong;
        double dayFont;
    };
    const Case cases[] {
        { qk::DeviceClass::Phone4, Script::Simplified, "almanac-320x568-simplified",
            "丙申年(猴年)  庚寅月  甲子日  己巳时", "冲马", 70 },
        { qk::DeviceClass::Phone4, Script::Traditional, "almanac-320x568-traditional",
            "丙申年(猴年)  庚寅月  甲子日  己巳時", "沖馬", 70 },
        { qk::DeviceClass::Phone47, Script::Simplified, "almanac-375x667-simplified",
            "丙申年(猴年)  庚寅月  甲子日  己巳时", "冲马", 71 },
        { qk::DeviceClass::Phone47, Script::Traditional, "almanac-375x667-traditional",
            "丙申年(猴年)  庚寅月  甲子日  己巳時", "沖馬", 71 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        AlmanacPage stage(c.device, c.script, { 2016, 2, 12 });
        ASSERT_TRUE(stage.page);
        EXPECT_EQ(stage.text("monthTitle"), "2016年2月");
        EXPECT_EQ(stage.text("dayNumber"), "12");
        EXPECT_EQ(stage.label("dayNumber")->font().pointSize(), c.dayFont);
        EXPECT_EQ(stage.text("pillarLine"), c.pillarLine);
        EXPECT_EQ(stage.text("chong"), c.chong);
        EXPECT_EQ(stage.text("sha"), "煞南");
        for (int tag = 101; tag <= 106; ++tag)
            EXPECT_TRUE(stage.page->writeView->viewWithTag(tag)) << tag;
        std::string dump = stage.harness->dump();
        EXPECT_NE(dump.find("2016年2月"), std::string::npos);
        EXPECT_EQ(stage.page->luoPanArray().size(), 3u);
        // The 巳 hour of the clock (09:30) is highlighted.
        EXPECT_EQ(stage.label("hour5")->backgroundColor(), qk::Color::rgb255(199, 60, 22));
        stage.harness->saveScreenshot(c.shot);
    }
}

TEST(YJAlgorithmViewController, RefreshLeavesOnlyTheNewDate)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    std::size_t count = stage.page->writeView->subviews().size();
    stage.page->setMyCurrentDate({ 2026, 5, 3 });
    stage.page->intoTheView();
    EXPECT_EQ(stage.page->writeView->subviews().size(), count);
    EXPECT_EQ(stage.text("monthTitle"), "2026年5月");
    EXPECT_EQ(stage.text("dayNumber"), "3");
    for (const auto& view : stage.page->writeView->subviews()) {
        if (auto* label = dynamic_cast<qk::Label*>(view.get())) {
            EXPECT_EQ(label->text().find("2016"), std::string::npos) << label->name();
            EXPECT_EQ(label->text().find("丙申"), std::string::npos) << label->name();
        }
    }
    EXPECT_EQ(stage.page->baziDic().at("ri"), "丁丑"); // 2026-05-03
}

TEST(YJAlgorithmViewController, ActivitiesPlacedByTheirLength)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    auto* yi = dynamic_cast<qk::TextView*>(stage.page->writeView->viewNamed("YiString"));
    auto* ji = dynamic_cast<qk::TextView*>(stage.page->writeView->viewNamed("JiString"));
    ASSERT_TRUE(yi && ji);
    // The lists' words, broken into lines only between words.
    auto unwrapped = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    EXPECT_EQ(unwrapped(yi->text()), stage.page->YiString());
    EXPECT_EQ(unwrapped(ji->text()), stage.page->JiString());
    // A list that ends above the threshold leaves the avoided list on its line; a long one pushes
    // it below itself.
    if (yi->frame().maxY() <= 250)
        EXPECT_EQ(ji->frame().origin.y, 262);
    else
        EXPECT_GE(ji->frame().origin.y, yi->frame().maxY() - 5);
}

TEST(YJAlgorithmViewController, OutOfRangeDateShowsOnlyTheHeading)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2101, 1, 1 });
    EXPECT_EQ(stage.text("monthTitle"), "2101年1月");
    EXPECT_FALSE(stage.page->day());
    EXPECT_FALSE(stage.page->writeView->viewWithTag(101));
    EXPECT_TRUE(stage.page->luoPanArray().empty());
}

} // namespace
