// The almanac page's actions, driven by taps and swipes in a headless application: the detail
// overlay, moving between days, the date chooser, the pages it opens and sharing.
#include "almanac/DatePicker_Toolbar.h"
#include "almanac/SVGloble.h"
#include "almanac/tests/AlmanacPageStage.h"
#include "almanac/tests/AlmanacTestSupport.h"
#include "pages/arguments/CompassViewControllerArguments.h"
#include "pages/arguments/QKSelectDateViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <set>

namespace {

std::vector<qk::WebView*> webViews(const YJAlgorithmViewController& page)
{
    std::vector<qk::WebView*> found;
    for (const auto& view : page.detailScrollView->subviews()) {
        if (auto* web = dynamic_cast<qk::WebView*>(view.get()))
            found.push_back(web);
    }
    return found;
}

bool logged(const AlmanacPage& stage, const std::string& line)
{
    auto lines = stage.m_sandbox.logLines();
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
}

TEST(AlmanacPageActions, ClashBlockOpensItsExplanationOnceInBothScripts)
{
    struct Case {
        Script script;
        const char* title;
        const char* first;
        const char* second;
        const char* shot;
        const char* close;
    };
    const Case cases[] {
        { Script::Simplified, "宜忌冲煞", "今日为子日，子午相冲，对属马的人不太有利",
            "今日正冲1978年(戊午)生马人，39虚岁，偏冲其他马人。", "almanac-detail-simplified", "关闭" },
        { Script::Traditional, "宜忌沖煞", "今日為子日，子午相沖，對屬馬的人不太有利",
            "今日正沖1978年(戊午)生馬人，39虛歲，偏沖其他馬人。", "almanac-detail-traditional", "關閉" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        AlmanacPage stage(qk::DeviceClass::Phone4, c.script, { 2016, 2, 12 });
        EXPECT_TRUE(stage.page->grayView->isHidden());
        ASSERT_TRUE(stage.harness->tap("detail102"));
        stage.harness->advance(1);
        EXPECT_FALSE(stage.page->grayView->isHidden());
        EXPECT_FALSE(stage.page->detailScrollView->isHidden());
        EXPECT_EQ(stage.page->grayTitleLabel->text(), c.title);
        auto shown = webViews(*stage.page);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0]->text().find(c.first), std::string::npos) << shown[0]->text();
        EXPECT_NE(shown[0]->text().find(c.second), std::string::npos);
        EXPECT_EQ(shown[0]->frame(), (qk::Rect { 8, 45, 295, 430 }));
        stage.harness->saveScreenshot(c.shot);

        // The close button speaks the page's script.
        EXPECT_EQ(stage.page->grayButton->title(), c.close);
        ASSERT_TRUE(stage.harness->tap("grayButton"));
        stage.harness->advance(1);
        EXPECT_TRUE(stage.page->grayView->isHidden());
        EXPECT_TRUE(webViews(*stage.page).empty());
        for (int tag : { 201, 202, 203 })
            EXPECT_TRUE(stage.page->detailScrollView->viewWithTag(tag)) << tag;
        ASSERT_TRUE(stage.harness->tap("detail101"));
        stage.harness->advance(1);
        EXPECT_EQ(webViews(*stage.page).size(), 1u);
        EXPECT_EQ(stage.page->grayTitleLabel->text(), "今日八字");
    }
}

TEST(AlmanacPageActions, SwipesMoveOneCivilDayWithinTheRange)
{
    struct Case {
        qk::CFGregorianDate start;
        double distance; // negative: up, the next day
        qk::CivilDate expected;
    };
    const Case cases[] {
        { { 2015, 12, 31 }, -120, { 2016, 1, 1 } },
        { { 2016, 3, 1 }, 120, { 2016, 2, 29 } },
        { { 2100, 12, 31 }, -120, { 2100, 12, 31 } },
        { { 1901, 1, 1 }, 120, { 1901, 1, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText({ c.start.year, c.start.month, c.start.day }));
        AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, c.start);
        stage.swipeVertically(c.distance);
        EXPECT_EQ(stage.shownDay(), c.expected);
        EXPECT_EQ(stage.text("dayNumber"), std::to_string(c.expected.day));
    }
}

TEST(AlmanacPageActions, SwipesAcrossADaylightSavingChangeStepDistinctDays)
{
    // New York leaves daylight saving on 6 November 2016; the page was opened at midnight, where
    // a step of 86400 seconds would land on the 6th twice.
    for (double distance : { -120.0, 120.0 }) {
        qk::CFGregorianDate start { 2016, std::int8_t(distance < 0 ? 10 : 11), std::int8_t(distance < 0 ? 25 : 18), 0,
            0, 0 };
        AlmanacPage stage(
            qk::DeviceClass::Phone4, Script::Simplified, start, "2016-11-01 00:00:00", "America/New_York");
        std::set<qk::CivilDate> seen { stage.shownDay() };
        for (int i = 0; i < 24; ++i) {
            qk::CivilDate before = stage.shownDay();
            stage.swipeVertically(distance);
            EXPECT_EQ(stage.shownDay(), qk::addDays(before, distance < 0 ? 1 : -1)) << i;
            seen.insert(stage.shownDay());
        }
        EXPECT_EQ(seen.size(), 25u);
    }
}

TEST(AlmanacPageActions, DateChooserShowsTheChosenDayAndTheSearchGetsItsMonth)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    std::string handed;
    PageRegistry::registerPage<QKSelectDateViewControllerArguments>(
        "QKSelectDateViewController", [&](qk::ViewController&, const QKSelectDateViewControllerArguments& arguments) {
            handed = arguments.curDate;
            return std::make_shared<qk::ViewController>();
        });
    auto choosers = [&] {
        std::vector<DatePicker_Toolbar*> found;
        for (const auto& view : stage.page->view()->subviews())
            if (auto* chooser = dynamic_cast<DatePicker_Toolbar*>(view.get()))
                found.push_back(chooser);
        return found;
    };
    // The chooser stands in front of the page: a second tap on the title behind it reaches
    // nothing, and cancel takes it away and leaves the day.
    ASSERT_TRUE(stage.harness->tap("monthTitle"));
    stage.harness->advance(1);
    stage.harness->tap("monthTitle");
    stage.harness->advance(1);
    ASSERT_EQ(choosers().size(), 1u);
    EXPECT_EQ(choosers()[0]->frame(), (qk::Rect { 0, 568 - 260, 320, 250 }));
    ASSERT_TRUE(stage.harness->tap("cancelView"));
    stage.harness->advance(1);
    EXPECT_TRUE(choosers().empty());
    EXPECT_EQ(stage.shownDay(), (qk::CivilDate { 2016, 2, 12 }));

    ASSERT_TRUE(stage.harness->tap("monthTitle"));
    stage.harness->advance(1);
    ASSERT_EQ(choosers().size(), 1u);
    choosers()[0]->datePicker->setDate(qk::dateFrom(2015, 7, 5));
    ASSERT_TRUE(stage.harness->tap("doneView"));
    stage.harness->advance(1);
    EXPECT_TRUE(choosers().empty());
    EXPECT_EQ(stage.shownDay(), (qk::CivilDate { 2015, 7, 5 }));
    EXPECT_EQ(stage.text("monthTitle"), "2015年7月");
    EXPECT_EQ(stage.page->GetCurMonth(), "201507");

    ASSERT_TRUE(stage.harness->tap("zeJiButton"));
    stage.harness->advance(2);
    EXPECT_EQ(handed, "201507");
    EXPECT_EQ(stage.host->navigation->viewControllers().size(), 3u);
}

TEST(AlmanacPageActions, TodayShowsTheClocksDayAfterPaging)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2015, 12, 30 });
    stage.swipeVertically(-120);
    stage.swipeVertically(-120);
    EXPECT_EQ(stage.shownDay(), (qk::CivilDate { 2016, 1, 1 }));
    stage.harness->advance(86400 * 3); // the clock moves on while the page is open
    ASSERT_TRUE(stage.harness->tap("todayButton"));
    stage.harness->advance(1);
    EXPECT_EQ(stage.shownDay(), (qk::CivilDate { 2016, 2, 15 }));
}

TEST(AlmanacPageActions, PagesOfOtherSubsystemsOpenThroughTheRegistry)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    ASSERT_TRUE(stage.harness->tap("compassButton"));
    stage.harness->advance(1);
    EXPECT_TRUE(logged(stage, "CompassViewController is not built yet"));
    EXPECT_EQ(stage.host->navigation->topViewController(), stage.page.get());
    ASSERT_TRUE(stage.harness->tap("zeJiButton"));
    stage.harness->advance(1);
    EXPECT_TRUE(logged(stage, "QKSelectDateViewController is not built yet"));

    std::vector<std::string> directions;
    PageRegistry::registerPage<CompassViewControllerArguments>(
        "CompassViewController", [&](qk::ViewController&, const CompassViewControllerArguments& arguments) {
            directions = arguments.luoPanArray;
            return std::make_shared<qk::ViewController>();
        });
    ASSERT_TRUE(stage.harness->tap("compassButton"));
    stage.harness->advance(1);
    EXPECT_EQ(directions, (std::vector<std::string> { "东北", "东北", "东南" }));
    EXPECT_NE(stage.host->navigation->topViewController(), stage.page.get());
    // Back leaves a page; the almanac page's own back button returns to its opener.
    stage.host->navigation->popViewController(qk::Animated::No);
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap("backButton"));
    stage.harness->advance(1);
    EXPECT_EQ(stage.host->navigation->topViewController(), stage.host->opener.get());
}

TEST(AlmanacPageActions, RightSwipeLeavesThePage)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    qk::Point from = stage.contentMiddle();
    stage.harness->swipe(from, { from.x + 150, from.y });
    stage.harness->advance(1);
    EXPECT_EQ(stage.host->navigation->topViewController(), stage.host->opener.get());
    EXPECT_EQ(stage.shownDay(), (qk::CivilDate { 2016, 2, 12 }));
}

TEST(AlmanacPageActions, ShareWritesThePictureAndOneOutboxRecord)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    ASSERT_TRUE(stage.harness->tap("shareButton"));
    stage.harness->advance(1);
    std::string path = qk::files::join(qk::Sandbox::documents(), "share分享.png");
    qk::Image picture = qk::Image::fromFile(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.size(), (qk::Size { 640, 1136 })); // the screen at twice its points
    EXPECT_TRUE(logged(stage, "图片保存成功"));
    auto text = qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.txt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, text->find('\n')), "黄历");
    EXPECT_TRUE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.png")));
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-2.txt")));
}

TEST(AlmanacPageActions, DoubleHourOpenerFillsTheGeometry)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // A fresh process: nothing has opened the double-hour pages yet.
    EXPECT_EXIT(
        {
            const SVGloble& fresh = SVGloble::shareInstance();
            std::exit(fresh.globleWidth() == 0 && fresh.globleHeight() == 0 && fresh.globleAllHeight() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    ASSERT_TRUE(stage.harness->tap("varirAction"));
    stage.harness->advance(1);
    const SVGloble& geometry = SVGloble::shareInstance();
    EXPECT_EQ(geometry.globleWidth(), 320);
    EXPECT_EQ(geometry.globleHeight(), 548);
    EXPECT_EQ(geometry.globleAllHeight(), 568);
}

TEST(AlmanacPageActions, TextViewHeightFollowsItsText)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    qk::TextView view(qk::Rect { 0, 0, 200, 40 });
    view.setFont(qk::Font::systemFont(14));
    EXPECT_EQ(YJAlgorithmViewController::getTextViewContentSizeHeight(view), 30);
    view.setText("祭祀");
    int one = YJAlgorithmViewController::getTextViewContentSizeHeight(view);
    view.setText("祭祀 祈福 求嗣 开光 出行 解除 伐木 拆卸 修造 动土 起基 上梁 安床 栽种 纳畜 入殓 移柩 破土 安葬");
    int many = YJAlgorithmViewController::getTextViewContentSizeHeight(view);
    EXPECT_GT(one, 30);
    EXPECT_GT(many, one);
}

} // namespace
