// The birth chart reached by taps: 设置, the tools page's entry 101, a birth date and time, 下一步;
// saving the person, the saved list in both modes, and the pages that explain the chart.
#include "BirthChartStage.h"
#include "birthchart/BirthChartSubPages.h"
#include "birthchart/QkSetSCBZvViewController.h"
#include "birthchart/QkSetScvViewController.h"
#include "birthchart/ShengChenTableViewController.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/arguments/QKMingLIViewControllerArguments.h"
#include "pages/arguments/QKXingzuoxinggeViewControllerArguments.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "userdata/ShengChenTable.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace mainscreen;
using namespace birthstage;

namespace {

// The main screen with the real birth-chart pages; the star-sign character and fate pages of the
// zodiac subsystem are stand-ins that keep what they were given.
struct ChartRun : BirthChartRun {
    explicit ChartRun(MainScreenStage::Options options)
        : BirthChartRun(std::move(options), Chart::Real)
    {
        registerStandIn<QKXingzuoxinggeViewControllerArguments>(
            "QKXingzuoxinggeViewController", [this](const Opened& page) { stage.opened.push_back(page); });
        registerStandIn<QKMingLIViewControllerArguments>(
            "QKMingLIViewController", [this](const Opened& page) { stage.opened.push_back(page); });
    }
    // The input page on 1930-01-03 at 00:30, from a clock on 2023-03-01 10:00.
    QkSetScvViewController* inputOn1930()
    {
        auto* input = open<QkSetScvViewController>("entry101");
        if (!input)
            return nullptr;
        auto& wheels = input->datePicker->pickerView();
        turn(wheels, 0, -93);
        turn(wheels, 1, -12);
        turn(wheels, 2, -31);
        turn(wheels, 2, 2);
        tap("nongliDateShowButton");
        turn(wheels, 0, -10);
        turn(wheels, 1, 30);
        return input;
    }
    QkSetSCBZvViewController* chart() { return dynamic_cast<QkSetSCBZvViewController*>(top()); }
    void save(const std::string& name)
    {
        tap("AddNameAction");
        tap("nameTextField");
        stage.harness->type(name);
        tap("SaveShengChenAction");
    }
    // Scrolls the chart to its end, as a finger would.
    void scrollChartToEnd()
    {
        stage.harness->swipe({ 160, 440 }, { 160, 140 });
        stage.harness->advance(2);
    }
    void back()
    {
        stage.app->navigation->popViewController(qk::Animated::Yes);
        stage.harness->advance(1);
    }
};

std::vector<std::string> names()
{
    std::vector<std::string> list;
    for (const auto& saved : ShengChenTable::all())
        list.push_back(saved.record.name.str());
    return list;
}

TEST(BirthChartPagesFlow, AChartIsSavedReopenedRenamedAndExplained)
{
    struct Case {
        qk::DeviceClass device;
        bool serverDown;
    };
    const Case cases[] = {
        { qk::DeviceClass::Phone4, false },
        { qk::DeviceClass::Phone47, true },
        { qk::DeviceClass::Phone55, false },
    };
    for (const auto& c : cases) {
        ChartRun run({ .device = c.device, .dateTime = "2023-03-01 10:00:00" });
        std::string size = sizeName();
        SCOPED_TRACE(size);
        ASSERT_TRUE(run.launch(c.serverDown));
        auto* input = run.inputOn1930();
        ASSERT_TRUE(input);
        EXPECT_EQ(input->gongliDateShowButton->currentTitle(), "公历 1930年01月03日");
        EXPECT_EQ(input->nongliDateShowButton->currentTitle(), "上午12:30");
        ASSERT_TRUE(run.tap("nextSCBZv"));
        auto* chart = run.chart();
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->glLabel->text(), "公历 1930年1月3日");
        EXPECT_EQ(chart->baziLabel->text(), "己巳年  丙子月  癸丑日");
        EXPECT_EQ(chart->shichenLabel->text(), "壬子时");
        EXPECT_EQ(chart->shichenUIlabel.back()->text(), "上午12:30");
        EXPECT_EQ(chart->xingzuoshow->text().substr(0, 9), "摩羯座");
        EXPECT_EQ(chart->imageduihao->center().y, chart->glLabel->frame().midY());
        for (auto* label : { chart->glLabel.get(), chart->nlLabel.get(), chart->baziLabel.get(),
                 chart->mingZhongLabel.get(), chart->labeltiandeguiren.get(), chart->xingzuoshow.get() })
            EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*label)) << label->name() << " " << label->text();
        run.stage.harness->saveScreenshot("birth-chart-" + size);

        // An empty name: the alert, nothing written, the panel stays.
        ASSERT_TRUE(run.tap("AddNameAction"));
        EXPECT_FALSE(chart->addNameView->isHidden());
        ASSERT_TRUE(run.tap("SaveShengChenAction"));
        auto alerts = qk::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->message(), QKGlobal::GetCaptionByKey("ShengChenHint"));
        run.stage.harness->saveScreenshot("birth-chart-" + size + "-empty-name");
        alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
        EXPECT_TRUE(names().empty());
        EXPECT_FALSE(chart->addNameView->isHidden());
        // Nothing a reader can see is no name either: blanks, ideographic ones too, and the
        // invisible format characters the birthday editor refuses.
        for (const char* blank : { " \u3000 ", "\u200B", "\u00A0\u200D\uFEFF\u2060" }) {
            SCOPED_TRACE(blank);
            chart->nameTextField->setText("");
            ASSERT_TRUE(run.tap("nameTextField"));
            run.stage.harness->type(blank);
            ASSERT_TRUE(run.tap("SaveShengChenAction"));
            alerts = qk::AlertView::visibleAlerts();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->message(), QKGlobal::GetCaptionByKey("ShengChenHint"));
            alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
            EXPECT_TRUE(names().empty());
            EXPECT_FALSE(chart->addNameView->isHidden());
        }
        ASSERT_TRUE(run.tap("CancelAction"));
        EXPECT_TRUE(chart->addNameView->isHidden());

        // A name with a quote is stored as typed.
        run.save("O'Brien");
        EXPECT_EQ(names(), (std::vector<std::string> { "O'Brien" }));
        EXPECT_EQ(ShengChenTable::all()[0].id, 1);
        EXPECT_EQ(
            ShengChenTable::all()[0].record, (ShengChenTable::Record { "O'Brien", 1930, 1, 3, 0, "上午12:30", 0 }));
        EXPECT_TRUE(chart->addNameView->isHidden());

        // The saved list from the chart: the row loads into this chart and the list closes.
        ASSERT_TRUE(run.tap("pressShengChenMan"));
        auto* saved = dynamic_cast<ShengChenTableViewController*>(run.top());
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->shengChenTable->numberOfRowsInSection(0), 1);
        auto* cell = dynamic_cast<ShengChenTableViewCell*>(saved->shengChenTable->cellForRowAtIndexPath({ 0, 0 }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLable->text(), "O'Brien");
        EXPECT_EQ(cell->contentLable->text(), "公历 1930年1月3日 上午12:30");
        run.stage.harness->saveScreenshot("birth-saved-" + size);
        run.stage.harness->tapRow(*saved->shengChenTable, { 0, 0 });
        run.stage.harness->advance(1);
        ASSERT_EQ(run.chart(), chart);
        EXPECT_EQ(chart->ShengChenManFlag, 1);
        EXPECT_EQ(chart->ShengChenManID, 1);
        EXPECT_EQ(chart->baziLabel->text(), "己巳年  丙子月  癸丑日");
        // A second save renames the record.
        ASSERT_TRUE(run.tap("AddNameAction"));
        EXPECT_EQ(chart->nameTextField->text(), "O'Brien");
        ASSERT_TRUE(run.tap("CancelAction"));
        run.save(" 2");
        EXPECT_EQ(names(), (std::vector<std::string> { "O'Brien 2" }));
        // The record deleted meanwhile: the save stores the chart again, and later saves rename that.
        ASSERT_TRUE(ShengChenTable::remove(1));
        run.save("");
        ASSERT_EQ(ShengChenTable::all().size(), 1u);
        EXPECT_EQ(ShengChenTable::all()[0].record.year, 1930);
        EXPECT_EQ(chart->ShengChenManID, ShengChenTable::all()[0].id);
        EXPECT_TRUE(chart->addNameView->isHidden());
        run.save("!");
        EXPECT_EQ(ShengChenTable::all().size(), 1u);
        EXPECT_EQ(names().back().back(), '!');

        // The pages that explain the chart.
        ASSERT_TRUE(run.tap("shengChenBaZiPress"));
        auto* elements = dynamic_cast<shengChenBaZiViewController*>(run.top());
        ASSERT_TRUE(elements);
        EXPECT_EQ(elements->baziLabel->text(), "己巳    丙子    癸丑    壬子");
        run.stage.harness->saveScreenshot("birth-five-elements-" + size);
        ASSERT_TRUE(run.tap("back"));
        run.scrollChartToEnd();
        if (c.device == qk::DeviceClass::Phone4)
            run.stage.harness->saveScreenshot("birth-chart-" + size + "-end");
        ASSERT_TRUE(run.tap("xingxiuPress"));
        auto* mansion = dynamic_cast<XingXiuViewController*>(run.top());
        ASSERT_TRUE(mansion);
        EXPECT_EQ(mansion->nameLabel->text(), chart->xingxiushow->text());
        EXPECT_FALSE(mansion->textView->text().empty());
        run.stage.harness->saveScreenshot("birth-mansion-" + size);
        ASSERT_TRUE(run.tap("xingxiuBack"));
        ASSERT_TRUE(run.tap("mingZhongButton"));
        auto* phrase = dynamic_cast<MingZhongMingXiang*>(run.top());
        ASSERT_TRUE(phrase);
        EXPECT_EQ(phrase->labelMing->text(), chart->mingZhongLabel->text());
        EXPECT_FALSE(phrase->TextMing->text().empty());
        run.stage.harness->saveScreenshot("birth-fate-phrase-" + size);
        ASSERT_TRUE(run.tap("backLastView"));
        ASSERT_TRUE(run.tap("mingxiangButton"));
        phrase = dynamic_cast<MingZhongMingXiang*>(run.top());
        ASSERT_TRUE(phrase);
        EXPECT_EQ(phrase->labelMing->text(), chart->mingxiangLabel->text());
        EXPECT_FALSE(phrase->TextMing->text().empty());
        ASSERT_TRUE(run.tap("backLastView"));

        // The zodiac subsystem's pages get the simplified sign and the chart's stars.
        run.stage.opened.clear();
        ASSERT_TRUE(run.tap("xingzuoPress"));
        ASSERT_EQ(run.stage.opened.size(), 1u);
        EXPECT_EQ(run.stage.opened[0].as<QKXingzuoxinggeViewControllerArguments>().xingzuo, "摩羯座");
        run.back();
        ASSERT_TRUE(run.tap("Minglifenxi"));
        ASSERT_EQ(run.stage.opened.size(), 2u);
        const auto& fate = run.stage.opened[1].as<QKMingLIViewControllerArguments>();
        EXPECT_EQ(fate.mingliAry, chart->mingliAry);
        EXPECT_EQ(fate.guiren, chart->stars.guiren);
        EXPECT_EQ(fate.taohua, chart->stars.taohuayun);
        run.back();

        // One swipe pops one page, also after the second set-up.
        run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
        run.stage.harness->advance(1);
        EXPECT_EQ(run.top(), input);
    }
}

TEST(BirthChartPagesFlow, ALunarRecordFromTheInputPageAndDeletingTheLastRow)
{
    ChartRun run({ .dateTime = "2023-03-01 10:00:00" });
    ASSERT_TRUE(run.launch());
    auto* input = run.open<QkSetScvViewController>("entry101");
    ASSERT_TRUE(input);
    // 2023 闰二月 初五, entered in the lunar calendar.
    ASSERT_TRUE(run.tap("nongliButton"));
    run.turn(lunarWheels(*input->nongliPicker), 1, 1);
    run.turn(lunarWheels(*input->nongliPicker), 2, -5);
    ASSERT_TRUE(run.tap("nextSCBZv"));
    auto* chart = run.chart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->glLabel->text(), "公历 2023年3月26日");
    EXPECT_EQ(chart->imageduihao->center().y, chart->nlLabel->frame().midY());
    const std::string solarShown = chart->glLabel->text();
    run.save("Lun");
    run.back();

    // From the input page a tapped record opens a new chart; its lunar text has no leap mark.
    ASSERT_TRUE(run.tap("pressShengChenMan"));
    auto* saved = dynamic_cast<ShengChenTableViewController*>(run.top());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->MutableArray.size(), 1u);
    EXPECT_EQ(saved->MutableArray[0], "农历 2023年二月初五 ");
    run.stage.harness->tapRow(*saved->shengChenTable, { 0, 0 });
    run.stage.harness->advance(1);
    // A new chart of the record over the list (the first chart is gone: what it showed is compared,
    // not where it lived).
    auto* reopened = run.chart();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(run.stage.app->navigation->viewControllers().size() >= 2
            ? run.stage.app->navigation->viewControllers().end()[-2].get()
            : nullptr,
        saved);
    EXPECT_EQ(reopened->glLabel->text(), solarShown);
    EXPECT_EQ(reopened->nlLabel->text().find("闰"), std::string::npos) << reopened->nlLabel->text();
    EXPECT_EQ(reopened->duihao, 1);
    EXPECT_EQ(reopened->imageduihao->center().y, reopened->nlLabel->frame().midY());
    run.back();

    // A swipe to the left and the delete button: the list is empty, without "暂无数据".
    ASSERT_EQ(run.top(), saved);
    auto* row = saved->shengChenTable->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(row);
    qk::Rect frame = row->bounds();
    qk::Point middle = row->convertPointTo({ frame.midX(), frame.midY() }, nullptr);
    run.stage.harness->swipe(middle, { middle.x - 120, middle.y });
    run.stage.harness->advance(1);
    auto* confirm = row->viewNamed("deleteConfirmation");
    ASSERT_TRUE(confirm);
    run.stage.harness->tap(confirm->convertPointTo(confirm->bounds().center(), nullptr));
    run.stage.harness->advance(1);
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(saved->shengChenTable->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(saved->emptyLabel);
    EXPECT_TRUE(logged(run.stage, "删除成功"));
    ASSERT_TRUE(run.tap("pressBack"));
    EXPECT_EQ(run.top(), input);
}

// The traditional script and the traditional preferred language: the weight phrase opens its
// traditional text.
TEST(BirthChartPagesFlow, ExplanationsFollowTheScriptAndTheLanguage)
{
    ChartRun run({ .device = qk::DeviceClass::Phone4, .dateTime = "2023-03-01 10:00:00", .before = [] {
                      QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
                      QKGlobal::SaveGlobalDictQKSettings();
                      qk::UserDefaults::standard().setObject(
                          "AppleLanguages", qk::Plist::array({ qk::Plist("zh-Hant") }));
                  } });
    ASSERT_TRUE(run.launch());
    ASSERT_TRUE(run.inputOn1930());
    ASSERT_TRUE(run.tap("nextSCBZv"));
    auto* chart = run.chart();
    ASSERT_TRUE(chart);
    EXPECT_NE(chart->mingZhongLabel->text().find("兩"), std::string::npos);
    run.stage.harness->saveScreenshot("birth-chart-" + sizeName() + "-ft");
    ASSERT_TRUE(run.tap("mingZhongButton"));
    auto* phrase = dynamic_cast<MingZhongMingXiang*>(run.top());
    ASSERT_TRUE(phrase);
    EXPECT_NE(phrase->TextMing->text().find("錢"), std::string::npos) << phrase->TextMing->text();
    run.stage.harness->saveScreenshot("birth-fate-phrase-" + sizeName() + "-ft");
    ASSERT_TRUE(run.tap("backLastView"));
    run.scrollChartToEnd();
    ASSERT_TRUE(run.tap("xingxiuPress"));
    auto* mansion = dynamic_cast<XingXiuViewController*>(run.top());
    ASSERT_TRUE(mansion);
    EXPECT_FALSE(mansion->textView->text().empty());
    ASSERT_TRUE(run.tap("xingxiuBack"));
}

} // namespace

namespace {

// The same road as a headless script from launch, with the real fate page: 1930-01-03 00:30,
// 下一步, save "O'Brien", back, 生辰管理, the saved row, 命理分析.
TEST(BirthChartPagesFlow, AHeadlessScriptSavesReopensAndOpensTheFatePage)
{
    BirthChartRun run({ .dateTime = "2023-03-01 10:00:00" }, BirthChartRun::Chart::Real);
    registerFortunePages();
    // 320x568: the date wheels stand at x 96, 180 and 243, the time wheels at 127 and 193, all
    // around y 460; a wheel step turns one row.
    std::istringstream script("launch\n"
                              "advance 1\n"
                              "tap btnshezhi\n"
                              "advance 1\n"
                              "tap entry101\n"
                              "advance 1\n"
                              "wheel 96 460 -93\n"
                              "advance 1\n"
                              "wheel 180 460 -2\n"
                              "advance 1\n"
                              "wheel 243 460 2\n"
                              "advance 1\n"
                              "tap nongliDateShowButton\n"
                              "wheel 127 460 -10\n"
                              "advance 1\n"
                              "wheel 193 460 30\n"
                              "advance 1\n"
                              "tap nextSCBZv\n"
                              "advance 1\n"
                              "tap AddNameAction\n"
                              "advance 1\n"
                              "tap nameTextField\n"
                              "type O'Brien\n"
                              "tap SaveShengChenAction\n"
                              "advance 1\n"
                              "tap back\n"
                              "advance 1\n"
                              "tap pressShengChenMan\n"
                              "advance 1\n"
                              "dump\n"
                              "tap 160 80\n"
                              "advance 1\n"
                              "swipe 160 440 160 140\n"
                              "advance 2\n"
                              "tap Minglifenxi\n"
                              "advance 1\n"
                              "dump\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    std::string log = out.str();
    EXPECT_NE(log.find("公历 1930年1月3日 上午12:30"), std::string::npos) << log;
    EXPECT_NE(log.find("QKMingLIViewController"), std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string> { "O'Brien" }));
    auto* fate = run.top();
    ASSERT_TRUE(fate);
    EXPECT_EQ(fate->view()->name(), "QKMingLIViewController");
    // Under the fate page: the chart of the saved row, a new page over the saved list.
    auto stack = run.stage.app->navigation->viewControllers();
    ASSERT_GE(stack.size(), 3u);
    auto* chart = dynamic_cast<QkSetSCBZvViewController*>(stack[stack.size() - 2].get());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->ShengChenManFlag, 1);
    EXPECT_EQ(chart->glLabel->text(), "公历 1930年1月3日");
    EXPECT_TRUE(dynamic_cast<ShengChenTableViewController*>(stack[stack.size() - 3].get()));
}

} // namespace
