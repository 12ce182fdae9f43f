// The day page on screen: moves, the picker's range, buttons, the rows and what they open.
#include "calendar/DayMemoSource.h"
#include "calendar/DayPageLayout.h"
#include "calendar/DayRowLook.h"
#include "calendar/UIQKLabel.h"
#include "calendar/YiJiDataTableViewCell.h"
#include "calendar/tests/DayPageStage.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "userdata/HistoryDataBase.h"

#include <gtest/gtest.h>

#include <fstream>

using qk::CivilDate;

namespace {

BmemoRow memo(int type, const std::string& title)
{
    BmemoRow row;
    row.createSecond = 1590200000;
    row.startSecond = 1590195900; // 2020-05-23 09:05 in Beijing
    row.memoType = MemoType(type);
    row.title = title;
    row.content = "the content";
    return row;
}

DayRowLook lookOf(const BmemoRow& row, double width, DayCycle::Script script = DayCycle::Script::Simplified)
{
    return DayRowLook::lookOfRow(DayRow::of(row), width, script);
}

TEST(DayRowLookTest, IconsTextsAndTimesOfTheRowKinds)
{
    auto birthday = memo(2, "Ann");
    birthday.remindType = 1;
    birthday.cycle = MemoCycle::Yearly;
    auto look = lookOf(birthday, 375);
    EXPECT_EQ(look.text.string(), "Ann生日");
    EXPECT_EQ(look.picture, std::nullopt);
    EXPECT_EQ(look.cake, 260 + 55.0);
    EXPECT_EQ(look.reminder, 241 + 55.0);
    EXPECT_EQ(look.repeat, 222 + 55.0);

    auto pictured = memo(0, "");
    pictured.pictures = { "a.jpg", "b.jpg" };
    pictured.remindType = 2;
    look = lookOf(pictured, 320);
    EXPECT_EQ(look.text.string(), "the content");
    EXPECT_EQ(look.picture, 260.0);
    EXPECT_EQ(look.reminder, 241.0);
    EXPECT_EQ(look.repeat, std::nullopt);
    EXPECT_EQ(look.time, "09:05");
    EXPECT_EQ(look.strip, qk::Color::rgb255(1, 251, 91));

    auto imported = memo(7, "Bo");
    look = lookOf(imported, 320);
    EXPECT_EQ(look.text.string(), "Bo生日");
    EXPECT_EQ(look.cake, 260.0);
    EXPECT_EQ(look.time, "全天");

    auto event = memo(6, "Meeting");
    event.hour = 9;
    event.minute = 5;
    EXPECT_EQ(lookOf(event, 320).time, "09:05");
    EXPECT_EQ(lookOf(memo(3, "Wedding"), 320, DayCycle::Script::Traditional).text.string(), "Wedding紀念日");

    auto festival = DayRowLook::lookOfRow(DayRow::festival("NO_SUCH_CAPTION"), 320, DayCycle::Script::Simplified);
    EXPECT_EQ(festival.text.string(), "");
    EXPECT_EQ(festival.textWidth, 290.0);
    auto history
        = DayRowLook::lookOfRow(DayRow::history({ "History", "T", "p", "1", "u" }), 414, DayCycle::Script::Simplified);
    EXPECT_EQ(history.strip, qk::Color::rgb255(251, 167, 30));
    EXPECT_EQ(history.textWidth, 384.0);
}

class DayPageTest : public DayPageStage {
protected:
    ~DayPageTest() override { DayMemoSource::setSource({}, {}); }
};

TEST_F(DayPageTest, MovesStopAtTheEndsOfTheTables)
{
    struct Case {
        CivilDate day;
        bool forwards;
        CivilDate after;
    } cases[] = {
        { { 1931, 1, 1 }, false, { 1931, 1, 1 } },
        { { 2099, 12, 31 }, true, { 2099, 12, 31 } },
        { { 1925, 3, 1 }, false, { 1925, 2, 28 } }, // from before the picker's range the move goes on
        { { 1901, 1, 1 }, false, { 1901, 1, 1 } }, // but never off the term table
        { { 2020, 2, 29 }, true, { 2020, 3, 1 } },
    };
    for (const auto& c : cases) {
        launch(c.day);
        c.forwards ? page->MoveNextDay() : page->MovePreDay();
        harness->advance(1);
        EXPECT_EQ(shown(), c.after) << c.day.year;
        EXPECT_EQ(page->dayLabel->text(), std::to_string(c.after.day));
    }
}

// The page that slides out when the day changes is the page as it was shown: nothing of the
// folding of the panel for the next day's texts (a grey line under the 宜 row) shows on it.
TEST_F(DayPageTest, TheOutgoingPageOfADayMoveIsThePageAsShown)
{
    for (bool forwards : { true, false }) {
        SCOPED_TRACE(forwards ? "next day" : "day before");
        launch({ 2020, 5, 23 });
        harness->screenshot();
        qk::Image shown = page->transformView->snapshot();
        forwards ? page->MoveNextDay() : page->MovePreDay();
        const qk::Image& outgoing = page->viewImageView->image();
        ASSERT_EQ(outgoing.pixelWidth(), shown.pixelWidth());
        ASSERT_EQ(outgoing.pixelHeight(), shown.pixelHeight());
        int differing = 0;
        for (int y = 0; y < shown.pixelHeight(); ++y)
            for (int x = 0; x < shown.pixelWidth(); ++x)
                differing += outgoing.pixel(x, y) != shown.pixel(x, y);
        EXPECT_EQ(differing, 0);
        harness->advance(1);
    }
}

TEST_F(DayPageTest, MovesAreCivilDaysInEveryTimeZone)
{
    // A day without midnight: Samoa skipped 2011-12-30.
    qk::TimeZoneGuard zone("Pacific/Apia");
    launch({ 2011, 12, 29 });
    page->MoveNextDay();
    harness->advance(1);
    EXPECT_EQ(shown(), (CivilDate { 2011, 12, 30 }));
    EXPECT_EQ(page->labelTGDate->text(),
        DayCycle::cycleLine(DayCycle::pillarsOf({ 2011, 12, 30 }), DayCycle::Script::Simplified));
}

TEST_F(DayPageTest, PickerRangeAndTheChosenDaysWeek)
{
    launch({ 2020, 5, 23 });
    page->ShowDatePickerView();
    ASSERT_TRUE(page->selectdatePickerview);
    const auto beijing = qk::TimeZone::fixed(8 * 3600);
    EXPECT_EQ(page->selectdatePickerview->minimumDate(), qk::dateFrom({ 1931, 1, 1 }, beijing));
    EXPECT_EQ(page->selectdatePickerview->maximumDate(), qk::dateFrom({ 2099, 12, 31 }, beijing));
    page->selectdatePickerview->setDate(qk::dateFrom({ 2021, 1, 4 }));
    page->toolbarItemDonePressed();
    EXPECT_EQ(shown(), (CivilDate { 2021, 1, 4 }));
    EXPECT_EQ(page->jujin->text(), "第1周");
    EXPECT_TRUE(page->selectdateToolbar->isHidden());
}

TEST_F(DayPageTest, ANewMemoBefore1971IsRefused)
{
    record<QKDiaryEditViewRurEdurArguments>("QKDiaryEditViewRurEdur");
    launch({ 1970, 6, 1 });
    page->PressButtonInfo();
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "备忘时间超出限制，请重新选择！");
    EXPECT_TRUE(made.empty());
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);

    launch({ 1971, 1, 1 });
    page->PressButtonInfo();
    ASSERT_EQ(made.size(), 1u);
    auto start = made[0].as<QKDiaryEditViewRurEdurArguments>().startAlreadyDate;
    ASSERT_TRUE(start);
    auto fields = qk::components(*start);
    EXPECT_EQ(fields.civilDate(), (CivilDate { 1971, 1, 1 }));
    EXPECT_EQ(fields.hour, 10); // the clock's hour
    EXPECT_EQ(made[0].opener, page.get());
}

TEST_F(DayPageTest, InformationButtonsFollowTheNinetyDayRule)
{
    struct Case {
        CivilDate day;
        bool shown;
    } cases[] = { { { 2020, 2, 23 }, false }, { { 2020, 2, 24 }, true }, { { 2020, 5, 24 }, true },
        { { 2020, 5, 25 }, false } };
    for (const auto& c : cases) {
        launch(c.day);
        EXPECT_EQ(!page->btnxiaohua->isHidden(), c.shown) << c.day.month << "-" << c.day.day;
        EXPECT_EQ(!page->btnxiaohuadatubiao->isHidden(), c.shown);
    }
}

TEST_F(DayPageTest, HistoryRowOnEveryClassFromAFreshTable)
{
    ASSERT_TRUE(
        HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew({ { 1, "0523", "Stored entry", "", "p1", "", 0 } }));
    // Refilled on the 23rd of a month in the simplified script; the clock reads 2020-05-23.
    qk::UserDefaults::standard().setObject("HistoryOfTodayHtml", qk::Plist("0"));
    qk::UserDefaults::standard().setObject("YearHistorys", qk::Plist("23"));
    for (auto [device, name] :
        { std::pair { qk::DeviceClass::Phone35, "320x480" }, { qk::DeviceClass::Phone55, "414x736" } }) {
        SCOPED_TRACE(name);
        launch({ 2020, 5, 23 }, device);
        ASSERT_FALSE(page->yiJiTableDataSourceArray.empty());
        EXPECT_EQ(
            page->yiJiTableDataSourceArray.front(), DayRow::history({ "History", "Stored entry", "", "1", "p1" }));
        EXPECT_TRUE(server.server().requests().empty());
        harness->saveScreenshot(std::string("day-page-") + name);
    }

    // Switched to the traditional script, the page asks again although the day is the same.
    useScript(1);
    launch({ 2020, 5, 23 });
    EXPECT_TRUE(qk::testing::pumpUntil([&] { return server.server().requests().size() == 1; }));
    EXPECT_EQ(server.server().requests().front().path, "/historys/Year/yearFanti.txt");
    harness->saveScreenshot("day-page-traditional-320x568");
}

TEST_F(DayPageTest, AnAnswerArrivingAfterAMoveAddsTheRowOfTheDayShownThen)
{
    server.setFixture("/historys/Year/year.txt",
        { 200, R"([{"ID":1,"dataTime":"0523","title":"May 23"},{"ID":2,"dataTime":"0524","title":"May 24"}])",
            "text/plain", std::chrono::milliseconds(300) });
    launch({ 2020, 5, 23 });
    page->MoveNextDay(); // a second request replaces the first
    harness->advance(1);
    ASSERT_TRUE(qk::testing::pumpUntil([&] { return !page->getHtmlHistoryObj()->isLoading(); }));
    ASSERT_FALSE(page->yiJiTableDataSourceArray.empty());
    EXPECT_EQ(page->yiJiTableDataSourceArray.front().text(1), "May 24");
    EXPECT_EQ(std::count_if(page->yiJiTableDataSourceArray.begin(), page->yiJiTableDataSourceArray.end(),
                  [](const auto& row) { return row.isHistory(); }),
        1);
}

TEST_F(DayPageTest, MemoRowsOpenTheirEditorsAndARefreshDropsEvents)
{
    record<QKDiaryEditViewRurEdurArguments>("QKDiaryEditViewRurEdur");
    record<QKDiaryEditViewControllerArguments>("QKDiaryEditViewController");
    auto birthday = memo(2, "Ann");
    birthday.createSecond = 1590100000;
    DayMemoSource::setSource(
        [&](CivilDate) {
            return std::vector<BmemoRow> { memo(0, "Call"), birthday };
        },
        [](const BmemoRow&, CivilDate) { return true; });
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("create table systemBmemo as select * from bmemo where 0"));
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("insert into systemBmemo (createtime, time, memo_type, title, syear, "
                                                  "smonth, sdate, hour, minute) values (1590000000, 0, 6, 'Meet''s', "
                                                  "2020, 5, 23, 9, 5)"));
    launch({ 2020, 5, 23 });
    app->systemCal = 1;
    page->GetYJAllData();
    auto& rows = page->yiJiTableDataSourceArray;
    ASSERT_GE(rows.size(), 3u);
    std::size_t first = rows.size() - 3;
    EXPECT_EQ(rows[first].memo.title, "Call");
    EXPECT_EQ(rows.back().memo.title, "Meet's");

    for (std::size_t i = first; i < rows.size(); ++i)
        page->didSelectRowAtIndexPath(*page->riziTableView, { 0, int(i) });
    harness->advance(1);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].name, "QKDiaryEditViewRurEdur");
    EXPECT_EQ(made[0].as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, 1590200000);
    EXPECT_EQ(made[0].as<QKDiaryEditViewRurEdurArguments>().lDisItemKey, 1590195900);
    EXPECT_EQ(made[1].name, "QKDiaryEditViewController");
    EXPECT_EQ(made[1].as<QKDiaryEditViewControllerArguments>().arrayDataKey, 1590100000);
    EXPECT_EQ(made[2].name, "QKDiaryEditViewRurEdur");
    EXPECT_EQ(made[2].as<QKDiaryEditViewRurEdurArguments>().arraySystemDataKey, 1590000);
    EXPECT_EQ(made[2].as<QKDiaryEditViewRurEdurArguments>().arraySystemDataTitle, "Meet's");
    // Each editor came over the page's view.
    EXPECT_TRUE(page->view()->viewNamed("QKDiaryEditViewController"));

    std::size_t before = rows.size();
    page->RefreshListData(1590200);
    EXPECT_EQ(page->yiJiTableDataSourceArray.size(), before - 1);
    EXPECT_EQ(page->riziTableView->frame().height(), double(before - 1) * QKShowYJViewController::kListRowHeight + 10);
}

TEST_F(DayPageTest, FestivalRowsOpenTheirPages)
{
    record<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController");
    record<QKNewsFromHtmlViewControllerArguments>("QKNewsFromHtmlViewController");
    launch({ 2020, 10, 1 });
    const auto& rows = page->yiJiTableDataSourceArray;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].isFestival())
            page->didSelectRowAtIndexPath(*page->riziTableView, { 0, int(i) });
    }
    harness->advance(1);
    ASSERT_FALSE(made.empty());
    for (const auto& opened : made) {
        if (opened.name == "QKFestivalDescViewController")
            EXPECT_TRUE(opened.as<QKFestivalDescViewControllerArguments>().bISShowDarkInfo);
        else
            EXPECT_FALSE(opened.as<QKNewsFromHtmlViewControllerArguments>().jieRiName.empty());
    }
}

TEST_F(DayPageTest, DayMarkControlsStayHiddenWithOrWithoutAKey)
{
    QKGlobal::GetGlobalJRBS().set("20200523", qk::Plist("YJX_8"));
    for (const char* key : { "", "YJX_8" }) {
        launch({ 2020, 5, 23 }, qk::DeviceClass::Phone4, key);
        EXPECT_TRUE(page->labelTJBS->isHidden()) << key;
        EXPECT_TRUE(page->btnTJBS->isHidden()) << key;
    }
}

TEST_F(DayPageTest, TheMarkButtonAddsTheDaysMarkAndTheSheetDeletesIt)
{
    launch({ 2020, 5, 23 }, qk::DeviceClass::Phone4, "YJX_8");
    ASSERT_TRUE(page->bIsAddTag);
    page->PressButtonTJBS();
    EXPECT_EQ(qk::Plist::readFile(QKGlobal::filePath("jrbs.plist")).get("20200523").string(), "YJX_8");
    EXPECT_FALSE(page->bIsAddTag);
    EXPECT_EQ(page->labelTJBS->text(), QKGlobal::GetCaptionByKey("QKYJ_SCBS"));
    ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    qk::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);

    page->PressButtonTJBS();
    harness->advance(1);
    // The sheet's other buttons change nothing; its destructive one deletes.
    qk::ActionSheet sheet("", page, "cancel", "ok");
    page->clickedButtonAtIndex(sheet, 1);
    EXPECT_FALSE(qk::Plist::readFile(QKGlobal::filePath("jrbs.plist")).get("20200523").isNull());
    page->clickedButtonAtIndex(sheet, 0);
    EXPECT_TRUE(qk::Plist::readFile(QKGlobal::filePath("jrbs.plist")).get("20200523").isNull());
    EXPECT_TRUE(page->zrKey.empty());
    EXPECT_TRUE(page->bIsAddTag);
}

TEST_F(DayPageTest, ActivityCodesOfALabelShowInAnAlertFromTwoCodesOn)
{
    launch({ 2020, 5, 23 });
    UIQKLabel single(qk::Rect {});
    single.setTagValue("8");
    page->PressButtonSC(single);
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    UIQKLabel two(qk::Rect {});
    two.setTagValue("8V");
    page->PressButtonSC(two);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(
        alerts[0]->message(), QKGlobal::GetCaptionByKey("YJX_8") + " " + QKGlobal::GetCaptionByKey("YJX_V") + " ");
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
}

TEST_F(DayPageTest, CategoryOfAMemoGoesToTheDefaults)
{
    auto categories = qk::Plist::dictionary();
    categories.set("全部", qk::Plist::array({ qk::Plist("42") }));
    categories.set("工作", qk::Plist::array({ qk::Plist("42"), qk::Plist("7") }));
    categories.set("家庭", qk::Plist::array({ qk::Plist("42") }));
    ASSERT_TRUE(categories.writeFile(
        QKShowYJViewController::FileDictoryPath("classification.plist"), qk::Plist::Atomically::Yes));
    launch({ 2020, 5, 23 });
    auto& defaults = qk::UserDefaults::standard();
    page->sortDeliver(42);
    std::string stored = defaults.stringForKey("fenleiName");
    EXPECT_TRUE(stored == "工\n作" || stored == "家\n庭") << stored;
    defaults.setObject("fenleiName", qk::Plist("kept"));
    page->sortDeliver(99);
    EXPECT_EQ(defaults.stringForKey("fenleiName"), "kept");
}

TEST_F(DayPageTest, ShareSheetWritesTheSayingToTheOutbox)
{
    launch({ 2020, 5, 23 });
    ASSERT_TRUE(harness->tap("fenXiangbtn"));
    harness->advance(1);
    ASSERT_TRUE(harness->tap("微信好友"));
    harness->advance(1);
    std::ifstream shared(qk::Outbox::folder() + "/share-1.txt");
    ASSERT_TRUE(shared);
    std::string text((std::istreambuf_iterator<char>(shared)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("【" + page->data().dailyWords + "】", 0), 0u) << text;
    EXPECT_TRUE(qk::files::exists(qk::Outbox::folder() + "/share-1.png"));
}

TEST_F(DayPageTest, ARightSwipeNearTheEdgeGoesBackElseToThePreviousDay)
{
    launch({ 2020, 5, 23 });
    page->panHandle({ 120, 300 });
    harness->advance(1);
    EXPECT_EQ(shown(), (CivilDate { 2020, 5, 22 }));
    page->panHandle({ 30, 300 });
    harness->advance(1);
    EXPECT_EQ(app->navigation->topViewController(), app->root.get());
    EXPECT_EQ(app->root->refreshed, 1);
}

TEST_F(DayPageTest, ActivityLinesStayInsideTheScreenAfterManyMoves)
{
    for (auto device : { qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        launch({ 2020, 5, 23 }, device);
        for (int i = 0; i < 30; ++i)
            page->MoveNextDay();
        harness->advance(1);
        double width = qk::Screen::main().bounds().width();
        for (qk::View* view : std::initializer_list<qk::View*> { page->yLabel.get(), page->jLabel.get(),
                 page->grayLineLabel.get(), page->imageyi.get(), page->imageji.get() })
            EXPECT_LE(view->frame().maxX(), width) << view->name();
        EXPECT_EQ(page->imageyi->frame().width(), page->imageji->frame().width());
    }
}

TEST(DayPageLayoutTest, ActivityLinesMarkTheWordsLeftOut)
{
    const std::string words = "嫁娶 祭祀 出行 裁衣 冠笄 交易 雕刻 纳财 造畜稠 造车器 教牛马";
    qk::Font font = qk::Font::systemFont(13);
    struct Case {
        double width;
        int maxLines;
        const char* expected; // none: as the plain wrapping gives
    } cases[] = {
        { 2000, 1, nullptr }, { 120, 0, nullptr }, // as many lines as the words need
        { 120, 2, "嫁娶 祭祀 出行 裁衣\n冠笄 交易 雕刻…" }, { 20, 1, "嫁…" }, // not even one word fits with the mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.maxLines);
        EXPECT_EQ(DayPageLayout::activityLines(words, font, c.width, c.maxLines),
            c.expected ? c.expected : qk::TextLayout::wrapAtBlanks(words, font, c.width));
    }
}

} // namespace

TEST_F(DayPageTest, ABusyDaysListBuildsTheRowsThePageShowsAndOpensARowScrolledOutOfSight)
{
    record<QKDiaryEditViewRurEdurArguments>("QKDiaryEditViewRurEdur");
    std::vector<BmemoRow> memos;
    for (int i = 0; i < 40; ++i) {
        memos.push_back(memo(0, "Memo " + std::to_string(i)));
        memos.back().createSecond += i;
    }
    DayMemoSource::setSource([&](CivilDate) { return memos; }, [](const BmemoRow&, CivilDate) { return true; });
    launch({ 2020, 5, 23 }, qk::DeviceClass::Phone4);
    auto& table = *page->riziTableView;
    auto& scroller = *page->transformView;
    ASSERT_GE(table.numberOfRowsInSection(0), 40);
    auto rowsInSight = [&] {
        std::vector<qk::IndexPath> paths;
        qk::Rect shown = scroller.bounds();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            qk::Rect rect = table.convertRectTo(table.rectForRowAtIndexPath({ 0, row }), &scroller);
            if (rect.maxY() > shown.minY() && rect.minY() < shown.maxY())
                paths.push_back({ 0, row });
        }
        return paths;
    };
    auto marked = [&](int row) {
        auto* cell = table.cellForRowAtIndexPath({ 0, row });
        return cell && !cell->viewWithTag(YiJiDataTableViewCell::kSelectionMarkerTag)->isHidden();
    };
    EXPECT_EQ(table.indexPathsForVisibleRows(), rowsInSight());
    EXPECT_LT(table.visibleCells().size(), 20u);

    scroller.setContentOffset(scroller.maximumContentOffset());
    harness->advance(0.1);
    EXPECT_EQ(table.indexPathsForVisibleRows(), rowsInSight());
    EXPECT_NE(table.cellForRowAtIndexPath({ 0, table.numberOfRowsInSection(0) - 1 }), nullptr);
    EXPECT_EQ(table.cellForRowAtIndexPath({ 0, 0 }), nullptr);

    // The first memo's row, out of sight above: the page scrolls to it and the tap opens its editor.
    int first = 0;
    while (!page->yiJiTableDataSourceArray[std::size_t(first)].memo.title.str().starts_with("Memo"))
        ++first;
    harness->tapRow(table, { 0, first });
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].name, "QKDiaryEditViewRurEdur");
    EXPECT_TRUE(marked(first));
    // Its cell, gone with a scroll and built again, keeps the marker.
    scroller.setContentOffset(scroller.maximumContentOffset());
    EXPECT_EQ(table.cellForRowAtIndexPath({ 0, first }), nullptr);
    scroller.setContentOffset({ 0, 0 });
    EXPECT_TRUE(marked(first));
}
