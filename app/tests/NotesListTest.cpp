/*
 * Drives the notes list, the category pages and the month grouping behind them, with the clock
 * standing at 23 May 2026, 10:00. Typically a test builds a NotesStage, which resets the category
 * table to five known names, fills the memo table through addNote or addLongBook, pushes a page,
 * then taps controls by name or calls the page directly. Results are read from the pages' arrays,
 * the table rows and the store, so a change is followed from the tap to the database and back to
 * pages still open underneath. Notes are told apart by createSecond, which has to be unique within
 * a test.
 */
#include "EndQuestion.h"
#include "engine/QKGlobalCaptions.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "memo/SearchViewController.h"
#include "memo/tests/MemoPageStage.h"
#include "notes/FenlieViewController.h"
#include "notes/NotesMonthGroups.h"
#include "notes/QKSettingsFIlesRenameViewController.h"
#include "notes/QKVaRirViewController.h"
#include "notes/QkSettingFileManagerViewcontroller.h"
#include "pages/FenleiTableCell.h"
#include "pages/FenlieEditor.h"
#include "pages/Subsystems.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "testing/FaultyDisk.h"
#include "testing/NotificationCount.h"
#include "userdata/MemoCategories.h"

#include <gtest/gtest.h>

namespace {

using memopages::Memo;
using memopages::MemoPageStage;
using memotest::dateAt;

std::int64_t at(int y, int m, int d, int h, int min)
{
    return memotest::secondsAt(y, m, d, h, min);
}

// The notes pages over the memo pages' stage, on Saturday 23 May 2026, 10:00.
class NotesStage : public MemoPageStage {
public:
    explicit NotesStage(Options options = {})
        : MemoPageStage(options)
    {
        registerNotesPages();
        // The column a launch adds to the seed database.
        QKGlobal::SaveTovazodezadDataBase("alter table file add column imageName varchar;");
        // The seed's own categories go first, so the five names inserted next are the whole table
        // and their order is known. Later indexes rest on that order: the grid puts an entry for
        // all notes at 0, which makes 学习, the fourth name, index 4 there, while the picker has no
        // such entry and shows it at row 3.
        QKGlobal::SaveTovazodezadDataBase("delete from file");
        for (const char* name : { "随记", "重要", "购物", "学习", "灵感" })
            QKGlobal::SaveTovazodezadDataBase("insert into file(filename) values(?1)", { std::string(name) });
        MemoCategories::creatFilePath("classification.plist");
    }

    // Adds the memo first and then sets its category with a separate update. The row is found
    // again by createtime/1000, which turns the stored milliseconds into the seconds given here,
    // so two notes with one createSecond would both change category.
    static void addNote(const std::string& title, qk::Date start, std::int64_t createSecond,
        const std::string& content = {}, const std::string& category = "随记")
    {
        addMemo({ .title = title, .start = start, .createSecond = createSecond, .content = content });
        QKGlobal::SaveTovazodezadDataBase(
            "update bmemo set file=?1 where createtime/1000=?2", { category, createSecond });
    }
};

// Gives the header text of each group, taken from its first note, so a group must not be empty.
// The present is fixed at the stage's date, which is what turns May 2026 into 本月 and leaves other
// months with year and number.
std::vector<std::string> headers(QKVaRirViewController& list)
{
    std::vector<std::string> found;
    for (const auto& group : list.bmemoArray())
        found.push_back(NotesMonthGroups::headerText(group.front(), at(2026, 5, 23, 10, 0)));
    return found;
}

// Scrolls the row into view before asking for its cell, so rows below the first screen can be read
// too. Part 1 of the cell is its title label. A row without a cell gives "<no row>", which shows
// up in the failed comparison instead of ending the run on a null pointer.
std::string rowTitle(qk::TableView& table, qk::IndexPath path)
{
    table.scrollToRowAtIndexPath(path, qk::TableViewScrollPosition::Middle, qk::Animated::No);
    auto* cell = dynamic_cast<FenleiTableCell*>(table.cellForRowAtIndexPath(path));
    return cell ? dynamic_cast<qk::Label*>(cell->part(1))->text() : "<no row>";
}

// Four of the five notes are listed: the one dated 24 May has not begun on the stage's 23 May. The
// two 2014 notes fall in different months and so in groups of their own, October ahead of March
// although it was added later.
TEST(QKVaRirViewController, StartedMemosByMonthNewestFirst)
{
    NotesStage stage;
    NotesStage::addNote("", dateAt(2026, 5, 20, 9, 0), 1779000001, "abcd");
    NotesStage::addNote("", dateAt(2026, 5, 21, 9, 0), 1779000002, "ab");
    NotesStage::addNote("三月", dateAt(2014, 3, 8, 9, 0), 1779000003);
    NotesStage::addNote("十月", dateAt(2014, 10, 8, 9, 0), 1779000004);
    NotesStage::addNote("明天", dateAt(2026, 5, 24, 9, 0), 1779000005);
    auto list = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(list);
    EXPECT_EQ(headers(*list), (std::vector<std::string> { "本月", "2014年10月", "2014年3月" }));
    auto& table = *list->youView;
    ASSERT_EQ(table.numberOfSections(), 3);
    // Both May notes have no title, so their rows show the start of the content instead: "ab"
    // stays whole, "abcd" is cut to its first three characters. The note of the 21st stands above
    // that of the 20th.
    EXPECT_EQ(rowTitle(table, { 0, 0 }), "ab");
    EXPECT_EQ(rowTitle(table, { 0, 1 }), "abc");
    EXPECT_EQ(rowTitle(table, { 1, 0 }), "十月");
    stage.harness->saveScreenshot("notes-list");
    // The list keeps its memos decoded; its named reader still answers the stored 35 texts.
    auto groups = list->getBmemoDictionary();
    ASSERT_EQ(groups.size(), 3u);
    // The October group holds a single note, so the rows found by that note's createSecond are the
    // whole group and the two can be compared directly.
    EXPECT_EQ(groups[1],
        QKGlobal::SelectVireCalendarBySql(
            "select * from bmemo where createtime/1000=?1", 35, { std::int64_t(1779000004) }));

    // A row opens in the memo editor.
    stage.harness->tapRow(table, { 1, 0 });
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0]->name, "QKDiaryEditViewRurEdur");
    // The editor is told which memo to open by its createSecond, in seconds and not in the
    // milliseconds of the stored column. The opener has to be this very list.
    EXPECT_EQ(stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, 1779000004);
    EXPECT_EQ(stage.opened[0]->opener.lock(), list);
}

TEST(QKVaRirViewController, RowsShowTheirWholeDateAndTimeOnNarrowScreens)
{
    for (auto [device, name] :
        { std::pair { qk::DeviceClass::Phone35, "320x480" }, std::pair { qk::DeviceClass::Phone4, "320x568" } }) {
        NotesStage stage({ .device = device });
        NotesStage::addNote("十点", dateAt(2026, 5, 21, 10, 0), 1779000001);
        NotesStage::addNote("晚上十点", dateAt(2026, 5, 22, 22, 0), 1779000002);
        NotesStage::addNote("年末", dateAt(2025, 12, 31, 22, 59), 1779000003);
        // Titles of one kind that differ only at their end.
        NotesStage::addNote("季度项目周会：讨论预算", dateAt(2026, 5, 20, 9, 0), 1779000004);
        auto list = stage.push<QKVaRirViewController>("QKVaRirViewController");
        ASSERT_TRUE(list);
        auto& table = *list->youView;
        stage.harness->saveScreenshot(std::string("notes-list-") + name);
        std::vector<std::string> times;
        // The paths follow the dates, not the order of adding: 22 May, 21 May and 20 May in the
        // first section, then 31 December 2025 in the second.
        for (qk::IndexPath path :
            { qk::IndexPath { 0, 0 }, qk::IndexPath { 0, 1 }, qk::IndexPath { 0, 2 }, qk::IndexPath { 1, 0 } }) {
            auto* cell = dynamic_cast<FenleiTableCell*>(table.cellForRowAtIndexPath(path));
            ASSERT_TRUE(cell);
            // The three labels must fit uncut. The long title of 20 May is the hard case here,
            // since its distinguishing words come last and would be the first to be lost.
            for (int tag : { 1, 2, 3 }) {
                auto* label = dynamic_cast<qk::Label*>(cell->part(tag));
                EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*label)) << label->text() << " " << name;
            }
            // The title keeps clear of the marks shown and of the date.
            qk::Rect title = cell->part(1)->frame();
            // Hidden marks are skipped, because the title may use the room they would have taken.
            for (int tag : { 3, 5, 6 }) {
                if (!cell->part(tag)->isHidden()) {
                    EXPECT_FALSE(title.intersects(cell->part(tag)->frame())) << tag;
                }
            }
            times.push_back(dynamic_cast<qk::Label*>(cell->part(2))->text());
        }
        // The time is on a twelve-hour clock with the half of the day in front: 22:00 on Friday 22
        // May reads as the evening caption and 10:00, while 10:00 on Thursday reads as the morning
        // caption and the same 10:00. Without the caption the two rows would differ by weekday
        // alone.
        EXPECT_EQ(times[0], QKGlobal::GetCaptionByKey("QKDIARY_PM") + "10:00 周五");
        EXPECT_EQ(times[1], QKGlobal::GetCaptionByKey("QKDIARY_AM") + "10:00 周四");
    }
}

TEST(QKVaRirViewController, AMemoWrittenElsewhereShowsAtOnce)
{
    NotesStage stage;
    NotesStage::addNote("一", dateAt(2026, 5, 20, 9, 0), 1779000001);
    auto list = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->youView->numberOfRowsInSection(0), 1);
    // Written through the store alone, as any page writes: the list hears of it.
    NotesStage::addNote("二", dateAt(2026, 5, 21, 9, 0), 1779000002);
    // No reload is asked for and the clock is not advanced, so the list must have taken in the
    // change by the time the write returns. The newer note goes above the older, which moves to
    // row 1.
    EXPECT_EQ(list->youView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowTitle(*list->youView, { 0, 0 }), "二");
}

TEST(QKVaRirViewController, DeletingChosenMemosOfTwoMonths)
{
    NotesStage stage;
    NotesStage::addNote("五月", dateAt(2026, 5, 20, 9, 0), 1779000001);
    NotesStage::addNote("四月", dateAt(2026, 4, 20, 9, 0), 1779000002);
    NotesStage::addNote("留下", dateAt(2026, 4, 21, 9, 0), 1779000003);
    auto list = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(list);
    auto& table = *list->youView;

    // Nothing chosen deletes nothing.
    ASSERT_TRUE(stage.harness->tap("deleteAction"));
    ASSERT_TRUE(stage.harness->tap("delete"));
    // Two groups are still there, May and April, with nothing marked in either.
    EXPECT_EQ(list->bmemoArray().size(), 2u);

    ASSERT_TRUE(stage.harness->tap("deleteAction"));
    EXPECT_EQ(list->deleteFlag(), 1);
    stage.harness->tapRow(table, { 0, 0 });
    stage.harness->tapRow(table, { 1, 1 });
    EXPECT_TRUE(stage.opened.empty()); // a tap chooses, it opens nothing
    // The flags mirror the groups, one string per note, "1" for chosen. April lists 留下 of the 21st
    // before 四月 of the 20th, so the tap on row 1 of section 1 marks 四月 and gives { "0", "1" }.
    EXPECT_EQ(list->flagArray(), (std::vector<std::vector<std::string>> { { "1" }, { "0", "1" } }));
    stage.harness->saveScreenshot("notes-delete-mode");
    ASSERT_TRUE(stage.harness->tap("delete"));
    EXPECT_EQ(list->deleteFlag(), 0);
    // May loses its one note, so its group goes with it, and April moves up to section 0 with 留下
    // as its remaining row.
    ASSERT_EQ(list->bmemoArray().size(), 1u);
    EXPECT_EQ(rowTitle(table, { 0, 0 }), "留下");
    EXPECT_FALSE(BmemoStore::find(1779000001));

    // Select all, then cancel: nothing goes.
    ASSERT_TRUE(stage.harness->tap("deleteAction"));
    ASSERT_TRUE(stage.harness->tap("allChoseAction"));
    ASSERT_TRUE(stage.harness->tap("cancelAction"));
    // Cancelling must clear the marks as well as keep the notes; a mark left behind would count as
    // chosen at the next delete. One group with one note is left, hence the single "0".
    EXPECT_EQ(list->flagArray(), (std::vector<std::vector<std::string>> { { "0" } }));
    EXPECT_TRUE(BmemoStore::find(1779000003));
}

TEST(QKVaRirViewController, SearchAndImportantMemosOpenTheSearchPage)
{
    NotesStage stage;
    NotesStage::addNote("周会", dateAt(2026, 5, 20, 9, 0), 1779000001);
    // addNote does not set memo_type, so the note is made important by SQL, before the list is
    // pushed and reads it.
    QKGlobal::SaveTovazodezadDataBase("update bmemo set memo_type=1 where createtime/1000=1779000001");
    auto list = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(stage.harness->tap("importAction"));
    stage.harness->advance(1);
    auto* search = dynamic_cast<SearchViewController*>(stage.host->navigation->topViewController());
    ASSERT_NE(search, nullptr);
    // The search page serves both a search and the important memos; flag 2 and the title tell that
    // it was opened for the latter.
    EXPECT_EQ(search->viewFlag(), 2);
    EXPECT_EQ(search->titleStr(), "重要记事");
    ASSERT_EQ(search->txtArray().size(), 1u);
    // A deletion from an editor opened here reaches the page and the notes list under it.
    ASSERT_TRUE(BmemoStore::remove(1779000001).saved());
    // Both pages are open, the search page on top of the list, and neither is told by the test to
    // read again: the removal through the store has to empty them both.
    EXPECT_TRUE(search->txtArray().empty());
    EXPECT_TRUE(list->bmemoArray().empty());
}

// A long book in one transaction: `count` started one-off notes, one every nine hours back from
// 22 May 2026, every fifth sharing its time with the one before, and a daily memo started with
// every tenth of them (same time too), all of them started by the stage's 23 May.
void addLongBook(int count)
{
    // Makes one statement with a numbered placeholder for each column, "VALUES(?1,?2,...)" up to
    // BmemoColumn::Count. The values are bound by position, so parameters() must give exactly that
    // many, in the order of the table's columns.
    std::string insert = "INSERT INTO bmemo VALUES(?1";
    for (int i = 2; i <= BmemoColumn::Count; ++i)
        insert += ",?" + std::to_string(i);
    insert += ")";
    std::vector<QKGlobal::SqlStatement> statements;
    std::int64_t start = at(2026, 5, 22, 21, 0);
    for (int i = 0; i < count; ++i) {
        // The step back is left out at 4, 9, 14 and so on. From 21:00 on the 22nd, note 0 starts
        // at 12:00, note 1 at 03:00, note 2 at 18:00 on the 21st, note 3 at 09:00, and note 4 also
        // at 09:00.
        if (i % 5 != 4)
            start -= 9 * 3600;
        for (MemoCycle cycle : { MemoCycle::Once, MemoCycle::Daily }) {
            if (cycle == MemoCycle::Daily && i % 10 != 0)
                continue;
            MemoInput input;
            // Even seconds go to the one-off notes and the odd one after it to the daily memo of
            // the same step, so keys cannot collide: step 10 gives 1700000020 and 1700000021.
            input.createSecond = 1700000000 + i * 2 + (cycle == MemoCycle::Daily ? 1 : 0);
            input.start = qk::Date(double(start));
            input.end = input.start;
            input.cycle = cycle;
            input.title = (cycle == MemoCycle::Daily ? "每天 " : "记事 ") + std::to_string(i);
            input.savedAt = input.start;
            statements.push_back({ insert, BmemoRow::derive(input).parameters() });
        }
    }
    // A failed ASSERT returns from this helper alone, not from the test that called it; the size
    // checks in the tests then catch a book that was not written.
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBaseInTransaction(statements).committed);
}

// Flattens the groups into the creation times in shown order. As these are unique, equal lists
// mean the same notes in the same order, but how they were split into months is not compared.
std::vector<std::string> createtimes(const std::vector<NotesMonthGroups::Group>& groups)
{
    std::vector<std::string> found;
    for (const auto& group : groups)
        for (const auto& note : group)
            found.push_back(note.createtime);
    return found;
}

// Asks for the newest 1 to 31 one-off notes of a book of 30 and checks that the answer is a
// beginning of the full reading, in the same order, with the daily memos in their places.
TEST(NotesMonthGroups, TheNewestNotesAreTheFirstOfTheWholeList)
{
    NotesStage stage;
    addLongBook(30);
    std::int64_t now = at(2026, 5, 23, 10, 0);
    auto all = NotesMonthGroups::read(now);
    auto whole = createtimes(all);
    // 30 one-off notes and the daily memos of steps 0, 10 and 20.
    ASSERT_EQ(whole.size(), 33u);
    for (std::size_t oneOffs = 1; oneOffs <= 31; ++oneOffs) {
        SCOPED_TRACE(oneOffs);
        auto newest = NotesMonthGroups::readNewest(now, oneOffs);
        auto shown = createtimes(newest.groups);
        // Has to stop the test before the comparison below, which walks `whole` for as many items
        // as `shown` has and would run past its end if `shown` were longer.
        ASSERT_LE(shown.size(), whole.size());
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), whole.begin()));
        // Asking for exactly 30 is not yet complete, though all 30 are read: the end is known only
        // once fewer notes come back than were asked for, which first happens at 31.
        EXPECT_EQ(newest.complete, oneOffs > 30);
        if (newest.complete) {
            EXPECT_EQ(newest.groups, all);
        }
        // Short of the time of the last one-off note read (which unread ones may share) only.
        EXPECT_GE(shown.size(), oneOffs >= 2 ? oneOffs - 2 : 0);
    }
}

TEST(QKVaRirViewController, ALongListReadsItsFirstScreenAndTheRestAsItIsScrolled)
{
    NotesStage stage;
    addLongBook(300);
    std::int64_t now = at(2026, 5, 23, 10, 0);
    auto whole = createtimes(NotesMonthGroups::read(now));
    auto list = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(list);
    auto& table = *list->youView;
    auto shown = createtimes(list->bmemoArray());
    // The book has 330 notes, 300 one-off and 30 daily, so fewer than 100 shows that the page has
    // not read it all on opening.
    EXPECT_LT(shown.size(), 100u);
    // Each turn goes to the last row loaded so far, which makes the list read on, and lets a
    // moment pass for it. The limit of 20 turns ends the loop if the list stops growing, and the
    // comparison after it then fails.
    for (int scroll = 0; scroll < 20 && shown.size() < whole.size(); ++scroll) {
        int last = table.numberOfSections() - 1;
        table.scrollToRowAtIndexPath(
            { last, table.numberOfRowsInSection(last) - 1 }, qk::TableViewScrollPosition::Bottom, qk::Animated::No);
        stage.harness->advance(0.1);
        shown = createtimes(list->bmemoArray());
    }
    EXPECT_EQ(shown, whole);
    // Note 0 and the first daily memo start at the same time; the one-off note comes first, and
    // reading further has not disturbed the top of the list.
    EXPECT_EQ(rowTitle(table, { 0, 0 }), "记事 0");

    // All chosen is every note, also those a new list has not read yet.
    ASSERT_TRUE(stage.harness->tap("PressBack"));
    stage.harness->advance(1);
    // A fresh list is needed, as the first one has read everything by now. `table` still refers to
    // the first list's view, so it is not used from here on.
    list = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(list);
    // Makes sure that part of the book is unread when all is chosen; otherwise the deletion below
    // would prove nothing about unread notes.
    ASSERT_LT(createtimes(list->bmemoArray()).size(), whole.size());
    ASSERT_TRUE(stage.harness->tap("deleteAction"));
    ASSERT_TRUE(stage.harness->tap("allChoseAction"));
    ASSERT_TRUE(stage.harness->tap("delete"));
    EXPECT_TRUE(NotesMonthGroups::read(now).empty());
    EXPECT_TRUE(list->bmemoArray().empty());
}

// Stands in for the memo editor that opens the category picker.
class EditorStandIn : public qk::ViewController, public FenlieEditor {
public:
    // The calls are kept as text in one list, so a test can compare their order as well as their
    // arguments.
    void setFenLeiName(const std::string& name) override { calls.push_back("name " + name); }
    void setTapFlag(int flag) override { calls.push_back("tap " + std::to_string(flag)); }
    void HideKeyBoard() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

// Follows one category, 学习, through the pages: shown in the grid, renamed to 工作, offered by the
// picker, then deleted with its two notes. The steps build on each other, so the counts and
// indexes of a later one depend on those before.
TEST(MemoCategoryPages, GridNewCategoryRenameAndDeleteByTaps)
{
    NotesStage stage;
    NotesStage::addNote("单词", dateAt(2026, 5, 20, 9, 0), 1779000001, "", "学习");
    NotesStage::addNote("语法", dateAt(2026, 5, 21, 9, 0), 1779000002, "", "学习");
    NotesStage::addNote("随手", dateAt(2026, 5, 22, 9, 0), 1779000003);
    auto notes = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(stage.harness->tap("allTypeAction"));
    stage.harness->advance(1);
    auto* grid = dynamic_cast<QKSettingsFIlesRenameViewController*>(stage.host->navigation->topViewController());
    ASSERT_NE(grid, nullptr);
    // The five names of the stage and the entry for all notes at index 0, which is why that
    // entry's information counts all 3 notes.
    ASSERT_EQ(grid->typeArray().size(), 6u);
    EXPECT_EQ(grid->filesTableView->numberOfRowsInSection(0), 3);
    EXPECT_EQ(grid->allInfoArray()[0].size(), 3u);
    EXPECT_EQ(grid->allInfoArray()[4].size(), 2u); // 学习
    stage.harness->saveScreenshot("categories-grid");

    // A new category, then the same name again.
    ASSERT_TRUE(stage.harness->tap("fileRenameView"));
    stage.harness->type("旅行");
    ASSERT_TRUE(stage.harness->tap("sureAction"));
    stage.harness->advance(1);
    ASSERT_EQ(grid->typeArray().size(), 7u);
    EXPECT_EQ(grid->typeArray().back().imageName, MemoCategories::kNewCover);
    // The field is disabled again once the category is made. The second attempt therefore fills
    // and enables it by hand and calls sureAction directly.
    EXPECT_FALSE(grid->nameTextField->isEnabled());
    grid->nameTextField->setText("随记");
    grid->nameTextField->setEnabled(true);
    grid->sureAction();
    ASSERT_FALSE(qk::AlertView::visibleAlerts().empty());
    EXPECT_EQ(qk::AlertView::visibleAlerts().front()->buttonTitleAtIndex(0), "文件名已存在，重命名");
    qk::AlertView::visibleAlerts().front()->dismissWithClickedButtonIndex(0, qk::Animated::No);
    grid->cancelAction();
    stage.harness->advance(1);

    // Rename 学习 to 工作 in its manager.
    ASSERT_TRUE(stage.harness->tap("operationAction.4"));
    stage.harness->advance(1);
    auto* manager
        = dynamic_cast<QkSettingFileManagerViewcontroller*>(stage.host->navigation->presentedViewController());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->changeTableview->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(stage.harness->tap("nameField"));
    stage.harness->type("工作");
    ASSERT_TRUE(stage.harness->tap("backlastView"));
    stage.harness->advance(1);
    EXPECT_EQ(grid->typeArray()[4].name, qk::userText("工作"));
    // Notes carry the category by name, so the rename has to rewrite it in both of them.
    EXPECT_EQ(BmemoStore::find(1779000001)->file, "工作");
    EXPECT_EQ(BmemoStore::find(1779000002)->file, "工作");
    stage.harness->saveScreenshot("categories-renamed");

    // The editor's picker lists the new name.
    auto editor = std::make_shared<EditorStandIn>();
    auto picker = std::dynamic_pointer_cast<FenlieViewController>(PageRegistry::make("FenlieViewController", *editor));
    ASSERT_TRUE(picker);
    picker->view();
    picker->beginAppearanceTransition(true, qk::Animated::No);
    picker->endAppearanceTransition();
    // The names the user gave stay as he wrote them; the shipped ones follow the script.
    EXPECT_EQ(picker->plistArray(),
        (std::vector<qk::DeclaredText> { qk::Text("随记"), qk::Text("重要"), qk::Text("购物"), qk::userText("工作"),
            qk::Text("灵感"), qk::userText("旅行") }));
    // Row 3 is 工作, in the place 学习 had. The editor must get the name first, then tap flag 0, then
    // the request to hide the keyboard.
    picker->didSelectRowAtIndexPath(*picker->fenleiTableView, { 0, 3 });
    EXPECT_EQ(editor->calls, (std::vector<std::string> { "name 工作", "tap 0", "hide" }));

    // Delete 工作 with its memos and cover.
    qk::files::write(QKGlobal::FileDictoryPath("工作.jpg"), "cover");
    // Counting starts here, after the rename, so the one change expected below belongs to the
    // deletion alone: two notes go, yet the pages are told once.
    qk::testing::NotificationCount changes { BmemoStore::kDidChangeNotification };
    ASSERT_TRUE(stage.harness->tap("operationAction.4"));
    stage.harness->advance(1);
    manager = dynamic_cast<QkSettingFileManagerViewcontroller*>(stage.host->navigation->presentedViewController());
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(stage.harness->tap("clickAction.402"));
    stage.harness->advance(1);
    ASSERT_FALSE(qk::AlertView::visibleAlerts().empty());
    auto* alert = qk::AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->message(), "工作 删除吗？");
    alert->dismissWithClickedButtonIndex(1, qk::Animated::No);
    // Besides closing the alert, the test hands the manager the press of button 1, the one that
    // confirms.
    manager->clickedButtonAtIndex(*alert, 1);
    stage.harness->advance(1);
    EXPECT_EQ(grid->typeArray().size(), 6u);
    EXPECT_FALSE(BmemoStore::find(1779000001));
    EXPECT_FALSE(qk::files::exists(QKGlobal::FileDictoryPath("工作.jpg")));
    EXPECT_EQ(changes.count(), 1);
    // The remaining group is that of 随手, which was filed under 随记.
    EXPECT_EQ(notes->bmemoArray().size(), 1u);
}

TEST(MemoCategoryPages, ARefusedCategoryWriteKeepsTheBoxAndLogsWhySQLiteRefused)
{
    qk::testing::FaultyDisk disk; // under every connection the stage opens
    NotesStage stage;
    auto notes = stage.push<QKVaRirViewController>("QKVaRirViewController");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(stage.harness->tap("allTypeAction"));
    stage.harness->advance(1);
    auto* grid = dynamic_cast<QKSettingsFIlesRenameViewController*>(stage.host->navigation->topViewController());
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(stage.harness->tap("fileRenameView"));
    stage.harness->type("旅行");
    // Armed just before the press, so the stage's own writes and the opening of the box are done
    // with a working disk.
    disk.arm(1);
    ASSERT_TRUE(stage.harness->tap("sureAction"));
    stage.harness->advance(1);
    // Shows that the write really met the failing disk; without this the unchanged list below
    // could have another cause.
    EXPECT_TRUE(disk.failed());
    disk.disarm();
    // Nothing was added, the typed name waits in the open box, and the log says why.
    EXPECT_EQ(grid->typeArray().size(), 6u);
    EXPECT_FALSE(grid->createView->isHidden());
    EXPECT_EQ(grid->nameTextField->text(), "旅行");
    auto log = qk::files::read(qk::Sandbox::logFile());
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("插入数据失败: disk I/O error"), std::string::npos) << *log;

    // The same press lands once the disk writes again.
    ASSERT_TRUE(stage.harness->tap("sureAction"));
    stage.harness->advance(1);
    EXPECT_EQ(grid->typeArray().size(), 7u);
}

} // namespace

namespace {

// The manager of 购物 over the notes host, with a cover picked from the library and not yet kept.
std::shared_ptr<QkSettingFileManagerViewcontroller> managerWithAPickedCover(NotesStage& stage)
{
    auto manager = std::make_shared<QkSettingFileManagerViewcontroller>();
    manager->setTranferString("购物");
    stage.host->navigation->presentViewController(manager, qk::Animated::No);
    stage.harness->advance(1);
    manager->clickAction(401);
    stage.harness->advance(1);
    auto* picker = manager->presentedViewController();
    EXPECT_NE(picker, nullptr);
    if (!picker)
        return nullptr;
    manager->didFinishPickingImage(*picker, { qk::Image::render({ 40, 20 }, 1, [](qk::GraphicsContext&) {}), {}, {} });
    stage.harness->advance(1);
    return manager;
}

TEST(MemoCategoryPages, ACoverPickedWithoutANewNameIsStoredUnderTheCategory)
{
    NotesStage stage;
    auto manager = managerWithAPickedCover(stage);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->presentedViewController(), nullptr);
    // The picture handed over was 40 by 20; the manager holds it at a width of 20.
    EXPECT_EQ(manager->tempImage().size().width, 20);
    manager->backlastView();
    stage.harness->advance(1);
    // The way back is what writes the file, named after the category, and makes it the cover. 购物
    // is the third name, at index 3 behind the entry for all notes.
    EXPECT_TRUE(qk::files::exists(QKGlobal::FileDictoryPath("购物.jpg")));
    auto categories = MemoCategories::getAllType();
    EXPECT_EQ(categories[3], (MemoCategories::Category { qk::Text("购物"), "购物.jpg" }));
    EXPECT_EQ(stage.host->navigation->presentedViewController(), nullptr);
}

// A cover picked in a category's manager is kept only by its way back: the window's close over it
// asks first, 取消 keeps the manager and the pick, 放弃 ends without storing it.
TEST(MemoCategoryPages, ACoverPickedAndNotYetKeptAsksBeforeTheProgramEnds)
{
    NotesStage stage;
    auto manager = managerWithAPickedCover(stage);
    ASSERT_TRUE(manager);
    int ended = 0;
    EXPECT_EQ(endAndAnswer(*stage.harness, EndAnswer::Keep, ended), "分类的修改尚未保存，放弃？");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(stage.host->navigation->presentedViewController(), manager.get());
    // The same question comes again, since the first answer kept the pick as well as the page.
    // `ended` goes from 0 to 1 only with this answer.
    EXPECT_EQ(endAndAnswer(*stage.harness, EndAnswer::LetGo, ended), "分类的修改尚未保存，放弃？");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(qk::files::exists(QKGlobal::FileDictoryPath("购物.jpg")));
}

} // namespace

namespace {

TEST(MemoCategoryPages, TheEditorsCategoryButtonOpensThePickerAndTakesTheChoice)
{
    NotesStage stage;
    registerMemoBook(); // the real memo editor
    auto editor = std::dynamic_pointer_cast<QKDiaryEditViewRurEdur>(
        PageRegistry::make("QKDiaryEditViewRurEdur", *stage.host->opener, QKDiaryEditViewRurEdurArguments {}));
    ASSERT_TRUE(editor);
    // The editor's view is placed inside the opener's by hand, so that its controls belong to the
    // screen the harness searches.
    stage.host->opener->view()->addSubview(editor->view());
    stage.harness->advance(1);
    editor->fenleiPressed();
    stage.harness->advance(1);
    EXPECT_EQ(editor->getTapFlag(), 10);
    auto* list = dynamic_cast<qk::TableView*>(stage.harness->find("fenleiTableView"));
    ASSERT_NE(list, nullptr);
    // Five rows, the stage's names without an entry for all notes, so row 3 is 学习.
    ASSERT_EQ(list->numberOfRowsInSection(0), 5);
    stage.harness->saveScreenshot("category-picker");
    stage.harness->tapRow(*list, { 0, 3 });
    EXPECT_EQ(editor->fenleiLabel->text(), "学习");
    // The flag is 10 while the picker is open and back to 0 after a choice. The picker's table is
    // gone by then, so `list` must not be used after the tap.
    EXPECT_EQ(editor->getTapFlag(), 0);
    EXPECT_EQ(stage.harness->find("fenleiTableView"), nullptr);
}

} // namespace
