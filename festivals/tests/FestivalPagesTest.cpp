#include "engine/QKGlobalCaptions.h"
#include "festivals/FestivalListCell.h"
#include "festivals/QKFestivalViewController.h"
#include "festivals/QKFestivalViewControllerArguments.h"
#include "festivals/QKHolidayDetailViewController.h"
#include "festivals/QKHolidayDetailViewControllerArguments.h"
#include "festivals/QKHolidayViewController.h"
#include "festivals/QKJieriGengduoViewController.h"
#include "festivals/QKJieriGengduoViewControllerArguments.h"
#include "festivals/tests/FestivalPageStage.h"
#include "pages/FestivalTabMemory.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

#include <gtest/gtest.h>

namespace {

std::string rowText(qk::TableView& table, qk::IndexPath path, int label)
{
    table.scrollToRowAtIndexPath(path, qk::TableViewScrollPosition::Middle, qk::Animated::No);
    auto* cell = dynamic_cast<FestivalListCell*>(table.cellForRowAtIndexPath(path));
    return cell ? cell->label(label).text() : "<no row>";
}

void chooseSegment(qk::SegmentedControl& control, int index)
{
    control.setSelectedSegmentIndex(index);
    control.sendActions(qk::ControlEvent::ValueChanged);
}

class RootStandIn : public qk::ViewController, public FestivalTabMemory {
public:
    void setJieriIndex(unsigned index) override { told.push_back(index); }
    std::vector<unsigned> told;
};

TEST(QKFestivalViewController, MainlandFestivalsOfTheCurrentYear)
{
    FestivalStage stage;
    auto page = stage.open<QKFestivalViewController>("QKFestivalViewController", QKFestivalViewControllerArguments {});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showGlCode(), "QKGJ_CN");
    EXPECT_EQ(page->nowYear(), 2026);
    EXPECT_TRUE(page->preButton->isHidden());
    auto& table = *page->tView;
    EXPECT_EQ(table.numberOfRowsInSection(0), int(QKGlobal::GetJRInfosByCourtry("QKGJ_CN", 2026).size()));
    EXPECT_EQ(rowText(table, { 0, 0 }, 0), "1月1日");
    EXPECT_EQ(rowText(table, { 0, 0 }, 1), QKGlobal::GetCaptionByKey("YDNewYearssDay"));
    EXPECT_EQ(rowText(table, { 0, 0 }, 2), QKGlobal::GetCaptionByKey("QKAPP_FangJia"));
    stage.harness->saveScreenshot("festivals-mainland-2026");
}

TEST(QKFestivalViewController, HolidayModeRowsYearsAndRegions)
{
    FestivalStage stage;
    QKFestivalViewControllerArguments arguments;
    arguments.showGlCode = "QKGJ_CN";
    arguments.bIsFestival = false;
    arguments.titleName = "假期";
    auto page = stage.open<QKFestivalViewController>("QKFestivalViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->shownHolidayYear(), "2026");
    auto& table = *page->tView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 7);
    EXPECT_EQ(rowText(table, { 0, 6 }, 0), "国庆节");
    stage.harness->saveScreenshot("holidays-mainland-2026");

    // The seventh row can be chosen and shows the band; an eighth would be refused.
    stage.harness->tapRow(table, { 0, 6 });
    auto* seventh = dynamic_cast<FestivalListCell*>(table.cellForRowAtIndexPath({ 0, 6 }));
    ASSERT_TRUE(seventh);
    EXPECT_TRUE(seventh->bandShown());
    EXPECT_EQ(page->willSelectRowAtIndexPath(table, { 0, 7 }), std::nullopt);
    EXPECT_TRUE(seventh->bandShown());

    // Wrapping both ways.
    page->nextYear();
    EXPECT_EQ(page->shownHolidayYear(), page->dictTmpKeys().front());
    page->preYear();
    EXPECT_EQ(page->shownHolidayYear(), "2026");

    // Taiwan's years start later: the year position carries over clamped, never past the end.
    ASSERT_EQ(page->sectionIndex(), 13);
    chooseSegment(*page->segedSelectedCtrl, 2);
    EXPECT_EQ(page->showGlCode(), "QKGJ_TW");
    ASSERT_TRUE(page->shownHolidayYear());
    EXPECT_EQ(*page->shownHolidayYear(), "2026");
    EXPECT_EQ(page->dictTmpKeys().front(), "2017");
    EXPECT_GT(table.numberOfRowsInSection(0), 0);

    // Macau keeps no list: an empty one, and the year buttons do nothing.
    chooseSegment(*page->segedSelectedCtrl, 5);
    chooseSegment(*page->segedSelectedSencondCtrl, 4);
    EXPECT_EQ(page->showGlCode(), "QKGJ_AM");
    EXPECT_EQ(page->shownHolidayYear(), std::nullopt);
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    page->nextYear();
    page->preYear();
    stage.harness->advance(1);
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
}

TEST(QKFestivalViewController, HolidayModeInAYearBeyondTheListShowsTheNearestYear)
{
    FestivalStage stage("2031-06-01 10:00:00");
    QKFestivalViewControllerArguments arguments;
    arguments.showGlCode = "QKGJ_HK";
    arguments.bIsFestival = false;
    auto page = stage.open<QKFestivalViewController>("QKFestivalViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->shownHolidayYear(), page->dictTmpKeys().back());
    EXPECT_GT(page->tView->numberOfRowsInSection(0), 0);
}

TEST(QKFestivalViewController, RegionTabsTellTheMainScreenAndEmptyTheCache)
{
    FestivalStage stage;
    auto root = std::make_shared<RootStandIn>();
    QKFestivalViewControllerArguments arguments;
    arguments.selectIndex = 1;
    auto made = PageRegistry::make("QKFestivalViewController", *root, arguments);
    auto page = std::dynamic_pointer_cast<QKFestivalViewController>(made);
    ASSERT_TRUE(page);
    Presentations::slideIn(*stage.host->opener->view(), page->view(), 0, 0, 0);
    stage.harness->advance(1);
    EXPECT_EQ(page->showGlCode(), "QKGJ_HK");
    EXPECT_EQ(page->segedSelectedCtrl->selectedSegmentIndex(), 1);

    // The more segment only slides the second control in.
    chooseSegment(*page->segedSelectedCtrl, 5);
    stage.harness->advance(1);
    EXPECT_EQ(page->segedSelectedSencondCtrl->frame().x(), 0);
    EXPECT_EQ(page->segedSelectedSencondCtrl->selectedSegmentIndex(), 1);
    EXPECT_EQ(page->showGlCode(), "QKGJ_HK");
    EXPECT_TRUE(root->told.empty());

    chooseSegment(*page->segedSelectedSencondCtrl, 3);
    EXPECT_EQ(page->showGlCode(), "QKGJ_JND");
    EXPECT_EQ(root->told, std::vector<unsigned> { 3 });
    auto canada = QKGlobal::GetJRInfosByCourtry("QKGJ_JND", 2026);
    ASSERT_FALSE(canada.empty());
    EXPECT_EQ(rowText(*page->tView, { 0, 0 }, 1), QKGlobal::GetCaptionByKey(canada[0].keyName));

    // Switching to holidays re-runs the visible control: the Canadian list, not the mainland's.
    chooseSegment(*page->segedSelectFestivalOrHoliday, 0);
    EXPECT_FALSE(page->bIsFestival());
    EXPECT_EQ(page->showGlCode(), "QKGJ_JND");
    EXPECT_EQ(root->told.size(), 1u);
}

TEST(QKHolidayViewController, YearsAscendingAndRowsOpenTheirDescription)
{
    FestivalStage stage;
    auto page = stage.open<QKHolidayViewController>("QKHolidayViewController");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showGjKey(), "QKGJ_CN");
    ASSERT_FALSE(page->yearKeys().empty());
    EXPECT_TRUE(std::is_sorted(page->yearKeys().begin(), page->yearKeys().end()));
    auto& table = *page->tView;
    EXPECT_EQ(table.contentOffset().y, 0);
    int last = table.numberOfSections() - 1;
    EXPECT_EQ(page->yearKeys()[last], "2026");
    EXPECT_EQ(rowText(table, { last, 1 }, 0), "春节");
    EXPECT_EQ(rowText(table, { last, 1 }, 3), "2月14日、2月28日上班");
    stage.harness->saveScreenshot("holiday-page-2026");

    // The spring festival row opens its description, placed among the year's holiday keys.
    stage.harness->tapRow(table, { last, 1 });
    ASSERT_EQ(stage.opened.size(), 1u);
    const auto& opened = stage.opened[0].as<QKFestivalDescViewControllerArguments>();
    EXPECT_EQ(opened.fanhui, 2);
    EXPECT_EQ(opened.strKey, "CJLunarNewYearsDay");
    EXPECT_GE(opened.dataAry.size(), 4u);
    ASSERT_LT(std::size_t(opened.keyIndex), opened.keysArray.size());
    EXPECT_EQ(opened.keysArray[std::size_t(opened.keyIndex)], "CJLunarNewYearsDay");

    // The tab already shown does not scroll the list back.
    double offset = table.contentOffset().y;
    chooseSegment(*page->segedSelectedCtrl, 0);
    EXPECT_EQ(table.contentOffset().y, offset);
    chooseSegment(*page->segedSelectedCtrl, 2);
    EXPECT_EQ(page->showGjKey(), "QKGJ_TW");
    EXPECT_EQ(page->yearKeys().front(), "2017");
}

TEST(QKHolidayViewController, EveryTabShowsItsYears)
{
    FestivalStage stage;
    auto page = stage.open<QKHolidayViewController>("QKHolidayViewController");
    ASSERT_TRUE(page);
    for (int tab = 0; tab < page->segedSelectedCtrl->numberOfSegments(); ++tab) {
        chooseSegment(*page->segedSelectedCtrl, tab);
        EXPECT_FALSE(page->yearKeys().empty()) << page->showGjKey();
    }
    EXPECT_EQ(page->showGjKey(), "QKGJ_USA");
    EXPECT_EQ(page->yearKeys().front(), "2013");
}

TEST(QKHolidayDetailViewController, EntryTextsAndItsButtons)
{
    struct Case {
        const char* makeUp;
        bool makeUpShown;
    } cases[] = { { "2月14日、2月28日上班", true }, { "", false } };
    for (const auto& c : cases) {
        FestivalStage stage;
        QKHolidayDetailViewControllerArguments arguments;
        arguments.dataAry = qk::Plist::array({ "春节", "2月15日-2月23日", "9天", c.makeUp, "CJ" });
        arguments.keysArray = { "A", "B" };
        arguments.keyIndex = 1;
        arguments.strQYGJ = "QKGJ_CN";
        auto page = stage.open<QKHolidayDetailViewController>("QKHolidayDetailViewController", arguments);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->lblName->text(), "春节");
        EXPECT_EQ(page->lblPeriod->text(), "2月15日-2月23日");
        EXPECT_EQ(page->lblDays->text(), "9天");
        EXPECT_EQ(page->lblRegion->text(), QKGlobal::GetCaptionByKey("QKGJ_CN"));
        EXPECT_EQ(!page->lblMakeUp->isHidden(), c.makeUpShown);
        // Without the make-up row the description row takes its place.
        EXPECT_EQ(page->btnDescription->frame().y() < page->lblMakeUp->frame().maxY(), !c.makeUpShown) << c.makeUp;

        page->PressDescription();
        stage.harness->advance(1);
        ASSERT_EQ(stage.openedPages(), std::vector<std::string> { "QKFestivalDescViewController" });
        const auto& opened = stage.opened[0].as<QKFestivalDescViewControllerArguments>();
        EXPECT_EQ(opened.strKey, page->descriptionKey());
        EXPECT_TRUE(qk::hasPrefix(opened.strKey, "CJ"));
        EXPECT_EQ(opened.keysArray, arguments.keysArray);
        EXPECT_EQ(opened.keyIndex, 1);

        page->PressButtonInfo();
        stage.harness->advance(1);
        EXPECT_EQ(stage.openedPages().back(), "QKFestivalSearchViewController");

        page->PressReturn();
        stage.harness->advance(2);
        EXPECT_EQ(page->view()->superview(), nullptr);
    }
}

TEST(QKJieriGengduoViewController, ADayWithThreeNames)
{
    FestivalStage stage;
    QKJieriGengduoViewControllerArguments arguments;
    arguments.currentDate = { 2026, 12, 22, 0, 0, 0 };
    auto page = stage.push<QKJieriGengduoViewController>("QKJieriGengduoViewController", arguments);
    ASSERT_TRUE(page);
    auto& table = *page->tableview;
    ASSERT_EQ(table.numberOfSections(), 3);
    std::vector<std::string> names;
    for (int section = 0; section < 3; ++section)
        names.push_back(table.cellForRowAtIndexPath({ section, 0 })->textLabel()->text());
    EXPECT_EQ(names, (std::vector<std::string> { "冬至", "一九", "冬至节" }));
    stage.harness->saveScreenshot("one-day-2026-12-22");

    auto rect = table.rectForRowAtIndexPath({ 2, 0 });
    stage.harness->tap(table.convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    stage.harness->advance(1);
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0].as<QKFestivalDescViewControllerArguments>().strKey, "DZwintersolstice");
    EXPECT_TRUE(stage.opened[0].as<QKFestivalDescViewControllerArguments>().bISShowDarkInfo);
}

TEST(QKJieriGengduoViewController, ReturnPopsOrHidesByHowItWasOpened)
{
    for (int fanhui : { 0, 2 }) {
        SCOPED_TRACE(fanhui);
        FestivalStage stage;
        QKJieriGengduoViewControllerArguments arguments;
        arguments.currentDate = { 2026, 12, 22, 0, 0, 0 };
        arguments.fanhui = fanhui;
        std::shared_ptr<QKJieriGengduoViewController> page;
        if (fanhui == 2)
            page = stage.open<QKJieriGengduoViewController>("QKJieriGengduoViewController", arguments);
        else
            page = stage.push<QKJieriGengduoViewController>("QKJieriGengduoViewController", arguments);
        ASSERT_TRUE(page);
        page->PressBack();
        stage.harness->advance(1);
        if (fanhui == 2) {
            EXPECT_TRUE(page->view()->isHidden());
            EXPECT_EQ(stage.host->navigation->viewControllers().size(), 1u);
        } else {
            EXPECT_EQ(stage.host->navigation->viewControllers().size(), 1u);
        }
    }
}

} // namespace
