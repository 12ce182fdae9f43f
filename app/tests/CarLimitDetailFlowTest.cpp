// The car-plate restriction detail page reached the two ways a user reaches it: from the
// information page's restriction card (the rules last downloaded and the weekday tail numbers),
// and from the tools page through the restriction settings' policy list (the rules downloaded
// now). Each a second time, and with the content server down.
#include "InformationPagesStage.h"
#include "info/QKSetXXXXViewController.h"
#include "info/TabTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tools/QKToolsViewController.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace mainscreen;

namespace {

const std::vector<qk::DeviceClass> kDevices { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4,
    qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 };

// 2026-06-11, a Thursday: the first half-year's rota of the Beijing sample.
constexpr const char* kBeijingRules
    = "时间：样例：工作日 7:00-20:00\n\n范围：样例：城区道路\n\n"
      "对象：样例：本地与外地号牌的小客车\n\n外地车：样例：外地号牌小客车按本地规则限行\n\n"
      "备注：样例数据，不是真实的限行规定，以当地交通管理部门公布的为准\n\n"
      "执行时间：样例：2026年1月1日起\n\n";
constexpr const char* kBeijingDays = "周一   限行尾号5，0\n周二   限行尾号1，6\n周三   限行尾号2，7\n"
                                     "周四   限行尾号3，8\n周五   限行尾号4，9";

// Beijing chosen for the restriction card, which the user follows.
struct CarLimitRun : InformationPagesRun {
    explicit CarLimitRun(qk::DeviceClass device, bool awaitNetwork = true)
        : InformationPagesRun(
            device,
            [] {
                TabTable::selectTabForArray();
                QKGlobal::SaveTovazodezadDataBase("update TabTable set Selected=1,TabOrder=7 where ID=3");
                QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", "1");
                QKGlobal::SaveGlobalDictQKSettings();
            },
            awaitNetwork)
    {
    }

    // Scrolls the information page to its restriction card and taps the card's text.
    QKSetXXXXViewController* openFromCard(QKHistoryViewController& information)
    {
        for (int s = 0; s < information.cards().numberOfSections(); ++s) {
            if (information.cards().cardIdAt(s) != "3")
                continue;
            information.tableview->scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
            stage.harness->advance(0.1);
            auto* cell = information.tableview->cellForRowAtIndexPath({ s, 0 });
            auto* text = cell ? cell->viewNamed("xianxing") : nullptr;
            if (!text)
                return nullptr;
            stage.harness->tap(text->convertPointTo(text->bounds().center(), nullptr));
            stage.harness->advance(1);
            return topAs<QKSetXXXXViewController>();
        }
        return nullptr;
    }
    // 设置 → entry 109 → 限行政策 → the city's row.
    QKSetXXXXViewController* openFromTools(int row)
    {
        if (!tap("btnshezhi") || !tap("entry109") || !tap("cityAction.policy"))
            return nullptr;
        auto* cities = stage.harness->find<qk::TableView>("cityTable");
        if (!cities)
            return nullptr;
        stage.harness->tapRow(*cities, { row, 0 });
        return topAs<QKSetXXXXViewController>();
    }
    // Swipes right, as a user leaves the page.
    void swipeBack()
    {
        auto bounds = qk::Screen::main().bounds();
        stage.harness->swipe({ 40, bounds.height() / 2 }, { 260, bounds.height() / 2 });
        stage.harness->advance(1);
    }
};

// The body's views lie one under another and all inside the scrolled area.
void expectStacked(QKSetXXXXViewController& page)
{
    double end = page.textScrollView->contentSize().height;
    EXPECT_GE(page.desText->frame().y(), page.dateLabel->frame().maxY());
    EXPECT_LE(page.desText->frame().maxY() + 40, end + 0.5);
    if (!page.numText->isHidden()) {
        EXPECT_GE(page.numLabel->frame().y(), page.desText->frame().maxY());
        EXPECT_GE(page.numText->frame().y(), page.numLabel->frame().maxY());
        EXPECT_DOUBLE_EQ(page.numText->frame().maxY() + 40, end);
        EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*page.numText));
    }
    EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*page.dateLabel));
    auto bounds = qk::Screen::main().bounds();
    EXPECT_LE(page.textScrollView->frame().maxY(), bounds.height());
}

TEST(CarLimitDetailFlow, TheRestrictionCardShowsTheStoredRulesAndTheTailNumbers)
{
    for (auto device : kDevices) {
        SCOPED_TRACE(int(device));
        CarLimitRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openInformation();
        ASSERT_TRUE(information);
        EXPECT_EQ(run.asked("/PM2D5/carlimit/beijing.txt"), 1u);

        auto* detail = run.openFromCard(*information);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->city(), "historyV");
        EXPECT_EQ(detail->cityKey(), "beijing");
        EXPECT_EQ(detail->desText->text(), kBeijingRules);
        EXPECT_EQ(detail->numText->text(), kBeijingDays);
        EXPECT_FALSE(detail->numText->isHidden());
        EXPECT_EQ(detail->dateLabel->text(), "2026年6月11日 周四");
        // No restriction descriptions ship: the page's own title, naming the card's city.
        EXPECT_EQ(detail->titleName->text(), "北京限行政策");
        expectStacked(*detail);
        run.screenshot("carlimit-detail-card");
        auto& scroll = *detail->textScrollView;
        scroll.setContentOffset(scroll.maximumContentOffset());
        run.stage.harness->advance(0.1);
        run.screenshot("carlimit-detail-card-end");
        scroll.setContentOffset({});
        // It shows what is stored, and downloads nothing.
        EXPECT_EQ(run.asked("/PM2D5/carlimit/beijing.txt"), 1u);

        run.swipeBack();
        ASSERT_EQ(run.top(), information);

        // A second visit, then one with the server down: the same stored rules.
        detail = run.openFromCard(*information);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->desText->text(), kBeijingRules);
        ASSERT_TRUE(run.tap("back"));
        ASSERT_EQ(run.top(), information);
        run.serverDown();
        detail = run.openFromCard(*information);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->desText->text(), kBeijingRules);
        EXPECT_EQ(detail->numText->text(), kBeijingDays);
    }
}

TEST(CarLimitDetailFlow, APolicyRowShowsTheRulesOnceDownloaded)
{
    for (auto device : kDevices) {
        SCOPED_TRACE(int(device));
        CarLimitRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* detail = run.openFromTools(0); // 北京
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->cityKey(), "beijing");
        EXPECT_TRUE(detail->city().empty());
        EXPECT_TRUE(detail->numText->isHidden());
        run.settle();
        EXPECT_EQ(run.asked("/PM2D5/carlimit/beijing.txt"), 1u);
        EXPECT_EQ(detail->desText->text(), kBeijingRules);
        EXPECT_EQ(detail->titleName->text(), "北京限行政策");
        expectStacked(*detail);
        run.screenshot("carlimit-detail-policy");
        ASSERT_TRUE(run.tap("back"));

        // 成都 the second time.
        auto* cities = run.stage.harness->find<qk::TableView>("cityTable");
        ASSERT_TRUE(cities);
        run.stage.harness->tapRow(*cities, { 1, 0 });
        detail = run.topAs<QKSetXXXXViewController>();
        ASSERT_TRUE(detail);
        run.settle();
        EXPECT_EQ(detail->cityKey(), "chengdu");
        EXPECT_EQ(detail->titleName->text(), "成都限行政策");
        EXPECT_EQ(run.asked("/PM2D5/carlimit/chengdu.txt"), 1u);
        EXPECT_EQ(detail->desText->text().rfind("时间：样例：工作日 7:30-20:00\n\n", 0), 0u);
        ASSERT_TRUE(run.tap("back"));

        // 杭州's answer is not JSON and 上海 has no file: no rules are known for them, and the page
        // says so instead of standing empty.
        for (int row : { 2, 4 }) {
            run.stage.harness->tapRow(*cities, { row, 0 });
            detail = run.topAs<QKSetXXXXViewController>();
            ASSERT_TRUE(detail);
            run.settle();
            EXPECT_EQ(detail->desText->text(), "暂无该城市的限行规定");
            ASSERT_TRUE(run.tap("back"));
        }
        // With the server down, the rules received before.
        run.serverDown();
        run.stage.harness->tapRow(*cities, { 0, 0 });
        detail = run.topAs<QKSetXXXXViewController>();
        ASSERT_TRUE(detail);
        run.settle();
        EXPECT_EQ(detail->desText->text(), kBeijingRules);
        run.screenshot("carlimit-detail-policy-server-down");
        ASSERT_TRUE(run.tap("back"));
        EXPECT_FALSE(run.topAs<QKSetXXXXViewController>());
    }
}

// A city whose rules never came: the card and the page both say that none are known, and the page
// shows no tail numbers of a rota that is not the city's.
TEST(CarLimitDetailFlow, ACityWithoutRulesSaysSoOnTheCardAndThePage)
{
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        CarLimitRun run(device);
        ASSERT_TRUE(run.stage.launch());
        QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", "3"); // 杭州: the sample has no rules for it
        auto* information = run.openInformation();
        ASSERT_TRUE(information);
        EXPECT_EQ(information->cards().xianXingString(), "   暂无该城市的限行规定");
        auto* detail = run.openFromCard(*information);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->cityKey(), "hangzhou");
        EXPECT_EQ(detail->desText->text(), "暂无该城市的限行规定");
        EXPECT_TRUE(detail->numText->isHidden());
        expectStacked(*detail);
        run.screenshot("carlimit-detail-no-rules");
    }
}

// The tools page's way as a headless script: 设置, entry 109, 限行政策, 北京; the rules arrive and the
// page goes back with a swipe.
TEST(CarLimitDetailFlow, AHeadlessScriptReachesTheDownloadedRules)
{
    CarLimitRun run(qk::DeviceClass::Phone4);
    std::istringstream script("launch\nadvance 1\n"
                              "tap btnshezhi\nadvance 1\n"
                              "tap entry109\nadvance 1\n"
                              "tap cityAction.policy\nadvance 1\n"
                              "tap city.0\nadvance 2\n"
                              "dump\n"
                              "swipe 40 300 260 300\nadvance 1\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    EXPECT_NE(out.str().find("QKSetXXXXViewController"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("样例：城区道路"), std::string::npos) << out.str();
    EXPECT_FALSE(run.topAs<QKSetXXXXViewController>());
    EXPECT_TRUE(run.stage.harness->find<qk::TableView>("cityTable"));
}

// A late answer finds the page gone: leaving before the download ends is safe.
TEST(CarLimitDetailFlow, LeavingBeforeTheAnswerIsSafe)
{
    CarLimitRun run(qk::DeviceClass::Phone4, false);
    run.stage.server.setFixture("/PM2D5/carlimit/beijing.txt",
        { .body = InformationPagesRun::carLimitSample("beijing"), .delay = std::chrono::milliseconds(60000) });
    ASSERT_TRUE(run.stage.launch());
    ASSERT_TRUE(run.openFromTools(0));
    run.swipeBack();
    EXPECT_FALSE(run.topAs<QKSetXXXXViewController>());
    EXPECT_EQ(run.asked("/PM2D5/carlimit/beijing.txt"), 1u);
    run.stage.server.server().releaseHeld();
    run.settle();
    EXPECT_FALSE(run.topAs<QKSetXXXXViewController>());
}

} // namespace
