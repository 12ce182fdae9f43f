#include "memo/QKDiaryListViewController.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "memo/DiaryListRow.h"
#include "memo/QKDiaryListTableViewCell.h"
#include "memo/tests/MemoPageStage.h"
#include "pages/MemoEditorDone.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/SQLiteDatabase.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using memopages::Memo;
using memopages::MemoPageStage;
using memotest::dateAt;

std::int64_t at(int y, int m, int d, int h, int min, int s = 0)
{
    return memotest::secondsAt(y, m, d, h, min, s);
}

QKGlobal::Row rowOf(MemoType type, qk::Date start, const std::string& title, const std::string& content = {})
{
    MemoInput input;
    input.createSecond = 1779000000;
    input.start = start;
    input.end = start;
    input.memoType = type;
    // The two memo types happen once; the other types come back every year, which lets a birthday
    // stored with its birth date in 2000 be listed in 2026.
    input.cycle = type == MemoType::Memo || type == MemoType::ImportantMemo ? MemoCycle::Once : MemoCycle::Yearly;
    input.reminder = ReminderOffset::AtStart;
    input.title = title;
    input.content = content;
    input.savedAt = start;
    return BmemoRow::derive(input).columns();
}

// An imported contact birthday: seconds, 1-based month, the birth year in the last column.
QKGlobal::Row importedBirthday(const std::string& title, int month, int day, int birthYear)
{
    QKGlobal::Row row(BmemoColumn::Count);
    // Both times are midnight of the day in 2026, so the birth year is known from lastTimeSet
    // alone. A birthYear of 0 stands for a contact without a year, and the row then shows no age.
    row[BmemoColumn::createtime] = row[BmemoColumn::time] = std::to_string(at(2026, month, day, 0, 0));
    row[BmemoColumn::memo_type] = "7";
    row[BmemoColumn::title] = title;
    row[BmemoColumn::content] = "(null)";
    row[BmemoColumn::smonth] = std::to_string(month);
    row[BmemoColumn::sdate] = std::to_string(day);
    row[BmemoColumn::cycle] = "4";
    row[BmemoColumn::lastTimeSet] = std::to_string(birthYear);
    return row;
}

QKGlobal::Row importedEvent(const std::string& title, int hour, int minute)
{
    QKGlobal::Row row(BmemoColumn::Count);
    // The day is fixed at 25 May 2026, two days after the default date of the stage; callers
    // choose only the time.
    row[BmemoColumn::createtime] = row[BmemoColumn::time] = std::to_string(at(2026, 5, 25, hour, minute));
    row[BmemoColumn::memo_type] = "6";
    row[BmemoColumn::title] = title;
    row[BmemoColumn::hour] = std::to_string(hour);
    row[BmemoColumn::minute] = std::to_string(minute);
    return row;
}

// The list's entry of a row of bmemo, or of systemBmemo for the imported kinds.
DiaryEntry entryOf(const QKGlobal::Row& row)
{
    bool imported = row[BmemoColumn::memo_type] == "6" || row[BmemoColumn::memo_type] == "7";
    auto table = imported ? BmemoRow::Table::SystemBmemo : BmemoRow::Table::Bmemo;
    // The last field is the key of a festival and stays empty for entries that have a row of their
    // own.
    return { std::make_shared<const BmemoRow>(BmemoRow::fromColumns(row, table).value()), table, {} };
}

TEST(DiaryListRow, WhatEachKindOfEntryShows)
{
    MemoPageStage stage; // Saturday 2026-05-23 10:00
    const std::int64_t now = at(2026, 5, 23, 10, 0);
    // occurrence is the instant the entry is listed at, apart from the start kept in row. A
    // birthday stored as 23 May 2000 and listed on 23 May 2026 gives 2026 - 2000 = 26 in the
    // title. days counts calendar days, not spans of 24 hours: from 23 May 10:00 to 24 May 9:00 is
    // 23 hours and shows 1. The same day shows 今 even when the hour has gone, and an earlier day
    // shows nothing.
    struct Case {
        const char* name;
        QKGlobal::Row row;
        std::int64_t occurrence;
        std::string title;
        std::string days;
        std::string time;
        DiaryListRow::Bar bar;
        bool birthdayMark;
    };
    const Case cases[] = {
        { "birthday today", rowOf(MemoType::Birthday, dateAt(2000, 5, 23, 20, 0), "小明"), at(2026, 5, 23, 20, 0),
            "小明  26岁生日", "今", "下午8:00", DiaryListRow::Bar::Red, true },
        { "birthday in 10 days", rowOf(MemoType::Birthday, dateAt(2000, 6, 2, 9, 0), "小红"), at(2026, 6, 2, 9, 0),
            "小红  26岁生日", "10", "上午9:00", DiaryListRow::Bar::Red, true },
        { "anniversary tomorrow", rowOf(MemoType::Anniversary, dateAt(2016, 5, 24, 9, 0), "婚礼"),
            at(2026, 5, 24, 9, 0), "婚礼  10周年纪念日", "1", "上午9:00", DiaryListRow::Bar::Red, true },
        // A birth and an event still ahead: no count of years.
        { "birth still ahead", rowOf(MemoType::Birthday, dateAt(2026, 11, 9, 9, 0), "小宝"), at(2026, 11, 9, 9, 0),
            "小宝的生日", "170", "上午9:00", DiaryListRow::Bar::Red, true },
        { "birth two years ahead", rowOf(MemoType::Birthday, dateAt(2028, 6, 2, 9, 0), "二宝"), at(2028, 6, 2, 9, 0),
            "二宝的生日", "741", "上午9:00", DiaryListRow::Bar::Red, true },
        { "anniversary still ahead", rowOf(MemoType::Anniversary, dateAt(2026, 6, 2, 9, 0), "婚礼"),
            at(2026, 6, 2, 9, 0), "婚礼纪念日", "10", "上午9:00", DiaryListRow::Bar::Red, true },
        { "imported birthday without a year", importedBirthday("张三", 6, 2, 0), at(2026, 6, 2, 0, 0), "张三的生日",
            "10", "   全天", DiaryListRow::Bar::Red, true },
        { "imported birthday of 1990", importedBirthday("李四", 6, 2, 1990), at(2026, 6, 2, 0, 0), "李四  36岁生日",
            "10", "   全天", DiaryListRow::Bar::Red, true },
        { "imported event at its own time", importedEvent("体检", 14, 30), at(2026, 5, 25, 14, 30, 2), "体检", "2",
            "下午2:30", DiaryListRow::Bar::Blue, false },
        { "important memo", rowOf(MemoType::ImportantMemo, dateAt(2026, 5, 26, 9, 0), "交房租"), at(2026, 5, 26, 9, 0),
            "交房租", "3", "上午9:00", DiaryListRow::Bar::Red, false },
        { "ordinary memo gone earlier today", rowOf(MemoType::Memo, dateAt(2026, 5, 23, 8, 0), "晨跑"),
            at(2026, 5, 23, 8, 0), "晨跑", "今", "上午8:00", DiaryListRow::Bar::Blue, false },
        { "ordinary memo of an earlier day", rowOf(MemoType::Memo, dateAt(2026, 5, 20, 8, 0), "旧事"),
            at(2026, 5, 20, 8, 0), "旧事", "", "上午8:00", DiaryListRow::Bar::Blue, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is given its second alone, as these entries come from a row and not from a
        // festival.
        auto shown = DiaryListRow::of({ c.occurrence }, entryOf(c.row), now);
        EXPECT_EQ(shown.title.string(), c.title);
        EXPECT_EQ(shown.shiJianCha, c.days);
        EXPECT_EQ(shown.time, c.time);
        EXPECT_EQ(shown.bar, c.bar);
        EXPECT_EQ(shown.birthdayMarkShown, c.birthdayMark);
    }
    auto memo = DiaryListRow::of(
        { at(2026, 5, 26, 9, 0) }, entryOf(rowOf(MemoType::Memo, dateAt(2026, 5, 26, 9, 0), "开会", "讨论预算")), now);
    EXPECT_EQ(memo.date, "5月26日");
    // 26 May 2026 is a Tuesday, for which the week text takes 2.
    EXPECT_EQ(memo.week, QKGlobal::FormatWeekText(2));
    EXPECT_EQ(memo.content.string(), "讨论预算");
    EXPECT_FALSE(memo.contentHidden);
    EXPECT_TRUE(memo.titleInBlack);
    EXPECT_TRUE(memo.reminderShown);
    EXPECT_FALSE(memo.repeatShown);
}

TEST(DiaryListRow, AFestivalIsDrawnFromItsShippedRowNeverFromAMemoOfTheSameTitle)
{
    MemoPageStage stage({ .dateTime = "2026-02-10 10:00:00" });
    // The memo shares its title and day with the festival but has a text. Were the festival's row
    // looked up by title among the memos, 回家 would turn up in the content checked below.
    MemoPageStage::addMemo({ .title = "春节", .start = dateAt(2026, 2, 17, 9, 0), .content = "回家" });
    auto shipped = DiaryListRows::festivalRow("CJLunarNewYearsDay");
    EXPECT_EQ(shipped[BmemoColumn::title], "春节");
    EXPECT_EQ(shipped[BmemoColumn::memo_type], "5");
    // The entry has no row, only the festival's key, so the shipped row has to be found through
    // that key. The count shown is 17 - 10 = 7 days.
    auto shown = DiaryListRow::of({ at(2026, 2, 17, 10, 0), DiaryEntryKey::Source::Festival, "CJLunarNewYearsDay" },
        { {}, BmemoRow::Table::Bmemo, "CJLunarNewYearsDay" }, at(2026, 2, 10, 10, 0));
    EXPECT_EQ(shown.title.string(), "春节");
    EXPECT_EQ(shown.content.string(), "");
    EXPECT_EQ(shown.bar, DiaryListRow::Bar::Blue);
    EXPECT_EQ(shown.shiJianCha, "7");

    // A key of no shipped row is drawn from the default festival row.
    auto fallback = DiaryListRows::festivalRow("NoSuchFestival");
    // The unknown key itself becomes the title, so such an entry still has something to show.
    EXPECT_EQ(fallback[BmemoColumn::title], "NoSuchFestival");
    EXPECT_EQ(fallback[BmemoColumn::cycle], "1");
    EXPECT_EQ(fallback[BmemoColumn::weeks], "44");
}

// Reads the list as a user would see it, one "date title" text for each section, by scrolling
// every section's single row into view and reading its cell. The number of sections is asked for
// again on each pass, so sections added by the scrolling are read too. It leaves the list scrolled
// to its last section.
std::vector<std::string> shownTitles(QKDiaryListViewController& list)
{
    std::vector<std::string> titles;
    for (int section = 0; section < list.listView->numberOfSections(); ++section) {
        list.listView->scrollToRowAtIndexPath({ section, 0 }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        auto* cell = dynamic_cast<QKDiaryListTableViewCell*>(list.listView->cellForRowAtIndexPath({ section, 0 }));
        // A row without a cell gives a marker instead of being skipped, so that the positions in
        // the result stay those of the sections.
        titles.push_back(cell ? cell->labelDate->text() + " " + cell->labelTitle->text() : "<no row>");
    }
    return titles;
}

TEST(QKDiaryListViewController, ListsTheEntriesAndOpensEachInItsEditor)
{
    MemoPageStage stage;
    // The daily memo's 8:00 has already gone at 10:00, so its next occurrence is 24 May and it
    // stands after the memo of 15:00 today.
    std::int64_t daily = MemoPageStage::addMemo(
        { .title = "晨跑", .start = dateAt(2026, 5, 1, 8, 0), .cycle = MemoCycle::Daily, .createSecond = 1779000001 });
    MemoPageStage::addMemo({ .title = "开会", .start = dateAt(2026, 5, 23, 15, 0), .createSecond = 1779000002 });
    std::int64_t birthday = MemoPageStage::addMemo({ .title = "小明",
        .start = dateAt(2000, 5, 25, 9, 0),
        .cycle = MemoCycle::Yearly,
        .createSecond = 1779000003,
        .type = MemoType::Birthday });
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->bIsShowDetail());
    EXPECT_EQ(list->labelTitleHint->text(), "倒计时");
    EXPECT_EQ(
        shownTitles(*list), (std::vector<std::string> { "5月23日 开会", "5月24日 晨跑", "5月25日 小明  26岁生日" }));
    stage.harness->saveScreenshot("memo-list-320x568");

    // The daily memo opens in the memo editor, the birthday in the birthday editor.
    stage.harness->tapRow(*list->listView, { 1, 0 });
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0]->name, "QKDiaryEditViewRurEdur");
    EXPECT_EQ(stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, daily);
    // The editor is handed the start stored in the memo, 1 May, and not the occurrence of 24 May
    // that the tapped row shows.
    EXPECT_EQ(stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().lDisItemKey, at(2026, 5, 1, 8, 0));
    // A memo editor is laid over the list inside the list's own view and is not pushed on the
    // navigation stack. This is why the tests close it with removeFromSuperview.
    EXPECT_EQ(stage.opened[0]->view()->superview(), list->view().get());
    EXPECT_EQ(stage.opened[0]->view()->frame().x(), 0);

    // The editor saves a new start; the list follows the store: the entry moves.
    auto record = BmemoStore::find(daily);
    ASSERT_TRUE(record);
    MemoInput input;
    // The creation second names the row to change. The row is derived afresh from this input, so
    // the cycle and the title are given again although only the start moves.
    input.createSecond = daily;
    input.start = input.end = dateAt(2026, 5, 1, 11, 0);
    input.cycle = MemoCycle::Daily;
    input.title = "晨跑";
    input.savedAt = dateAt(2026, 5, 23, 10, 0);
    ASSERT_TRUE(BmemoStore::update(BmemoRow::derive(input)).saved());
    stage.opened[0]->view()->removeFromSuperview();
    // At 11:00 the daily memo still has an occurrence today, so it moves from 24 May to 23 May and
    // ahead of the memo at 15:00.
    EXPECT_EQ(
        shownTitles(*list), (std::vector<std::string> { "5月23日 晨跑", "5月23日 开会", "5月25日 小明  26岁生日" }));

    stage.harness->tapRow(*list->listView, { 2, 0 });
    ASSERT_EQ(stage.opened.size(), 2u);
    EXPECT_EQ(stage.opened[1]->name, "QKDiaryEditViewController");
    EXPECT_EQ(stage.opened[1]->as<QKDiaryEditViewControllerArguments>().arrayDataKey, birthday);

    // New memo.
    stage.opened[1]->view()->removeFromSuperview();
    ASSERT_TRUE(stage.harness->tap("buttonPressedAdd"));
    ASSERT_EQ(stage.opened.size(), 3u);
    // A new memo has no creation second yet, and the editor is told so with 0.
    EXPECT_EQ(stage.opened[2]->as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, 0);
}

// One-off memos ahead are kept in memory between loads; a memo added, changed or deleted through
// the store alone shows in the open list at once.
TEST(QKDiaryListViewController, OneOffMemosAddedChangedOrDeletedElsewhereShowAtOnce)
{
    MemoPageStage stage; // 2026-05-23 10:00
    MemoPageStage::addMemo({ .title = "开会", .start = dateAt(2026, 5, 26, 15, 0), .createSecond = 1779000002 });
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    EXPECT_EQ(shownTitles(*list), std::vector<std::string> { "5月26日 开会" });

    // Builds the complete row for an update of the memo with the given creation second. No cycle
    // is set, as the memos of this test happen once.
    auto save = [](const char* title, qk::Date start, std::int64_t createSecond) {
        MemoInput input;
        input.createSecond = createSecond;
        input.start = input.end = start;
        input.title = title;
        input.savedAt = dateAt(2026, 5, 23, 10, 0);
        return BmemoRow::derive(input);
    };
    std::int64_t added
        = MemoPageStage::addMemo({ .title = "体检", .start = dateAt(2026, 5, 24, 9, 0), .createSecond = 1779000003 });
    // The main loop is not run between the write and this check, here or at the checks of the
    // writes below, so the list has to follow the store within the call that saves.
    EXPECT_EQ(shownTitles(*list), (std::vector<std::string> { "5月24日 体检", "5月26日 开会" }));

    ASSERT_TRUE(BmemoStore::update(save("复查", dateAt(2026, 6, 1, 9, 0), added)).saved());
    EXPECT_EQ(shownTitles(*list), (std::vector<std::string> { "5月26日 开会", "6月1日 复查" }));

    // Moved to an hour already gone: a one-off memo that has started leaves the list.
    ASSERT_TRUE(BmemoStore::update(save("复查", dateAt(2026, 5, 23, 8, 0), added)).saved());
    EXPECT_EQ(shownTitles(*list), std::vector<std::string> { "5月26日 开会" });

    ASSERT_TRUE(BmemoStore::remove(1779000002).saved());
    EXPECT_TRUE(shownTitles(*list).empty());

    // A second visit reads the same kept memos.
    ASSERT_TRUE(BmemoStore::update(save("复查", dateAt(2026, 5, 30, 8, 0), added)).saved());
    // The first list page is left and a new one made, so what is listed next cannot come from the
    // state of the old page.
    stage.host->navigation->popToRootViewController(qk::Animated::No);
    auto again = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(again);
    EXPECT_EQ(shownTitles(*again), std::vector<std::string> { "5月30日 复查" });
}

// The first read runs on the worker pool; a memo saved before it lands is not lost by it.
TEST(QKDiaryListViewController, AMemoSavedWhileTheFirstReadRunsStaysListed)
{
    MemoPageStage stage; // 2026-05-23 10:00
    MemoPageStage::addMemo({ .title = "开会", .start = dateAt(2026, 5, 26, 15, 0), .createSecond = 1779000002 });
    // Made and pushed by hand because stage.push also advances the harness, which would deliver
    // the first read before the second memo can be saved.
    auto page = PageRegistry::make("QKDiaryListViewController", *stage.host->opener);
    auto list = std::dynamic_pointer_cast<QKDiaryListViewController>(page);
    ASSERT_TRUE(list);
    stage.host->navigation->pushViewController(page, qk::Animated::No);
    // The read has run; its entries wait on the main queue.
    while (qk::globalJobsInFlight() > 0)
        std::this_thread::yield();
    MemoPageStage::addMemo({ .title = "体检", .start = dateAt(2026, 5, 24, 9, 0), .createSecond = 1779000003 });
    stage.harness->advance(1);
    // The read saw only the memo of 26 May. If its result simply replaced what the list knows, the
    // memo of 24 May would be missing here.
    EXPECT_EQ(shownTitles(*list), (std::vector<std::string> { "5月24日 体检", "5月26日 开会" }));
}

TEST(QKDiaryListViewController, TheFestivalOverlayWithNoMemosShowsThirtyDaysOfFestivals)
{
    MemoPageStage stage({ .dateTime = "2026-02-10 10:00:00" });
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->listView->numberOfSections(), 0);

    std::size_t expected = 0;
    // Offset 0 is today, so the thirty days run from 10 February to 11 March. A day may have
    // several festivals, and each of them counts as an entry.
    for (int offset = 0; offset < 30; ++offset) {
        auto day = qk::addDays({ 2026, 2, 10 }, offset);
        expected
            += QKGlobal::GetJrRi(day.year, day.month, day.day, QKGlobal::getMonthWeekday(day.year, day.month)).size();
    }
    // Without this, a span with no festivals would let the comparison below pass on an empty list.
    ASSERT_GT(expected, 0u);
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    EXPECT_TRUE(list->bIsImportant());
    ASSERT_EQ(std::size_t(list->listView->numberOfSections()), expected);
    // Each at the current time of day on its day, one second after the festival before it.
    const auto& keys = list->FutureTempArray();
    // The switch was pressed a few seconds after 10:00.
    ASSERT_FALSE(keys.empty());
    const std::int64_t first = keys.front().second;
    EXPECT_LT(first - at(2026, 2, 10, 10, 0), 60);
    // One less than the first key, so that the first entry also fits the rule of following its
    // predecessor by one second.
    std::int64_t previous = first - 1;
    for (const auto& key : keys) {
        // The remainder is 0 for the first festival of a day, which keeps the time of day of the
        // very first key. Two festivals on one day, with the switch pressed at 10:00:03, stand at
        // 10:00:03 and 10:00:04, and the next day starts at 10:00:03 again.
        auto sinceDayStart = (key.second - first) % 86400;
        EXPECT_TRUE(sinceDayStart == 0 || key.second == previous + 1) << key.id;
        previous = key.second;
    }
    // The last day is offset 29, so even with a few added seconds its festivals come before 30
    // whole days have gone by.
    EXPECT_LT(keys.back().second, first + 30 * 86400);
    stage.harness->saveScreenshot("memo-list-festivals");

    // Spring festival opens its page.
    auto spring
        = std::find_if(keys.begin(), keys.end(), [](const auto& key) { return key.id == "CJLunarNewYearsDay"; });
    ASSERT_NE(spring, keys.end());
    // With the overlay on, the position of a key in FutureTempArray is also its section.
    stage.harness->tapRow(*list->listView, { int(spring - keys.begin()), 0 });
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_TRUE(stage.opened[0]->name == "QKFestivalDescViewController"
        || stage.opened[0]->name == "QKNewsFromHtmlViewController");
    // Unlike the memo editors, a festival's page is pushed, so it is left by a pop.
    EXPECT_EQ(stage.host->navigation->topViewController(), stage.opened[0].get());
    stage.host->navigation->popViewController(qk::Animated::No);
    stage.harness->advance(1);

    // Off again, and a refresh switches it off too.
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    EXPECT_EQ(list->listView->numberOfSections(), 0);
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    list->RefreshData();
    EXPECT_FALSE(list->bIsImportant());
}

TEST(QKDiaryListViewController, AStoreChangeKeepsTheOverlayAndOnlyItsOwnEditorsMoveTheList)
{
    MemoPageStage stage({ .dateTime = "2026-02-10 10:00:00" });
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    int festivals = list->listView->numberOfSections();
    ASSERT_GT(festivals, 0);

    // A memo written elsewhere joins the overlay, which stays on.
    MemoPageStage::addMemo({ .title = "看牙", .start = dateAt(2026, 2, 12, 9, 0) });
    EXPECT_TRUE(list->bIsImportant());
    // Just one more section: the festivals are neither dropped nor listed twice when the store
    // changes.
    EXPECT_EQ(list->listView->numberOfSections(), festivals + 1);
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    EXPECT_EQ(list->listView->numberOfSections(), 1);

    // A record editor opened from the list shows where the saved instant falls.
    std::int64_t birthday = MemoPageStage::addMemo({ .title = "小明",
        .start = dateAt(2000, 2, 20, 0, 0),
        .cycle = MemoCycle::Yearly,
        .createSecond = 1779000100,
        .type = MemoType::Birthday });
    // With the overlay off, section 0 is the memo of 12 February and section 1 the birthday of 20
    // February.
    stage.harness->tapRow(*list->listView, { 1, 0 });
    ASSERT_EQ(stage.opened.size(), 1u);
    ASSERT_EQ(stage.opened[0]->as<QKDiaryEditViewControllerArguments>().arrayDataKey, birthday);
    auto& center = qk::NotificationCenter::defaultCenter();
    auto past = qk::Plist::dictionary();
    // The saved instant, 1 January, lies before the stage's 10 February, so the list has to turn
    // to its history to show it.
    past.set(MemoEditorDone::kTime, at(2026, 1, 1, 8, 0));
    center.post(MemoEditorDone::kRecordSaved, stage.opened[0].get(), past);
    EXPECT_TRUE(list->bHistory());

    // A memo editor's Done takes the list away, but only when the list opened that editor.
    stage.opened[0]->view()->removeFromSuperview();
    ASSERT_TRUE(stage.harness->tap("buttonPressedAdd"));
    ASSERT_EQ(stage.opened.size(), 2u);
    auto elsewhere = std::make_shared<qk::ViewController>();
    // Two senders the list must ignore: a page it never opened, and the birthday editor, which it
    // did open but which is not the memo editor now in use.
    center.post(MemoEditorDone::kMemoSaved, elsewhere.get());
    center.post(MemoEditorDone::kMemoSaved, stage.opened[0].get());
    // The loop is run before the check, so that a pop put off to a later turn would have happened
    // by now.
    stage.harness->advance(1);
    EXPECT_EQ(stage.host->navigation->topViewController(), list.get());
    center.post(MemoEditorDone::kMemoSaved, stage.opened[1].get());
    stage.harness->advance(1);
    EXPECT_NE(stage.host->navigation->topViewController(), list.get());
}

TEST(QKDiaryListViewController, AMemoTitledLikeAFestivalKeepsItsOwnRowBesideTheFestival)
{
    MemoPageStage stage({ .dateTime = "2026-02-16 10:00:00" });
    // The memo stands at 10:00 on the festival's own day, the time of day the overlay gives its
    // entries too, so title, day and hour cannot tell the two apart.
    MemoPageStage::addMemo({ .title = "春节", .start = dateAt(2026, 2, 17, 10, 0), .content = "回家" });
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    int festivals = 0, memos = 0;
    for (int section = 0; section < list->listView->numberOfSections(); ++section) {
        const auto* entry = list->entryOfSection(section);
        ASSERT_NE(entry, nullptr);
        // Each entry is drawn from its own key and entry pair, the way the row is built, so that a
        // mix-up of the two sources shows in the content.
        auto shown = DiaryListRow::of(*list->keyOfSection(section), *entry, at(2026, 2, 16, 10, 0));
        if (shown.title.string() != "春节")
            continue;
        if (entry->isFestival()) {
            ++festivals;
            EXPECT_EQ(shown.content.string(), "");
        } else {
            ++memos;
            EXPECT_EQ(shown.content.string(), "回家");
        }
    }
    EXPECT_EQ(festivals, 1);
    EXPECT_EQ(memos, 1);
}

// A long book is read as far as the first screen needs and further as the list is scrolled:
// scrolled to its end, the list holds every entry of the whole book in its order. The overlay's
// festivals stand among what is read, an instant far ahead is found, and a memo saved ahead of
// where the reading stopped shows at once.
TEST(QKDiaryListViewController, ALongListReadsItsFirstScreenAndTheRestAsItIsScrolled)
{
    MemoPageStage stage; // 2026-05-23 10:00
    // Two memos a day, at 9:00 and 15:00. Index 5 falls on 24 May + 2 = 26 May at 15:00, and index
    // 149, the last, on 6 August.
    for (int index = 0; index < 150; ++index) {
        auto day = qk::addDays({ 2026, 5, 24 }, index / 2);
        MemoPageStage::addMemo({ .title = "备忘 " + std::to_string(index),
            .start = dateAt(day.year, day.month, day.day, 9 + index % 2 * 6, 0),
            .createSecond = 1779001000 + index });
    }
    MemoPageStage::addMemo({ .title = "周会",
        .start = dateAt(2026, 5, 4, 9, 30),
        .cycle = MemoCycle::Weekly,
        .createSecond = 1779002000 });
    MemoPageStage::addMemo(
        { .title = "晨跑", .start = dateAt(2026, 5, 1, 9, 0), .cycle = MemoCycle::Daily, .createSecond = 1779002001 });
    // 150 single memos and two repeating ones give 152: a repeating memo is listed once, at its
    // next occurrence, and not once for each week or day.
    const auto whole = MemoNextOccurrence().SetKeysArray(false).FutureArray;
    ASSERT_EQ(whole.size(), 152u);

    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    auto& table = *list->listView;
    ASSERT_LT(list->FutureArray().size(), whole.size());
    // What has been read must be the beginning of the whole in the same order, not merely some of
    // its entries.
    EXPECT_TRUE(std::equal(list->FutureArray().begin(), list->FutureArray().end(), whole.begin()));
    EXPECT_EQ(std::size_t(table.numberOfSections()), list->FutureArray().size());

    // The overlay stands among what is read: no festival after the last entry read.
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    ASSERT_FALSE(list->FutureTempArray().empty());
    // A festival later than the last entry read would have to move down once further memos were
    // read in before it.
    EXPECT_LE(list->FutureTempArray().back().second, list->FutureArray().back().second);
    std::size_t festivals = list->FutureTempArray().size() - list->FutureArray().size();

    // Each pass goes to the last section known so far, which makes the list read on. The limit of
    // 20 turns a list that stops reading into a failed check instead of an endless loop.
    for (int scroll = 0; scroll < 20 && list->FutureArray().size() < whole.size(); ++scroll) {
        table.scrollToRowAtIndexPath(
            { table.numberOfSections() - 1, 0 }, qk::TableViewScrollPosition::Bottom, qk::Animated::No);
        stage.harness->advance(0.1);
    }
    EXPECT_EQ(list->FutureArray(), whole);
    // The festivals held back at first have joined as the reading moved past their days.
    EXPECT_GT(list->FutureTempArray().size() - list->FutureArray().size(), festivals);
    std::size_t thirtyDays = 0;
    for (int offset = 0; offset < 30; ++offset) {
        auto day = qk::addDays({ 2026, 5, 23 }, offset);
        thirtyDays
            += QKGlobal::GetJrRi(day.year, day.month, day.day, QKGlobal::getMonthWeekday(day.year, day.month)).size();
    }
    // The book ends on 6 August, well after the thirty days from 23 May to 21 June, so all
    // festivals of that span are now in the list.
    EXPECT_EQ(list->FutureTempArray().size(), whole.size() + thirtyDays);
    ASSERT_TRUE(stage.harness->tap("buttonPressedImportant"));
    EXPECT_EQ(std::size_t(table.numberOfSections()), whole.size());

    // A second visit reads its first screen again; an instant far ahead is read up to.
    stage.host->navigation->popToRootViewController(qk::Animated::No);
    list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    ASSERT_LT(list->FutureArray().size(), whole.size());
    // The instant lies between two memos of 20 July. The first entry not before it is the one at
    // 15:00, index 115, which stands at position 117 because both repeating memos come earlier.
    // The list has to read at least that far to scroll there.
    list->SetoffSet(at(2026, 7, 20, 12, 0));
    auto first = std::find_if(
        whole.begin(), whole.end(), [](const DiaryEntryKey& key) { return key.second >= at(2026, 7, 20, 12, 0); });
    ASSERT_NE(first, whole.end());
    ASSERT_GT(list->FutureArray().size(), std::size_t(first - whole.begin()));
    EXPECT_EQ(list->FutureArray()[std::size_t(first - whole.begin())], *first);
    // That row's top is to stand at the top of the list, give or take one point.
    EXPECT_NEAR(list->listView->contentOffset().y,
        list->listView->rectForRowAtIndexPath({ int(first - whole.begin()), 0 }).y(), 1);

    // Saved through the store alone, ahead of the first entry: at the top at once.
    stage.host->navigation->popToRootViewController(qk::Animated::No);
    list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);
    // 11:00 today is earlier than every entry of the book, so the memo belongs in section 0.
    MemoPageStage::addMemo({ .title = "体检", .start = dateAt(2026, 5, 23, 11, 0), .createSecond = 1779003000 });
    ASSERT_FALSE(list->FutureArray().empty());
    EXPECT_EQ(list->entryOfSection(0)->row().title, "体检");
    // Taking in the new memo must not cost a read of the whole book.
    EXPECT_LT(list->FutureArray().size(), whole.size());
}

// Another program holds the book (a backup tool, a second copy of the program) while the user
// turns the wheel over a long list: the list scrolls on without the main loop waiting for the file.
// Freed while the list waits, the rows read further come; held past the wait, the rows shown stay.
// Once the file is free, scrolled to its end, the list holds every entry of the book in its order.
TEST(QKDiaryListViewController, TheWheelOverALongListNeverWaitsForTheBookOnTheMainLoop)
{
    // UntilFreed parks the reading thread until the lock is gone; PastTheWait lets every wait
    // return at once, so the read gives up while the lock is still held.
    enum class Held { UntilFreed, PastTheWait };
    for (Held held : { Held::UntilFreed, Held::PastTheWait }) {
        SCOPED_TRACE(held == Held::UntilFreed ? "freed while the list waits" : "held past the wait");
        MemoPageStage stage; // 2026-05-23 10:00
        // Three memos a day, at 8:00, 12:00 and 16:00. Index 299 is the last, on 31 August at
        // 16:00.
        for (int index = 0; index < 300; ++index) {
            auto day = qk::addDays({ 2026, 5, 24 }, index / 3);
            MemoPageStage::addMemo({ .title = "备忘 " + std::to_string(index),
                .start = dateAt(day.year, day.month, day.day, 8 + index % 3 * 4, 0),
                .createSecond = 1779001000 + index });
        }
        auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
        ASSERT_TRUE(list);
        auto& table = *list->listView;
        const int firstRead = table.numberOfSections();
        ASSERT_LT(firstRead, 300);
        const qk::Point over = table.convertPointTo(table.bounds().center(), nullptr);

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QKGlobal::UserDatabasePath().c_str(), &other), SQLITE_OK);
        // An exclusive transaction takes its lock at once, without a write, so the list's reads
        // find the file busy from here on.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Each step of a wait for the other program's lock: counted on the main loop; on the
        // worker pool held until the file is free, or passed at once, so that the wait runs out.
        std::atomic<int> mainLoopWaits { 0 }, poolWaits { 0 };
        std::mutex lock;
        std::condition_variable freed;
        bool free = false;
        // The handler refers to local variables of this pass, so the earlier one has to be put
        // back before they go. Between the two calls there are only EXPECT checks, since a failed
        // ASSERT would leave the function with this handler still set.
        auto previous = SQLiteDatabase::setBusyWait([&](std::chrono::milliseconds) {
            if (qk::RunLoop::main().isMainThread()) {
                ++mainLoopWaits;
                return;
            }
            ++poolWaits;
            std::unique_lock waiting(lock);
            // The condition is tested again after each wake-up, so a wake-up without cause does
            // not let the reading thread go on early.
            freed.wait(waiting, [&] { return free || held == Held::PastTheWait; });
        });
        // The wheel is turned while the lock is held, with one turn of the main loop after each
        // step, so a read made on the main loop would show in the counter.
        for (int step = 0; step < 40; ++step) {
            qk::Application::shared().scrollWheel(over, { 0, 3 * qk::wheelStep });
            qk::RunLoop::main().pumpOnce();
        }
        EXPECT_EQ(mainLoopWaits, 0);
        EXPECT_GT(table.contentOffset().y, 0);
        // Only in this case can the read end while the lock is held. It ends without rows, and the
        // list must keep the sections it had.
        if (held == Held::PastTheWait) {
            stage.harness->advance(0);
            EXPECT_GT(poolWaits, 0);
            EXPECT_EQ(table.numberOfSections(), firstRead);
        }
        // The lock is dropped before the reading thread is woken; the other way round, the thread
        // could try again while the file is still held.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        {
            std::lock_guard waiting(lock);
            // Set under the mutex the reader waits with, so that the change cannot fall between
            // its test of the condition and its going to sleep.
            free = true;
            freed.notify_all();
        }
        stage.harness->advance(0);
        // The main loop has run once more by now, so the rows read after the release were
        // delivered while waits were still being counted.
        SQLiteDatabase::setBusyWait(std::move(previous));

        // On with the wheel, also where the list stands at the end of what it read.
        for (int step = 0;
             step < 300 && (table.numberOfSections() < 300 || table.contentOffset().y < table.maximumContentOffset().y);
             ++step)
            stage.harness->wheel(over, 10);
        // The whole book read at once, after the list read it in batches (a read of the whole
        // would serve the list's batches from memory).
        const auto whole = MemoNextOccurrence().SetKeysArray(false).FutureArray;
        ASSERT_EQ(whole.size(), 300u);
        EXPECT_EQ(list->FutureArray(), whole);
        ASSERT_EQ(std::size_t(table.numberOfSections()), whole.size());
        auto* last = dynamic_cast<QKDiaryListTableViewCell*>(table.cellForRowAtIndexPath({ int(whole.size()) - 1, 0 }));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->labelTitle->text(), "备忘 299");
        EXPECT_EQ(mainLoopWaits, 0);
    }
}

TEST(QKDiaryListViewController, ImportedEntriesOpenTheirOwnEditors)
{
    MemoPageStage stage;
    // The setting is global. It is on while the page is pushed and put back before the checks that
    // follow, which may leave the test early.
    QKGlobal::setIsSystemCalNum(1);
    memotest::createSystemBmemo();
    for (const auto& row : { importedEvent("体检", 14, 30), importedBirthday("张三", 6, 2, 0) }) {
        QKGlobal::SqlParameters values;
        for (const auto& value : row)
            values.push_back(value);
        std::string sql = "insert into systemBmemo values(";
        // Numbers the placeholders from 1 and puts a comma before all but the first: "?1,?2,?3"
        // for three columns. The values go in by position, so a row needs one for each column of
        // systemBmemo.
        for (std::size_t index = 0; index < row.size(); ++index)
            sql += (index ? ",?" : "?") + std::to_string(index + 1);
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(sql + ")", values));
    }
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    QKGlobal::setIsSystemCalNum(0);
    ASSERT_TRUE(list);
    // The event of 25 May comes first and the birthday of 2 June second.
    ASSERT_EQ(list->listView->numberOfSections(), 2);
    stage.harness->tapRow(*list->listView, { 0, 0 });
    stage.opened.back()->view()->removeFromSuperview();
    stage.harness->tapRow(*list->listView, { 1, 0 });
    ASSERT_EQ(stage.opened.size(), 2u);
    EXPECT_EQ(stage.opened[0]->name, "QKDiaryEditViewRurEdur");
    // The key expected is the event's second divided by 1000, in whole numbers, and the title is
    // handed over beside it.
    EXPECT_EQ(
        stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().arraySystemDataKey, at(2026, 5, 25, 14, 30) / 1000);
    EXPECT_EQ(stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().arraySystemDataTitle, "体检");
    EXPECT_EQ(stage.opened[1]->name, "QKDiaryEditViewController");
    EXPECT_EQ(stage.opened[1]->as<QKDiaryEditViewControllerArguments>().arraySystemDataTitle, "张三");
}

TEST(QKDiaryListViewController, CaptionsTabsAndTheDeleteSheet)
{
    MemoPageStage stage;
    MemoPageStage::addMemo({ .title = "开会", .start = dateAt(2026, 5, 23, 15, 0) });
    auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
    ASSERT_TRUE(list);

    // One second before the stage's 10:00 is already the past, and that is enough to turn the list
    // to its history.
    list->SetoffSet(at(2026, 5, 23, 9, 59, 59));
    EXPECT_TRUE(list->bHistory());
    EXPECT_EQ(list->labelTitleHint->text(), "日记");
    EXPECT_EQ(list->nSelectIndex, -1);
    EXPECT_EQ(list->listView->numberOfSections(), 1);
    ASSERT_TRUE(stage.harness->tap("buttonPressedFuture"));
    EXPECT_FALSE(list->bHistory());
    EXPECT_EQ(list->labelTitleHint->text(), "倒计时");

    // The sheet's cancel leaves edit mode off; its first choice turns it on, the button off again.
    for (int choice : { 0, 1 }) {
        ASSERT_TRUE(stage.harness->tap("buttonPressedTrash"));
        stage.harness->advance(1);
        auto* sheet = dynamic_cast<qk::ActionSheet*>(stage.harness->find("deleteSheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->numberOfButtons(), 4);
        sheet->dismissWithClickedButtonIndex(choice == 0 ? sheet->cancelButtonIndex() : sheet->firstOtherButtonIndex());
        // The choice is handed to the list by a direct call, with the same index the sheet was
        // dismissed with.
        list->clickedButtonAtIndex(*sheet, choice == 0 ? sheet->cancelButtonIndex() : sheet->firstOtherButtonIndex());
        stage.harness->advance(1);
        EXPECT_EQ(list->listView->isEditing(), choice == 1);
        EXPECT_EQ(list->btnDelete->title(), choice == 1 ? "完成" : "删除");
    }
    ASSERT_TRUE(stage.harness->tap("buttonPressedTrash"));
    EXPECT_FALSE(list->listView->isEditing());
    EXPECT_EQ(list->btnDelete->title(), "删除");

    // Left swipe: the notes list, pushed.
    stage.harness->swipe({ 280, 300 }, { 40, 300 });
    stage.harness->advance(1);
    ASSERT_FALSE(stage.opened.empty());
    EXPECT_EQ(stage.opened.back()->name, "QKVaRirViewController");
    EXPECT_EQ(stage.host->navigation->topViewController(), stage.opened.back().get());
}

TEST(QKDiaryListViewController, LayoutByDeviceClass)
{
    // The numbers follow from the screen size. The table is 10 points narrower and 82 points
    // shorter than the screen, as in 480 - 82 = 398 and 568 - 82 = 486; only its top differs, 64
    // on the shortest screen and 65 on the others. The add button keeps 46 points from its left
    // edge to the screen's right edge: 320 - 274, and 375 - 329 on the next width.
    struct Case {
        qk::DeviceClass device;
        qk::Rect table;
        double addX;
    };
    const Case cases[] = {
        { qk::DeviceClass::Phone35, { 5, 64, 310, 398 }, 274 },
        { qk::DeviceClass::Phone4, { 5, 65, 310, 486 }, 274 },
        // The wider screens' list spans the screen.
        { qk::DeviceClass::Phone47, { 5, 65, 375 - 10, 667 - 82 }, 274 + 55 },
        { qk::DeviceClass::Phone55, { 5, 65, 414 - 10, 736 - 82 }, 274 + 94 },
    };
    for (const Case& c : cases) {
        // The stage lives for one pass only, so each device gets a newly built page and the shared
        // screen is set back before the next.
        MemoPageStage stage({ .device = c.device });
        MemoPageStage::addMemo({ .title = "开会", .start = dateAt(2026, 5, 23, 15, 0) });
        auto list = stage.push<QKDiaryListViewController>("QKDiaryListViewController");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->listView->frame(), c.table);
        EXPECT_EQ(list->AddActionBtn->frame().x(), c.addX);
        if (c.device == qk::DeviceClass::Phone55)
            stage.harness->saveScreenshot("memo-list-414x736");
    }
}

} // namespace
