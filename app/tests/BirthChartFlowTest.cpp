// The birth-time input and boy-or-girl pages reached the way a user reaches them: 设置 on the
// main screen's bottom bar, then the tools page's entries 101 and 112.
#include "BirthChartStage.h"
#include "birthchart/BearBoyGirlViewController.h"
#include "birthchart/QkSetScvViewController.h"
#include "birthchart/ShengChenTableViewController.h"
#include "engine/IDJChineseCalendar.h"
#include "engine/QKGlobalCaptions.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QkSetSCBZvViewControllerArguments.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace mainscreen;
using namespace birthstage;

namespace {

TEST(BirthChartFlow, TheInputPageTakesATimeAndALeapMonthAndOpensTheChart)
{
    struct Case {
        qk::DeviceClass device;
        bool serverDown;
    };
    const Case cases[] = {
        { qk::DeviceClass::Phone4, false },
        { qk::DeviceClass::Phone55, true },
        { qk::DeviceClass::Phone35, false },
    };
    for (const auto& c : cases) {
        BirthChartRun run({ .device = c.device, .dateTime = "2023-03-01 10:00:00" });
        std::string size = sizeName();
        SCOPED_TRACE(size);
        ASSERT_TRUE(run.launch(c.serverDown));
        auto* page = run.open<QkSetScvViewController>("entry101");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->gongliDateShowButton->currentTitle(), "公历 2023年03月01日");
        EXPECT_EQ(page->nongliButton->currentTitle(), "农历 2023年二月初十 ");
        EXPECT_EQ(page->nongliDateShowButton->currentTitle(), "上午10:00");
        EXPECT_EQ(page->gouImageView->center().y, page->gongliDateShowButton->frame().midY());
        run.stage.harness->saveScreenshot("birth-input-" + size + "-solar");

        // The time row: 00:30 reads as the morning's 12:30 and is hour 0.
        ASSERT_TRUE(run.tap("nongliDateShowButton"));
        EXPECT_EQ(page->datePicker->datePickerMode(), qk::DatePickerMode::TimeOfDay);
        EXPECT_EQ(page->gouImageView->center().y, page->nongliDateShowButton->frame().midY());
        run.turn(page->datePicker->pickerView(), 0, -10);
        run.turn(page->datePicker->pickerView(), 1, 30);
        EXPECT_EQ(page->nongliDateShowButton->currentTitle(), "上午12:30");
        EXPECT_EQ(page->hourSelected, 0u);
        EXPECT_EQ(page->gnFlag, 0u);
        run.stage.harness->saveScreenshot("birth-input-" + size + "-time");

        // The lunar row, opened without a turn: the chart gets the date chosen before.
        ASSERT_TRUE(run.tap("nongliButton"));
        ASSERT_TRUE(page->nongliPicker);
        EXPECT_FALSE(page->nongliPicker->isHidden());
        EXPECT_TRUE(page->datePicker->isHidden());
        EXPECT_EQ(page->gnFlag, 1u);
        EXPECT_EQ(page->gouImageView->center().y, page->nongliButton->frame().midY());
        run.stage.harness->saveScreenshot("birth-input-" + size + "-lunar");
        ASSERT_TRUE(run.tap("nextSCBZv"));
        auto* chart = run.lastChart();
        ASSERT_TRUE(chart);
        {
            const auto& given = chart->as<QkSetSCBZvViewControllerArguments>();
            EXPECT_EQ(given.duihao, 1u);
            EXPECT_EQ(given.yearSelected, 2023u);
            EXPECT_EQ(given.monthSelected, 3u);
            EXPECT_EQ(given.daySelected, 1u);
            EXPECT_EQ(given.hourSelected, 0u);
        }
        EXPECT_EQ(run.top(), chart->controller.get());
        run.stage.app->navigation->popViewController(qk::Animated::Yes);
        run.stage.harness->advance(1);
        ASSERT_EQ(run.top(), page);

        // 闰二月 初五 of 2023: the leap month after the second, 26 March.
        run.turn(lunarWheels(*page->nongliPicker), 1, 1);
        run.turn(lunarWheels(*page->nongliPicker), 2, -5);
        EXPECT_EQ(page->nongliButton->currentTitle(), "农历 2023年闰二月初五 ");
        EXPECT_EQ(page->gongliDateShowButton->currentTitle(), "公历 2023年3月26日");
        ASSERT_TRUE(run.tap("nextSCBZv"));
        chart = run.lastChart();
        ASSERT_TRUE(chart);
        {
            const auto& given = chart->as<QkSetSCBZvViewControllerArguments>();
            EXPECT_EQ(given.duihao, 1u);
            EXPECT_EQ(given.yearSelected, 2023u);
            EXPECT_EQ(given.monthSelected, 3u);
            EXPECT_EQ(given.daySelected, 26u);
            EXPECT_EQ(given.selectMonth, 3u);
            EXPECT_EQ(given.selectDay, 26u);
            EXPECT_EQ(given.hourSelected, 0u);
            EXPECT_EQ(given.shichenString, "上午12:30");
        }
        run.stage.app->navigation->popViewController(qk::Animated::Yes);
        run.stage.harness->advance(1);

        // Back on the solar row the wheel keeps its own date; turning it follows in both rows.
        ASSERT_TRUE(run.tap("gongliDateShowButton"));
        EXPECT_EQ(page->gnFlag, 0u);
        EXPECT_EQ(page->gongliDateShowButton->currentTitle(), "公历 2023年3月26日");
        run.turn(page->datePicker->pickerView(), 2, 1);
        EXPECT_EQ(page->gongliDateShowButton->currentTitle(), "公历 2023年03月02日");
        EXPECT_EQ(page->nongliButton->currentTitle(), "农历2023年二月十一 ");
        EXPECT_EQ(page->daySelected, 2u);

        // Saved people: none yet.
        ASSERT_TRUE(run.tap("pressShengChenMan"));
        auto* saved = dynamic_cast<ShengChenTableViewController*>(run.top());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->ShengChenFlag, 1);
        ASSERT_TRUE(saved->emptyLabel);
        EXPECT_EQ(saved->emptyLabel->text(), "暂无数据");
        ASSERT_TRUE(run.tap("pressBack"));
        EXPECT_EQ(run.top(), page);

        // Back, and a second visit starts afresh; a swipe leaves it.
        ASSERT_TRUE(run.tap("back"));
        EXPECT_TRUE(run.stage.harness->find("QKToolsView"));
        page = run.open<QkSetScvViewController>("entry101");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->gongliDateShowButton->currentTitle(), "公历 2023年03月01日");
        EXPECT_FALSE(page->nongliPicker);
        run.stage.harness->swipe({ 40, 200 }, { 260, 200 });
        run.stage.harness->advance(1);
        EXPECT_TRUE(run.stage.harness->find("QKToolsView"));
    }
}

} // namespace

namespace {

std::string ok()
{
    return QKGlobal::GetCaptionByKey("QKApp_OK");
}

TEST(BirthChartFlow, TheBoyOrGirlPageAnswersFromASolarAndALunarBirthDate)
{
    struct Case {
        qk::DeviceClass device;
        bool serverDown;
    };
    const Case cases[] = {
        { qk::DeviceClass::Phone4, true },
        { qk::DeviceClass::Phone55, false },
        { qk::DeviceClass::Phone35, false },
    };
    for (const auto& c : cases) {
        BirthChartRun run({ .device = c.device, .dateTime = "2023-03-01 10:00:00" });
        std::string size = sizeName();
        SCOPED_TRACE(size);
        ASSERT_TRUE(run.launch(c.serverDown));
        for (int visit = 0; visit < 2; ++visit) {
            auto* page = run.open<BearBoyGirlViewController>("entry112");
            ASSERT_TRUE(page);
            // The table's own example at first: age 25, sixth month.
            EXPECT_EQ(page->showButton->currentTitle(), "生育男孩");
            EXPECT_EQ(page->yearNum, 1993);
            EXPECT_TRUE(page->view()->viewWithTag(101)->isHidden());
            EXPECT_TRUE(page->view()->viewWithTag(102)->isHidden());
            if (visit == 0)
                run.stage.harness->saveScreenshot("boy-girl-" + size);

            // Solar: 1 January 2003, the wheel's first day turned on 24 years: nominal age 21.
            ASSERT_TRUE(run.tap("gButton"));
            ASSERT_TRUE(page->selectdatePickerview);
            EXPECT_FALSE(page->view()->viewWithTag(101)->isHidden());
            EXPECT_EQ(
                qk::components(*page->selectdatePickerview->minimumDate()).civilDate(), (qk::CivilDate { 1979, 1, 1 }));
            EXPECT_EQ(qk::components(*page->selectdatePickerview->maximumDate()).civilDate(),
                (qk::CivilDate { 2006, 12, 31 }));
            run.turn(page->selectdatePickerview->pickerView(), 0, 24);
            if (visit == 0)
                run.stage.harness->saveScreenshot("boy-girl-" + size + "-solar");
            ASSERT_TRUE(run.tapItem(*page->selectdateToolbar, ok()));
            EXPECT_TRUE(page->selectdatePickerview->isHidden());
            EXPECT_EQ(page->gLabel->text(), "2003年1月1日");
            EXPECT_EQ(page->nLabel->text(), "2002年冬月廿九 ");
            EXPECT_EQ(page->yearNum, 2003);

            // The third month of conception: at 21 only the first month gives a boy.
            ASSERT_TRUE(run.tap("bButton"));
            EXPECT_FALSE(page->datePicker->isHidden());
            ASSERT_EQ(page->datePicker->numberOfRowsInComponent(0), 12);
            run.turn(*page->datePicker, 0, 2);
            EXPECT_EQ(page->bMonthNum, 2);
            if (visit == 0)
                run.stage.harness->saveScreenshot("boy-girl-" + size + "-month");
            ASSERT_TRUE(run.tapItem(*page->dataToolBar, ok()));
            EXPECT_TRUE(page->datePicker->isHidden());
            EXPECT_EQ(page->bLabel->text(), "3月");
            ASSERT_TRUE(run.tap("selectAction"));
            EXPECT_EQ(page->xsOld, 21);
            EXPECT_EQ(page->showButton->currentTitle(), "生育女孩");

            // Lunar: the year wheel opens on 1993 and is turned to 1998: age 26, a boy in the third month.
            ASSERT_TRUE(run.tap("nButton"));
            ASSERT_TRUE(page->selectdatePickervieww);
            EXPECT_FALSE(page->view()->viewWithTag(102)->isHidden());
            EXPECT_TRUE(page->view()->viewWithTag(101)->isHidden());
            EXPECT_EQ(page->yearNum, 2003); // the picker's opening report reaches no one
            run.turn(lunarWheels(*page->selectdatePickervieww), 0, 5);
            EXPECT_EQ(page->nLabel->text().substr(0, 7), "1998年");
            EXPECT_EQ(page->yearNum, 1998);
            if (visit == 0)
                run.stage.harness->saveScreenshot("boy-girl-" + size + "-lunar");
            ASSERT_TRUE(run.tapItem(*page->selectdateToolbarr, ok()));
            EXPECT_TRUE(page->selectdatePickervieww->isHidden());
            ASSERT_TRUE(run.tap("selectAction"));
            EXPECT_EQ(page->showButton->currentTitle(), "生育男孩");
            if (visit == 0)
                run.stage.harness->saveScreenshot("boy-girl-" + size + "-answer");

            if (visit == 0) {
                ASSERT_TRUE(run.tap("backLastView"));
            } else {
                run.stage.harness->swipe({ 40, 200 }, { 260, 200 });
                run.stage.harness->advance(1);
            }
            EXPECT_TRUE(run.stage.harness->find("QKToolsView"));
        }
    }
}

TEST(BirthChartFlow, TheBoyOrGirlPageKeepsTheLunarYearItsWheelShowsWhenOnlyTheMonthTurns)
{
    BirthChartRun run({ .dateTime = "2023-03-01 10:00:00" });
    ASSERT_TRUE(run.launch());
    auto* page = run.open<BearBoyGirlViewController>("entry112");
    ASSERT_TRUE(page);
    ASSERT_TRUE(run.tap("nButton"));
    // The year wheel opens on 1993; today is the second month's tenth day.
    run.turn(lunarWheels(*page->selectdatePickervieww), 1, 1);
    EXPECT_EQ(page->nLabel->text(), "1993年三月初十 ");
    EXPECT_EQ(page->yearNum, 1993);
    ASSERT_TRUE(run.tapItem(*page->selectdateToolbarr, ok()));
    ASSERT_TRUE(run.tap("selectAction"));
    EXPECT_EQ(page->xsOld, 31);
    EXPECT_NE(page->showButton->currentTitle(), "");
}

// A leap month late in the youngest lunar year falls in the next solar year: nominal age 17 has
// no row, so the page answers nothing instead of reading past its table.
TEST(BirthChartFlow, ALateLeapMonthInTheYoungestYearGetsNoAnswer)
{
    BirthChartRun run({ .dateTime = "2050-06-01 10:00:00" });
    ASSERT_TRUE(run.launch());
    auto* page = run.open<BearBoyGirlViewController>("entry112");
    ASSERT_TRUE(page);
    ASSERT_TRUE(run.tap("nButton"));
    auto& wheels = lunarWheels(*page->selectdatePickervieww);
    // 2033, the last year offered, then its leap eleventh month (the one before the last) and a late day.
    run.turn(wheels, 0, 20);
    run.turn(wheels, 1, 20);
    run.turn(wheels, 1, -1);
    run.turn(wheels, 2, 20);
    EXPECT_EQ(page->nLabel->text().substr(0, 7), "2033年");
    EXPECT_EQ(page->gLabel->text().substr(0, 7), "2034年");
    EXPECT_EQ(page->yearNum, 2034);
    ASSERT_TRUE(run.tapItem(*page->selectdateToolbarr, ok()));
    ASSERT_TRUE(run.tap("selectAction"));
    EXPECT_EQ(page->xsOld, 17);
    EXPECT_EQ(page->showButton->currentTitle(), "");
    EXPECT_TRUE(logged(run.stage, "nominal age 17 is outside the table"));
}

} // namespace

namespace {

// The same taps as a headless script from launch, with the content server down: the input page's
// time and leap month, the chart, back; the boy-or-girl page's month and look-up.
TEST(BirthChartFlow, AHeadlessScriptReachesBothPagesWithTheServerDown)
{
    BirthChartRun run({ .dateTime = "2023-03-01 10:00:00" });
    run.stage.server.server().stop();
    // 320x568: the time wheels stand at x 127 and 193, the lunar wheels at 53, 160 and 267; a
    // wheel step turns one row.
    std::istringstream script("launch\n"
                              "advance 1\n"
                              "tap btnshezhi\n"
                              "advance 1\n"
                              "tap entry101\n"
                              "advance 1\n"
                              "tap nongliDateShowButton\n"
                              "wheel 127 460 -10\n"
                              "advance 1\n"
                              "wheel 193 460 30\n"
                              "advance 1\n"
                              "tap nongliButton\n"
                              "advance 1\n"
                              "wheel 160 440 1\n"
                              "advance 1\n"
                              "wheel 267 440 -5\n"
                              "advance 1\n"
                              "dump\n"
                              "tap nextSCBZv\n"
                              "advance 1\n"
                              "tap standInBack\n"
                              "advance 1\n"
                              "tap back\n"
                              "advance 1\n"
                              "tap entry112\n"
                              "advance 1\n"
                              "tap bButton\n"
                              "advance 1\n"
                              "wheel 160 460 1\n"
                              "advance 1\n"
                              "tap selectAction\n"
                              "advance 1\n"
                              "dump\n"
                              "tap backLastView\n"
                              "advance 1\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    std::string log = out.str();
    EXPECT_NE(log.find("上午12:30"), std::string::npos) << log;
    EXPECT_NE(log.find("农历 2023年闰二月初五"), std::string::npos);
    EXPECT_NE(log.find("公历 2023年3月26日"), std::string::npos);
    auto* chart = run.lastChart();
    ASSERT_TRUE(chart);
    const auto& given = chart->as<QkSetSCBZvViewControllerArguments>();
    EXPECT_EQ(given.duihao, 1u);
    EXPECT_EQ((qk::CivilDate { int(given.yearSelected), int(given.monthSelected), int(given.daySelected) }),
        (qk::CivilDate { 2023, 3, 26 }));
    EXPECT_EQ(given.hourSelected, 0u);
    // Born 1993 (age 31), the second month: a girl.
    EXPECT_NE(log.find("生育女孩"), std::string::npos);
    EXPECT_TRUE(logged(run.stage, "怀孕农历月份row=1"));
    EXPECT_TRUE(run.stage.harness->find("QKToolsView"));
}

} // namespace
