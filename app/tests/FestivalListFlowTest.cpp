// The festival and holiday list reached the way a user reaches it: the festival button of the
// main screen, the mode switch and the region tabs, Return, and the button again.
#include "MainScreenStage.h"
#include "festivals/QKFestivalDescViewController.h"
#include "festivals/QKFestivalViewController.h"
#include "festivals/SectionsViewController.h"
#include "pages/Subsystems.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

// Taps the middle of a segment as a finger would.
void tapSegment(qk::testing::AppHarness& harness, qk::SegmentedControl& control, int segment)
{
    double fixed = 0;
    int shared = 0;
    for (int index = 0; index < control.numberOfSegments(); ++index) {
        fixed += control.widthForSegmentAtIndex(index);
        shared += control.widthForSegmentAtIndex(index) == 0 ? 1 : 0;
    }
    double sharedWidth = shared ? (control.bounds().width() - fixed) / shared : 0;
    double x = 0;
    for (int index = 0; index < segment; ++index) {
        double width = control.widthForSegmentAtIndex(index);
        x += width == 0 ? sharedWidth : width;
    }
    double width = control.widthForSegmentAtIndex(segment);
    x += (width == 0 ? sharedWidth : width) / 2;
    harness.tap(control.convertPointTo({ x, control.bounds().height() / 2 }, nullptr));
    harness.advance(1);
}

QKFestivalViewController* shownList(MainScreenStage& stage)
{
    auto* view = stage.harness->find("QKFestivalView");
    return view ? dynamic_cast<QKFestivalViewController*>(view->viewController()) : nullptr;
}

// Taps a row of the list, shows the description it opens, and goes back to the list.
std::string openDescription(MainScreenStage& stage, QKFestivalViewController& list, int row, const std::string& png)
{
    stage.harness->tapRow(*list.tView, { 0, row });
    stage.harness->advance(1);
    auto* view = stage.harness->find("QKFestivalDescView");
    auto* page = view ? dynamic_cast<QKFestivalDescViewController*>(view->viewController()) : nullptr;
    if (!page)
        return "<no description>";
    stage.harness->saveScreenshot(png);
    std::string name = page->lblJRName->text();
    page->PressReturn();
    stage.harness->advance(1);
    return name;
}

std::string title(MainScreenStage& stage)
{
    auto* label = stage.harness->find<qk::Label>("titleLabel");
    return label ? label->text() : "<no title>";
}

class FestivalListFlow : public ::testing::TestWithParam<qk::DeviceClass> { };

TEST_P(FestivalListFlow, HolidayYearAndRegionStayRightAndTheRegionLeftOpensAgain)
{
    const bool large = GetParam() == qk::DeviceClass::Phone55;
    const std::string device = large ? "414x736" : "320x568";
    MainScreenStage stage({ .device = GetParam(), .dateTime = "2026-02-17 10:00:00" });
    registerFestivalPages();
    ASSERT_TRUE(stage.launch());

    ASSERT_TRUE(stage.harness->tap("btnJR"));
    stage.harness->advance(1);
    auto* list = shownList(stage);
    ASSERT_TRUE(list);
    EXPECT_EQ(title(stage), "中国大陆节日");
    EXPECT_EQ(list->showGlCode(), "QKGJ_CN");

    // Holiday mode, then Taiwan and back: the mainland's 2026 list, titled so.
    tapSegment(*stage.harness, *list->segedSelectFestivalOrHoliday, 0);
    EXPECT_FALSE(list->bIsFestival());
    EXPECT_EQ(title(stage), "2026年中国大陆假期");
    tapSegment(*stage.harness, *list->segedSelectedCtrl, 2);
    EXPECT_EQ(title(stage), "2026年台湾假期");
    tapSegment(*stage.harness, *list->segedSelectedCtrl, 0);
    EXPECT_EQ(title(stage), "2026年中国大陆假期");
    EXPECT_EQ(list->shownHolidayYear(), "2026");
    EXPECT_EQ(list->tView->numberOfRowsInSection(0), 7);
    stage.harness->saveScreenshot("festival-list-flow-1-mainland-2026-" + device);

    // Holidays and festivals open descriptions written for them.
    EXPECT_EQ(openDescription(stage, *list, 1, "festival-description-chunjie-" + device), "春节");
    EXPECT_EQ(openDescription(stage, *list, 6, "festival-description-guoqing-" + device), "国庆节");
    EXPECT_EQ(openDescription(stage, *list, 2, "festival-description-qingming-" + device), "清明节");
    EXPECT_EQ(stage.harness->find("QKFestivalDescView"), nullptr);

    // The second control: none of its tabs is the mainland; Australia, then Return.
    tapSegment(*stage.harness, *list->segedSelectedCtrl, 5);
    EXPECT_EQ(list->segedSelectedSencondCtrl->selectedSegmentIndex(), -1);
    tapSegment(*stage.harness, *list->segedSelectedSencondCtrl, 2);
    EXPECT_EQ(list->showGlCode(), "QKGJ_ADLY");
    EXPECT_EQ(title(stage), "2026年澳大利亚假期");
    stage.harness->saveScreenshot("festival-list-flow-2-australia-2026-" + device);
    ASSERT_TRUE(stage.harness->tap("PressReturn"));
    stage.harness->advance(1);
    EXPECT_EQ(shownList(stage), nullptr);

    // Opened again, the list shows Australia, on the second control.
    ASSERT_TRUE(stage.harness->tap("btnJR"));
    stage.harness->advance(1);
    list = shownList(stage);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->showGlCode(), "QKGJ_ADLY");
    EXPECT_EQ(title(stage), "澳大利亚节日");
    EXPECT_EQ(list->segedSelectedSencondCtrl->selectedSegmentIndex(), 2);
    EXPECT_GT(list->tView->numberOfRowsInSection(0), 0);
    stage.harness->saveScreenshot("festival-list-flow-3-reopened-" + device);

    // The lists need no content server.
    ASSERT_TRUE(stage.harness->tap("PressReturn"));
    stage.harness->advance(1);
    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
    ASSERT_TRUE(stage.harness->tap("btnJR"));
    stage.harness->advance(1);
    list = shownList(stage);
    ASSERT_TRUE(list);
    EXPECT_GT(list->tView->numberOfRowsInSection(0), 0);
}

// The main screen with the tools and the festival pages; no content server, which the index and its
// search need none of.
bool launchForTheIndex(MainScreenStage& stage)
{
    registerToolsPages();
    registerFestivalPages();
    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
    return stage.launch();
}

bool tapAndWait(MainScreenStage& stage, const std::string& name)
{
    bool tapped = stage.harness->tap(name);
    stage.harness->advance(1);
    return tapped;
}

// 设置, 名词解释 (the festival index), its search field: a text no festival or term holds says so.
TEST(FestivalSearchFlow, ASearchThatFindsNothingSaysSo)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device, .dateTime = "2026-02-17 10:00:00" });
        const std::string size = std::to_string(int(qk::Screen::main().bounds().width())) + "x"
            + std::to_string(int(qk::Screen::main().bounds().height()));
        SCOPED_TRACE(size);
        ASSERT_TRUE(launchForTheIndex(stage));
        auto step = [&](const std::string& name) { return tapAndWait(stage, name); };
        for (int visit : { 1, 2 }) {
            SCOPED_TRACE(visit);
            ASSERT_TRUE(step("btnshezhi"));
            ASSERT_TRUE(step("entry108"));
            ASSERT_TRUE(step("searchBar.field"));
            auto* search = dynamic_cast<SectionsViewController*>(stage.app->navigation->topViewController());
            ASSERT_TRUE(search);
            ASSERT_TRUE(search->emptyLabel);
            // Nothing searched yet: no note.
            EXPECT_TRUE(search->emptyLabel->isHidden());
            stage.harness->type("春节无此");
            stage.harness->advance(1);
            EXPECT_TRUE(search->keys().empty());
            ASSERT_NE(stage.harness->find("emptyLabel"), nullptr);
            EXPECT_EQ(search->emptyLabel->text(), "没有找到含“春节无此”的节日或名词");
            EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*search->emptyLabel));
            stage.harness->saveScreenshot("festival-search-nothing-found-" + size);
            // A text that finds something takes the note away, and so does an emptied field.
            for (int i = 0; i < 2; ++i)
                stage.harness->press(qk::Key::Backspace);
            stage.harness->advance(1);
            EXPECT_FALSE(search->keys().empty());
            EXPECT_EQ(stage.harness->find("emptyLabel"), nullptr);
            stage.harness->type("x");
            stage.harness->advance(1);
            EXPECT_NE(stage.harness->find("emptyLabel"), nullptr);
            for (int i = 0; i < 3; ++i)
                stage.harness->press(qk::Key::Backspace);
            stage.harness->advance(1);
            EXPECT_EQ(stage.harness->find("emptyLabel"), nullptr);
            // Back to the main screen, for the second visit.
            ASSERT_TRUE(step("PressBack"));
            stage.app->navigation->popToRootViewController(qk::Animated::No);
            stage.harness->advance(1);
        }
    }
}

// 设置, 名词解释 (the festival index), a tab, its search field: the search keeps the tab's title, so
// from the 名词解释 tab it does not say 节日查询.
TEST(FestivalSearchFlow, TheSearchKeepsTheTitleOfTheTabItIsOpenedFrom)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone47, .dateTime = "2026-02-17 10:00:00" });
    ASSERT_TRUE(launchForTheIndex(stage));
    auto step = [&](const std::string& name) { return tapAndWait(stage, name); };
    struct Case {
        int tab; // -1: as the index opens
        const char* title;
    } cases[] = { { 3, "名词解释" }, { -1, "节日说明" }, { 0, "节日查询" }, { 2, "节气说明" }, { 3, "名词解释" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(step("btnshezhi"));
        ASSERT_TRUE(step("entry108"));
        if (c.tab >= 0) {
            auto* tabs = stage.harness->find("segmentedControl");
            ASSERT_TRUE(tabs);
            qk::Rect frame = tabs->convertRectTo(tabs->bounds(), nullptr);
            double width = frame.width() / 5;
            stage.harness->tap(qk::Point { frame.x() + width * (c.tab + 0.5), frame.midY() });
            stage.harness->advance(1);
        }
        auto* index = dynamic_cast<qk::Label*>(stage.harness->find("labelBarTitle"));
        ASSERT_TRUE(index);
        EXPECT_EQ(index->text(), c.title);
        ASSERT_TRUE(step("searchBar.field"));
        auto* search = dynamic_cast<SectionsViewController*>(stage.app->navigation->topViewController());
        ASSERT_TRUE(search);
        auto* title = dynamic_cast<qk::Label*>(search->view()->viewNamed("titleLabel"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title);
        ASSERT_TRUE(step("PressBack"));
        EXPECT_EQ(index->text(), c.title) << "back on the index";
        stage.app->navigation->popToRootViewController(qk::Animated::No);
        stage.harness->advance(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FestivalListFlow, ::testing::Values(qk::DeviceClass::Phone4, qk::DeviceClass::Phone55));

} // namespace
