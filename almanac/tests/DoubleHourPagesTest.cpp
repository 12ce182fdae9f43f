// The double-hour pages: the hour rules, and the page, its pager and its tab strip opened by a
// tap on the almanac page's lucky-hour row under a virtual clock.
#include "almanac/DoubleHours.h"
#include "almanac/QKVaRirShowViewController.h"
#include "almanac/SVRootScrollView.h"
#include "almanac/SVTopScrollView.h"
#include "almanac/Sexagenary.h"
#include "almanac/tests/AlmanacPageStage.h"
#include "almanac/tests/AlmanacTestSupport.h"
#include "pages/arguments/QKVaRirShowViewControllerArguments.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace {

TEST(DoubleHours, PathGodClashAndDirectionsOfAnHour)
{
    struct Case {
        int dayNumber, hour;
        const char* god;
    };
    const Case gods[] {
        { 0, 0, "金匮" }, // 甲子 day, 子 hour: (0 − 0 + 4) mod 12
        { 14, 0, "青龙" }, // 戊寅
        { 0, 8, "青龙" }, // a 子 day's 青龙 falls on 申
        { 12, 0, "金匮" }, // 丙子: only the branch counts
    };
    for (const auto& c : gods)
        EXPECT_EQ(DoubleHours::pathGod(c.dayNumber, c.hour, AlmanacScript::Simplified), c.god) << c.dayNumber;
    EXPECT_EQ(DoubleHours::pathGod(0, 0, AlmanacScript::Traditional), "金匱");

    const char* clashes[] { "冲马煞南", "冲羊煞东", "冲猴煞北", "冲鸡煞西", "冲狗煞南", "冲猪煞东", "冲鼠煞北",
        "冲牛煞西", "冲虎煞南", "冲兔煞东", "冲龙煞北", "冲蛇煞西" };
    for (int hour = 0; hour < 12; ++hour)
        EXPECT_EQ(DoubleHours::clash(hour, AlmanacScript::Simplified), clashes[hour]) << hour;
    EXPECT_EQ(DoubleHours::clash(1, AlmanacScript::Traditional), "沖羊煞東");
    EXPECT_EQ(DoubleHours::clash(10, AlmanacScript::Traditional), "沖龍煞北");

    EXPECT_EQ(DoubleHours::godDirections("甲", AlmanacScript::Simplified), "东北东北东南");
    EXPECT_EQ(DoubleHours::godDirections("癸", AlmanacScript::Simplified), "正南东南正西");
    EXPECT_EQ(DoubleHours::godDirections("甲", AlmanacScript::Traditional), "東北東北東南");
    EXPECT_EQ(DoubleHours::godDirections("子", AlmanacScript::Simplified), "");
}

TEST(DoubleHours, StartTabOfTheClockHour)
{
    const std::pair<int, int> cases[] { { 23, 100 }, { 0, 100 }, { 1, 101 }, { 2, 101 }, { 12, 106 }, { 13, 107 },
        { 19, 110 }, { 20, 110 }, { 21, 111 }, { 22, 111 } };
    for (auto [hour, tag] : cases)
        EXPECT_EQ(DoubleHours::startTag(hour), tag) << hour;
}

TEST(DoubleHours, ElementFramesOnWidePhones)
{
    qk::Size narrow { 320, 568 }, wide { 375, 667 };
    EXPECT_EQ(DoubleHours::elementFrame(11, narrow), (qk::Rect { 120, 0, 80, 44 }));
    EXPECT_EQ(DoubleHours::elementFrame(11, wide), (qk::Rect { 147.5, 99 / 4.0, 80, 44 }));
    EXPECT_EQ(DoubleHours::elementFrame(10, wide), (qk::Rect { 16, 0, 340, 481 }));
    EXPECT_EQ(DoubleHours::elementFrame(16, wide), (qk::Rect { 58, 110 + 99 / 2.0, 290, 80 }));
    EXPECT_EQ(DoubleHours::elementFrame(27, wide), (qk::Rect { 28, 285 + 99 / 1.5, 317, 0.5 }));
    EXPECT_EQ(DoubleHours::elementFrame(14, wide), (qk::Rect { 237.5, 78 + 99 / 2.5, 20, 20 }));
}

// The almanac page of a day with its double-hour pages opened from the lucky-hour row.
class HourPages {
public:
    HourPages(qk::CFGregorianDate date, std::string clock, Script script = Script::Simplified)
        : stage(qk::DeviceClass::Phone4, script, date, "2016-02-12 " + clock)
    {
        EXPECT_TRUE(stage.harness->tap("varirAction"));
        stage.harness->advance(2);
        page = dynamic_cast<QKVaRirShowViewController*>(stage.host->navigation->topViewController());
        EXPECT_TRUE(page);
        pager = SVRootScrollView::shareInstance();
        strip = SVTopScrollView::shareInstance();
    }

    std::string text(int tag)
    {
        auto* label = dynamic_cast<qk::Label*>(pager->viewWithTag(tag));
        return label ? label->text() : "<missing " + std::to_string(tag) + ">";
    }
    int shownPage() const { return static_cast<int>(pager->contentOffset().x / 320); }
    // A tab out of view is first dragged into it, as a finger on the strip would.
    bool tapTab(int tag)
    {
        double x = strip->buttonOriginXArray().at(tag - 100);
        double offset = strip->contentOffset().x;
        if (x < offset || x + 60 > offset + 320)
            strip->setContentOffset({ std::clamp(x - 100, 0.0, strip->widthInt() - 320.0), 0 });
        bool tapped = stage.harness->tap("tab" + std::to_string(tag));
        stage.harness->advance(2);
        return tapped;
    }
    // A finger dragging the pager sideways; positive distances go back towards 子.
    void swipePager(double distance)
    {
        qk::Point from { 160 - distance / 2, 300 };
        stage.harness->swipe(from, { from.x + distance, 300 }, 0.1);
        stage.harness->advance(2);
    }
    std::vector<qk::Button*> tabs() const
    {
        std::vector<qk::Button*> found;
        for (const auto& view : strip->subviews())
            if (auto* button = dynamic_cast<qk::Button*>(view.get()))
                found.push_back(button);
        return found;
    }

    AlmanacPage stage;
    QKVaRirShowViewController* page = nullptr;
    std::shared_ptr<SVRootScrollView> pager;
    std::shared_ptr<SVTopScrollView> strip;
};

TEST(DoubleHourPages, TheClockChoosesTheFirstTab)
{
    const std::pair<const char*, int> cases[] { { "19:05:00", 110 }, { "22:59:00", 111 }, { "23:30:00", 100 },
        { "00:30:00", 100 }, { "09:30:00", 105 } };
    for (auto [clock, tag] : cases) {
        SCOPED_TRACE(clock);
        HourPages hours({ 2016, 2, 12 }, clock);
        ASSERT_TRUE(hours.page);
        EXPECT_EQ(hours.strip->userSelectedChannelID(), tag);
        EXPECT_EQ(hours.strip->scrollViewSelectedChannelID(), tag);
        EXPECT_EQ(hours.shownPage(), tag - 100);
        for (auto* tab : hours.tabs())
            EXPECT_EQ(tab->isSelected(), tab->tag() == tag) << tab->tag();
    }
}

TEST(DoubleHourPages, EveryTabShowsItsHourInBothScripts)
{
    struct Case {
        Script script;
        const char* name;
        const char* zi;
        const char* xu;
        const char* god;
        const char* clash;
        const char* wealth;
    };
    const Case cases[] {
        { Script::Simplified, "simplified", "子时", "戌时", "金匮", "冲马", "东北" },
        { Script::Traditional, "traditional", "子時", "戌時", "金匱", "沖馬", "東北" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HourPages hours({ 2016, 2, 12 }, "10:00:00", c.script); // a 甲子 day
        ASSERT_TRUE(hours.page);
        auto tabs = hours.tabs();
        ASSERT_EQ(tabs.size(), 12u);
        EXPECT_EQ(tabs.front()->title(), c.zi);
        EXPECT_EQ(tabs[10]->title(), c.xu);
        EXPECT_EQ(hours.pager->selectedData().size(), 12u);
        for (int tag = 100; tag < 112; ++tag) {
            ASSERT_TRUE(hours.tapTab(tag)) << tag;
            ASSERT_EQ(hours.strip->userSelectedChannelID(), tag);
            int hour = tag - 100;
            EXPECT_EQ(hours.shownPage(), hour);
            EXPECT_EQ(hours.text(11), std::string(Sexagenary::kStems[hour % 10]) + tabs[hour]->title());
            EXPECT_EQ(hours.text(12), DoubleHours::ranges()[hour]);
            // The hour's suitable list, its lines broken only between words.
            std::string suitable = hours.text(16);
            std::replace(suitable.begin(), suitable.end(), '\n', ' ');
            EXPECT_EQ(suitable, hours.pager->selectedData()[hour][3]);
            // The labels sit on the page shown.
            EXPECT_EQ(hours.pager->viewWithTag(11)->frame().origin.x, 120 + 320 * hour);
            if (hour == 0) {
                EXPECT_EQ(hours.text(11), std::string("甲") + c.zi);
                EXPECT_EQ(hours.text(12), "23:00-00:59");
                EXPECT_EQ(hours.text(13), c.god);
                EXPECT_EQ(hours.text(19), c.clash);
                EXPECT_EQ(hours.text(20), "煞南");
                EXPECT_EQ(hours.text(22), c.wealth);
                EXPECT_EQ(hours.text(24), c.wealth);
                hours.stage.harness->saveScreenshot(std::string("double-hour-zi-") + c.name);
            }
            if (hour == 10) {
                EXPECT_EQ(hours.text(11), std::string("甲") + c.xu); // the 子 hour's stem again
                hours.stage.harness->saveScreenshot(std::string("double-hour-xu-") + c.name);
            }
        }
    }
}

TEST(DoubleHourPages, StemsAndGodsFollowTheDay)
{
    struct Case {
        qk::CivilDate date;
        const char* pillar;
        const char* ziTitle;
        const char* ziGod;
    };
    const Case cases[] {
        { { 2016, 2, 26 }, "戊寅", "壬子时", "青龙" }, // day number 14
        { { 2016, 3, 8 }, "己丑", "甲子时", "天刑" }, // 己 days take the stems of 甲 days
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dateText(c.date));
        HourPages hours({ c.date.year, std::int8_t(c.date.month), std::int8_t(c.date.day) }, "23:30:00");
        ASSERT_TRUE(hours.page);
        EXPECT_EQ(hours.page->riTianGanString(), c.pillar);
        EXPECT_EQ(hours.text(11), c.ziTitle);
        EXPECT_EQ(hours.text(13), c.ziGod);
    }
}

TEST(DoubleHourPages, StripKeepsTheSelectedTabInView)
{
    HourPages hours({ 2016, 2, 12 }, "10:00:00");
    ASSERT_TRUE(hours.page);
    ASSERT_GT(hours.strip->widthInt(), 320);
    ASSERT_EQ(hours.strip->buttonOriginXArray().size(), 12u);
    // Selected the way the page selects the clock's tab, without a finger moving the strip first.
    auto select = [&](int tag) {
        hours.strip->selectNameButton(*dynamic_cast<qk::Button*>(hours.strip->viewWithTag(tag)));
        hours.stage.harness->advance(2);
    };
    select(111);
    EXPECT_EQ(hours.strip->contentOffset().x, hours.strip->widthInt() - 320);
    EXPECT_EQ(hours.shownPage(), 11);
    select(100);
    EXPECT_EQ(hours.strip->contentOffset().x, 5);
    EXPECT_EQ(hours.shownPage(), 0);
    // Tapping the selected tab again keeps it, and nothing else, selected.
    ASSERT_TRUE(hours.tapTab(100));
    for (auto* tab : hours.tabs())
        EXPECT_EQ(tab->isSelected(), tab->tag() == 100) << tab->tag();
    auto* marker = hours.strip->viewWithTag(211);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->frame(), (qk::Rect { 5 + 22, 34, 9, 6 }));
}

TEST(DoubleHourPages, VerdictTailShowsOnlyOnTheClashHour)
{
    HourPages hours({ 2016, 2, 12 }, "10:00:00"); // a 子 day: 午 is its clash hour
    ASSERT_TRUE(hours.tapTab(106));
    EXPECT_EQ(hours.text(14), "凶");
    EXPECT_EQ(hours.text(28), "(日破时)");
    EXPECT_FALSE(hours.pager->viewWithTag(28)->isHidden());
    ASSERT_TRUE(hours.tapTab(100));
    EXPECT_EQ(hours.text(14), "吉");
    EXPECT_TRUE(hours.pager->viewWithTag(28)->isHidden());
}

TEST(DoubleHourPages, TwoRestsOnTheFirstPageClose)
{
    {
        HourPages hours({ 2016, 2, 12 }, "00:10:00");
        ASSERT_TRUE(hours.page);
        hours.swipePager(150); // towards before 子: rests on 子
        EXPECT_EQ(hours.stage.host->navigation->topViewController(), hours.page);
        hours.swipePager(150); // closed and freed: the almanac page is on top again
        EXPECT_EQ(hours.stage.host->navigation->topViewController(), hours.stage.page.get());
    }
    {
        HourPages hours({ 2016, 2, 12 }, "00:10:00");
        hours.swipePager(150);
        hours.swipePager(-150); // rests on 丑 and disarms
        EXPECT_EQ(hours.shownPage(), 1);
        hours.swipePager(150); // back on 子: armed again, not closed
        EXPECT_EQ(hours.shownPage(), 0);
        EXPECT_EQ(hours.stage.host->navigation->topViewController(), hours.page);
    }
}

TEST(DoubleHourPages, EachOpeningBuildsOneStripAndAFreshPager)
{
    HourPages hours({ 2016, 2, 12 }, "10:00:00");
    ASSERT_TRUE(hours.page);
    auto first = hours.pager;
    ASSERT_TRUE(hours.stage.harness->tap("backBtn"));
    hours.stage.harness->advance(2);
    EXPECT_EQ(hours.stage.host->navigation->topViewController(), hours.stage.page.get());
    ASSERT_TRUE(hours.stage.harness->tap("varirAction"));
    hours.stage.harness->advance(2);
    auto second = SVRootScrollView::shareInstance();
    EXPECT_NE(second, first);
    EXPECT_EQ(hours.tabs().size(), 12u);
    int markers = 0, dividers = 0;
    for (const auto& view : hours.strip->subviews()) {
        markers += view->tag() == 211;
        dividers += view->name() == "tabDivider";
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(dividers, 12);
    EXPECT_EQ(second->subviews().size(), 19u);
    EXPECT_EQ(hours.strip->buttonWithArray().size(), 12u);
    // One pager in the page's view: the first one went with the first page.
    int pagers = 0;
    for (const auto& view : hours.stage.host->navigation->topViewController()->view()->subviews())
        pagers += dynamic_cast<SVRootScrollView*>(view.get()) != nullptr;
    EXPECT_EQ(pagers, 1);
}

TEST(DoubleHourPages, ADayWithoutRowsShowsEmptyActivities)
{
    AlmanacPage stage(qk::DeviceClass::Phone4, Script::Simplified, { 2016, 2, 12 });
    QKVaRirShowViewControllerArguments arguments;
    arguments.riTianGanString = "甲子";
    arguments.riTianGanNum = "99";
    arguments.vaRirXiangChongMutArray = std::vector<std::string>(12, "吉");
    auto made = PageRegistry::make("QKVaRirShowViewController", *stage.page, arguments);
    ASSERT_TRUE(made);
    stage.host->navigation->pushViewController(made, qk::Animated::No);
    stage.harness->advance(2);
    auto pager = SVRootScrollView::shareInstance();
    EXPECT_TRUE(pager->selectedData().empty());
    EXPECT_EQ(dynamic_cast<qk::Label*>(pager->viewWithTag(16))->text(), "");
    // The clock (09:30) chose the 巳 page.
    EXPECT_EQ(dynamic_cast<qk::Label*>(pager->viewWithTag(11))->text(), "己巳时");
}

} // namespace

TEST(DoubleHourPages, TheClashTailAndTheActivityLinesAreWholeOnEveryPhone)
{
    const std::pair<qk::DeviceClass, const char*> devices[] { { qk::DeviceClass::Phone35, "320x480" },
        { qk::DeviceClass::Phone4, "320x568" }, { qk::DeviceClass::Phone47, "375x667" },
        { qk::DeviceClass::Phone55, "414x736" } };
    for (auto [device, name] : devices) {
        for (Script script : { Script::Simplified, Script::Traditional }) {
            SCOPED_TRACE(std::string(name) + (script == Script::Traditional ? " traditional" : " simplified"));
            // 2025-07-25 is a 乙未 day: its clash hour is 丑, the second page.
            AlmanacPage stage(device, script, { 2025, 7, 25 }, "2025-07-25 01:30:00");
            ASSERT_TRUE(stage.harness->tap("varirAction"));
            stage.harness->advance(2);
            auto pager = SVRootScrollView::shareInstance();
            double width = qk::Screen::main().bounds().width();
            ASSERT_EQ(static_cast<int>(pager->contentOffset().x / width), 1);
            stage.harness->saveScreenshot(
                std::string("hours-clash-") + (script == Script::Traditional ? "ft-" : "") + name);

            auto* badge = dynamic_cast<qk::Label*>(pager->viewWithTag(14));
            auto* tail = dynamic_cast<qk::Label*>(pager->viewWithTag(28));
            ASSERT_TRUE(badge && tail);
            EXPECT_EQ(tail->text(), "(日破时)");
            EXPECT_FALSE(tail->isHidden());
            EXPECT_LE(qk::TextLayout::measure(tail->text(), tail->font()).width, tail->frame().width());
            EXPECT_LE(badge->frame().maxX(), tail->frame().x());
            qk::Rect pageFrame = pager->viewWithTag(10)->frame();
            EXPECT_LE(tail->frame().maxX(), pageFrame.maxX() - 8);
            for (int tag : { 16, 18 }) {
                auto* list = dynamic_cast<qk::Label*>(pager->viewWithTag(tag));
                ASSERT_TRUE(list);
                for (const auto& line : qk::split(list->text(), "\n"))
                    EXPECT_LE(qk::TextLayout::measure(line, list->font()).width, list->frame().width()) << line;
            }
        }
    }
}
