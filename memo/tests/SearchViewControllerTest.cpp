/*
 * Exercises the memo search from its query up to the page: which rows match and in what order, how
 * a row is worded, and what the page does as text is typed, rows are tapped and memos vanish. The
 * tests share one set of memos placed around a fixed moment, 23 May 2026, 10:00, and each works on
 * its own MemoPageStage, which has to exist before memos are added. Found rows are read only when
 * shown, so several tests delete a memo between the search and the showing. The last test covers
 * the page's other mode, where it lists rows handed to it and has no search field.
 */
#include "memo/SearchViewController.h"
#include "memo/SearchResults.h"
#include "memo/tests/MemoPageStage.h"
#include "pages/FenleiTableCell.h"
#include "pages/arguments/SearchViewControllerArguments.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using memopages::Memo;
using memopages::MemoPageStage;
using memotest::dateAt;

std::int64_t at(int y, int m, int d, int h, int min)
{
    return memotest::secondsAt(y, m, d, h, min);
}

// Gives the titles as the list words them, not as stored: a memo without a title appears by the
// start of its content, so 明天开会讨论 comes out as 明天开.
std::vector<std::string> titles(const std::vector<BmemoRow>& memos)
{
    std::vector<std::string> shown;
    for (const auto& memo : memos)
        shown.push_back(FenleiRow::of(memo, at(2026, 5, 23, 10, 0)).title.string());
    return shown;
}

// Memos around Saturday 23 May 2026, 10:00.
void addMemos()
{
    // Has its word only in the content, so finding it shows that the content is searched too.
    MemoPageStage::addMemo(
        { .title = "", .start = dateAt(2026, 5, 20, 9, 0), .createSecond = 1779000001, .content = "明天开会讨论" });
    MemoPageStage::addMemo({ .title = "it's done", .start = dateAt(2026, 5, 21, 9, 0), .createSecond = 1779000002 });
    MemoPageStage::addMemo({ .title = "周会",
        .start = dateAt(2025, 11, 3, 9, 0),
        .createSecond = 1779000003,
        .type = MemoType::ImportantMemo });
    // Starts a day after the fixed moment, so it must stay out of the results although its title
    // matches.
    MemoPageStage::addMemo({ .title = "明天的会", .start = dateAt(2026, 5, 24, 9, 0), .createSecond = 1779000004 });
    // Holds the two wildcards of LIKE and the backslash used to escape them, next to one another.
    MemoPageStage::addMemo({ .title = "涨价10%_a\\b", .start = dateAt(2026, 5, 1, 9, 0), .createSecond = 1779000006 });
    // Started long ago and matches by title; its type alone keeps it out.
    MemoPageStage::addMemo({ .title = "生日会",
        .start = dateAt(2000, 5, 1, 9, 0),
        .cycle = MemoCycle::Yearly,
        .createSecond = 1779000005,
        .type = MemoType::Birthday });
}

TEST(SearchViewController, FindsStartedMemosByTheirWordsNewestFirst)
{
    MemoPageStage stage;
    addMemos();
    const std::int64_t now = at(2026, 5, 23, 10, 0);
    struct Case {
        const char* text;
        std::vector<std::string> titles;
    };
    // The order is by start, newest first, not by creation: the empty text lists 21 May, 20 May, 1
    // May and then November 2025. As wildcards, it_s and i%e would both match it's done, so their
    // empty results show that the signs are taken literally. IT'S finds it because case is ignored
    // for Latin letters.
    const Case cases[] = {
        // Future memos, birthdays and the shipped festival rows never appear.
        { "会", { "明天开", "周会" } },
        { "", { "it's done", "明天开", "涨价10%_a\\b", "周会" } },
        // Wildcards of LIKE are searched for as they are typed.
        { "%", { "涨价10%_a\\b" } },
        { "_", { "涨价10%_a\\b" } },
        { "\\", { "涨价10%_a\\b" } },
        { "0%_", { "涨价10%_a\\b" } },
        { "it_s", {} },
        { "i%e", {} },
        { "it's", { "it's done" } },
        { "IT'S", { "it's done" } },
        { "'", { "it's done" } },
        { "春节", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(titles(SearchViewController::search(c.text, now)), c.titles);
    }
}

// The search keeps which rows it found and reads each when shown: its rows are those of the one
// statement that reads them all, in its order, also for memos of the same time (listed in the
// order of the table) and for rows alike in every column (listed once), and a row deleted since
// reads as no memo.
TEST(SearchViewController, FoundRowsAreThoseOfTheWholeStatementReadWhenShown)
{
    MemoPageStage stage;
    addMemos();
    // The creation seconds are deliberately out of order, so table order (10, 8, 9 at the end)
    // differs from both ascending and descending order of creation.
    for (std::int64_t second : { 1779000010, 1779000008, 1779000009 })
        MemoPageStage::addMemo({ .title = "同时", .start = dateAt(2026, 5, 22, 8, 0), .createSecond = second });
    // Two rows alike in every column and without a creation time. Their time of 1000 milliseconds
    // is one second after the epoch, so they count as started.
    for (int copy = 0; copy < 2; ++copy)
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime,time,memo_type,title,country) values(NULL,1000,0,'无键',0)"));
    const std::int64_t now = at(2026, 5, 23, 10, 0);
    for (const char* text : { "", "会", "同时", "无键", "%" }) {
        SCOPED_TRACE(text);
        std::vector<BmemoRow> whole;
        // The stored time is in milliseconds and now in seconds, hence the division. The second
        // parameter is used twice, once for the title and once for the content.
        for (const auto& columns : QKGlobal::SelectVireCalendarBySql(
                 "select distinct * from bmemo where country=0 and memo_type<2 and time/1000 <=?1 and (title like ?2 "
                 "escape '\\' or content like ?2 escape '\\') order by time desc;",
                 BmemoColumn::Count, { now, SQLiteDatabase::containsPattern(text) }))
            whole.push_back(BmemoRow::fromColumns(columns).value());
        EXPECT_EQ(SearchViewController::search(text, now), whole);
    }
    // Both copies match, but the distinct statement folds them into one.
    EXPECT_EQ(SearchViewController::search("无键", now).size(), 1u);

    auto found = SearchResults::find("同时", now);
    // All three must be found before the removal; what is tested next is the reading, not the
    // finding.
    ASSERT_EQ(found.size(), 3u);
    ASSERT_TRUE(BmemoStore::remove(1779000009).saved());
    // Checked before the two are dereferenced, since an entry whose row is gone reads as null. The
    // remaining entries keep their places: the removed one was last in table order.
    ASSERT_TRUE(found[0] && found[1]);
    EXPECT_EQ(found[0]->createSecond, 1779000010);
    EXPECT_EQ(found[1]->createSecond, 1779000008);
    EXPECT_EQ(found[2], nullptr);
}

TEST(SearchViewController, RowsShowTitleOrContentTimeDateMarksAndTheYearOfEarlierYears)
{
    MemoPageStage stage;
    const std::int64_t now = at(2026, 5, 23, 10, 0);
    // Builds a row by way of derive, as a save would, with start, end and saving time all the same
    // date.
    auto row = [](const std::string& title, const std::string& content, qk::Date start, MemoType type, MemoCycle cycle,
                   std::vector<std::string> pictures) {
        MemoInput input;
        input.createSecond = 1779000000;
        input.start = input.end = start;
        input.title = title;
        input.content = content;
        input.memoType = type;
        input.cycle = cycle;
        input.pictures = std::move(pictures);
        input.savedAt = start;
        return BmemoRow::derive(input);
    };
    // A row that keeps no start (time 0) is listed at its creation: Monday 18 May 2026, 6:40.
    auto noStart = row("无时", "", dateAt(2026, 5, 20, 9, 0), MemoType::Memo, MemoCycle::Once, {});
    noStart.startSecond = 0;
    noStart.createSecond = at(2026, 5, 18, 6, 40);
    struct Case {
        BmemoRow row;
        std::string title;
        bool important;
        std::string time;
        std::string date;
        bool repeat;
        bool picture;
        bool year;
    };
    // Without a title the first three characters of the content are shown, so abcd becomes abc and
    // ab stays whole. The year mark appears for 2025 alone, as the fixed moment lies in 2026.
    const Case cases[] = {
        { row("", "abcd", dateAt(2026, 5, 20, 9, 5), MemoType::Memo, MemoCycle::Once, {}), "abc", false,
            "上午9:05 周三", "5月20日", false, false, false },
        { row("", "ab", dateAt(2026, 5, 20, 14, 0), MemoType::Memo, MemoCycle::Daily, { "1.jpg" }), "ab", false,
            "下午2:00 周三", "5月20日", true, true, false },
        { row("周会", "", dateAt(2025, 11, 3, 9, 0), MemoType::ImportantMemo, MemoCycle::Once, {}), "周会", true,
            "上午9:00 周一", "11月3日", false, false, true },
        { noStart, "无时", false, "上午6:40 周一", "5月18日", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto shown = FenleiRow::of(c.row, now);
        EXPECT_EQ(shown.title.string(), c.title);
        EXPECT_EQ(shown.important, c.important);
        EXPECT_EQ(shown.time, c.time);
        EXPECT_EQ(shown.date, c.date);
        EXPECT_EQ(shown.repeatShown, c.repeat);
        EXPECT_EQ(shown.pictureShown, c.picture);
        EXPECT_EQ(shown.yearShown, c.year);
    }
}

TEST(SearchViewController, SearchesAsTheTextChangesAndOpensRowsInTheirEditors)
{
    MemoPageStage stage;
    addMemos();
    auto notes = std::make_shared<qk::ViewController>();
    auto page = std::dynamic_pointer_cast<SearchViewController>(
        PageRegistry::make("SearchViewController", *notes, SearchViewControllerArguments {}));
    ASSERT_TRUE(page);
    stage.host->navigation->pushViewController(page, qk::Animated::No);
    stage.harness->advance(1);
    EXPECT_TRUE(page->titleLabel->isHidden());
    EXPECT_TRUE(page->txtTableView->numberOfRowsInSection(0) == 0);
    // Gives the note's text only if it is really on show. A missing, hidden or detached label
    // reads as an empty string, so the same check serves before, during and after an empty result.
    auto saysNothingFound = [&] {
        auto* note = stage.harness->find<qk::Label>("emptyLabel");
        return note && !note->isHidden() && note->superview() ? note->text() : std::string();
    };
    EXPECT_EQ(saysNothingFound(), "") << "nothing searched yet";

    // Ready for typing without a tap. A word no memo holds says so.
    EXPECT_TRUE(page->txtFieldView->isFirstResponder());
    stage.harness->type("无此词");
    stage.harness->advance(0.5);
    EXPECT_EQ(page->txtTableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(saysNothingFound(), "没有找到含“无此词”的记事");
    stage.harness->saveScreenshot("memo-search-nothing");
    // The field is emptied first, or 会 would be added to the word typed before. The change is
    // announced by hand, with the field as sender, because the text is set in code here and not
    // typed.
    page->txtFieldView->setText("");
    qk::NotificationCenter::defaultCenter().post(qk::TextField::textDidChangeNotification, page->txtFieldView.get());
    stage.harness->type("会");
    stage.harness->advance(0.5);
    EXPECT_EQ(page->txtStr(), "会");
    ASSERT_EQ(page->txtTableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(saysNothingFound(), "");
    stage.harness->saveScreenshot("memo-search");

    // Row 1 is the older of the two matches, the memo of November 2025.
    stage.harness->tapRow(*page->txtTableView, { 0, 1 });
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0]->name, "QKDiaryEditViewRurEdur");
    // The editor is handed the memo's creation second as its key, and the start of the memo in
    // seconds beside it.
    EXPECT_EQ(stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, 1779000003);
    EXPECT_EQ(stage.opened[0]->as<QKDiaryEditViewRurEdurArguments>().lDisItemKey, at(2025, 11, 3, 9, 0));

    // Text typed in the editor runs no search of the page.
    auto editorField = std::make_shared<qk::TextField>(qk::Rect { 20, 100, 200, 30 });
    // The editor's field takes over as first responder, so the typed x goes there. No memo holds
    // an x, so a search run for it would have emptied the list of two.
    stage.opened[0]->view()->addSubview(editorField);
    editorField->becomeFirstResponder();
    stage.harness->type("x");
    stage.harness->advance(0.5);
    EXPECT_EQ(page->txtTableView->numberOfRowsInSection(0), 2);
    // The editor deletes the memo: the page runs its search again as the store announces it.
    ASSERT_TRUE(BmemoStore::remove(1779000003).saved());
    // Checked without advancing the stage: the list is already shorter when remove returns.
    EXPECT_EQ(page->txtTableView->numberOfRowsInSection(0), 1);
}

// A memo deleted after the search found it, before it was shown and by a writer the page does not
// hear, lists as an empty row that opens nothing.
TEST(SearchViewController, AMemoGoneSinceTheSearchShowsEmptyAndOpensNothing)
{
    MemoPageStage stage;
    addMemos();
    // More than a screen of rows; the oldest, listed last, is not read until it is shown.
    for (int day = 1; day <= 20; ++day)
        MemoPageStage::addMemo({ .title = "月会" + std::to_string(day),
            .start = dateAt(2025, 1, day, 9, 0),
            .createSecond = 1778000000 + day });
    // The twenty added memos and the two of the shared set that match make the 22 rows expected
    // below.
    auto page = stage.push<SearchViewController>("SearchViewController", SearchViewControllerArguments {});
    ASSERT_TRUE(page);
    ASSERT_TRUE(stage.harness->tap("txtFieldView"));
    stage.harness->type("会");
    stage.harness->advance(0.5);
    auto& table = *page->txtTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 22);
    // Deletes the memo of 1 January, row 21, by a plain statement instead of BmemoStore::remove,
    // so the page hears nothing and keeps its 22 rows. The column is in milliseconds: 1778000001
    // seconds times 1000.
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("delete from bmemo where createtime=1778000001000"));

    // Asked of the page directly, so that the last row is built now, after the deletion, without
    // scrolling to it.
    auto cell = std::dynamic_pointer_cast<FenleiTableCell>(page->cellForRowAtIndexPath(table, { 0, 21 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(dynamic_cast<qk::Label*>(cell->part(1))->text(), "");
    EXPECT_EQ(dynamic_cast<qk::Label*>(cell->part(3))->text(), "");
    EXPECT_TRUE(cell->part(7)->isHidden());
    // Row 20 still has its memo and opens an editor, which shows that selecting works here. The
    // count staying at one after row 21 then means that the missing memo opened nothing.
    page->didSelectRowAtIndexPath(table, { 0, 20 });
    EXPECT_EQ(stage.opened.size(), 1u);
    page->didSelectRowAtIndexPath(table, { 0, 21 });
    EXPECT_EQ(stage.opened.size(), 1u);
}

TEST(SearchViewController, ListModeShowsTheHandedRowsUnderItsTitle)
{
    MemoPageStage stage;
    addMemos();
    SearchViewControllerArguments arguments;
    arguments.viewFlag = 2;
    arguments.titleStr = qk::Text("重要记事");
    // The condition text carries its own ordering. It selects just one memo of the shared set, 周会.
    arguments.txtArray = BmemoStore::findWhere("country=0 and memo_type=1 order by time desc");
    auto page = stage.push<SearchViewController>("SearchViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleLabel->text(), "重要记事");
    EXPECT_FALSE(page->titleLabel->isHidden());
    EXPECT_TRUE(page->txtFieldView->isHidden());
    EXPECT_FALSE(page->txtFieldView->isFirstResponder());
    EXPECT_TRUE(page->searchImage->isHidden());
    ASSERT_EQ(page->txtTableView->numberOfRowsInSection(0), 1);
    auto* cell = dynamic_cast<FenleiTableCell*>(page->txtTableView->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(dynamic_cast<qk::Label*>(cell->part(1))->text(), "周会");
    // This part is the mark of an important memo; the empty row in the test above keeps it hidden.
    EXPECT_FALSE(cell->part(7)->isHidden());
    stage.harness->saveScreenshot("memo-search-list-mode");

    // After an editor's save the handed rows stay, read again.
    MemoInput input;
    // The same creation second as the listed memo, which makes this an update of that row and lets
    // the page find it again.
    input.createSecond = 1779000003;
    input.start = input.end = dateAt(2025, 11, 3, 9, 0);
    input.memoType = MemoType::ImportantMemo;
    input.title = "周会改";
    input.savedAt = dateAt(2026, 5, 23, 10, 0);
    ASSERT_TRUE(BmemoStore::update(BmemoRow::derive(input)).saved());
    page->reloadTableviewData();
    ASSERT_EQ(page->txtArray().size(), 1u);
    // Checked before the title is read, as an entry whose memo is gone would be null.
    ASSERT_TRUE(page->txtArray()[0]);
    EXPECT_EQ(page->txtArray()[0]->title, "周会改");
}

} // namespace
