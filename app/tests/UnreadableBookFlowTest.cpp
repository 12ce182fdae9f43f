// Another program holding the memo book while the program runs: every page that reads it says the
// book cannot be read now and offers to read it again, and never shows an empty answer for a book
// that holds memos.
#include "DailyMemo.h"
#include "MainScreenStage.h"
#include "calendar/TdCalendarView.h"
#include "memo/QKDiaryListViewController.h"
#include "memo/SearchViewController.h"
#include "pages/Subsystems.h"
#include "pages/UnreadableBookNote.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "testing/HeldBook.h"

#include <gtest/gtest.h>

namespace {

using mainscreen::MainScreenStage;

template <typename Page> Page* topPage(MainScreenStage& run)
{
    return dynamic_cast<Page*>(run.app->navigation->topViewController());
}

bool logged(const MainScreenStage& run, const std::string& text)
{
    for (const auto& line : run.m_sandbox.logLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(UnreadableBookFlow, ARefusedReadIsSaidOnTheListInSearchAndOnTheGridAndRetryShowsTheMemo)
{
    const struct {
        qk::DeviceClass device;
        const char* name;
    } devices[] = { { qk::DeviceClass::Phone4, "320x480" }, { qk::DeviceClass::Phone55, "414x736" } };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        BusyWaitOnTheVirtualClock busyWait;
        MainScreenStage run({ .device = device.device, .dateTime = "2026-05-20 10:00:00" });
        // The real memo list, notes and search over stand-ins for the other pages.
        registerMemoBook();
        registerNotesPages();
        ASSERT_TRUE(run.launch());
        run.harness->advance(3);
        addDailyMemo("KEEPME", qk::dateFrom(2026, 5, 1, 8, 0), 1779000001);
        // A one-off memo in July, whose month the grid reads from the book when it first shows it.
        MemoInput july;
        july.createSecond = 1779000002;
        july.start = july.end = july.savedAt = qk::dateFrom(2026, 7, 10, 9, 0);
        july.title = "七月";
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(july)).saved());
        run.harness->advance(1);
        auto& grid = *run.root().tdCalendarView;
        ASSERT_EQ(grid.monthData().memoDays.count(21), 1u) << "the memo marks the grid before the lock";
        ExclusiveLock lock(QKGlobal::UserDatabasePath());
        ASSERT_TRUE(lock.held());

        // The grid turned on to July, as a user swipes it: it cannot read the month's memos, and
        // does not pass for a month without them.
        for (int month : { 6, 7 }) {
            run.harness->swipe(grid.convertPointTo({ 260, 200 }, nullptr), grid.convertPointTo({ 60, 200 }, nullptr));
            run.harness->advance(1);
            ASSERT_EQ(grid.currentMonthDate().month, month);
        }
        EXPECT_TRUE(grid.monthData().memosUnread);
        EXPECT_TRUE(run.harness->find("unreadableBookNote")) << "the main screen says it under the grid";
        EXPECT_TRUE(logged(run, UnreadableBookNote::kLine));
        run.harness->saveScreenshot(std::string("unreadable-book-grid-") + device.name);
        ASSERT_TRUE(run.harness->tap("retryBookRead"));
        run.harness->advance(1);
        EXPECT_TRUE(run.harness->find("unreadableBookNote")) << "while the lock lasts";

        // The memo list, from the main screen's memo button.
        ASSERT_TRUE(run.harness->tap("btnruredur"));
        run.harness->advance(2);
        auto* list = topPage<QKDiaryListViewController>(run);
        ASSERT_TRUE(list);
        auto* line = run.harness->find<qk::Label>("unreadableBookLine");
        ASSERT_TRUE(line) << "the list says the book cannot be read";
        EXPECT_EQ(line->text(), UnreadableBookNote::kLine);
        // The program's words, which the traditional script converts as it converts the others.
        EXPECT_FALSE(line->shownRuns().isUsers());
        EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*line));
        auto* retry = run.harness->find<qk::Button>("retryBookRead");
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->titleRuns().string(), UnreadableBookNote::kRetry);
        EXPECT_FALSE(retry->titleRuns().isUsers());
        EXPECT_EQ(list->listView->numberOfSections(), 0);
        run.harness->saveScreenshot(std::string("unreadable-book-list-") + device.name);

        // The search, from the notes page over the list.
        ASSERT_TRUE(run.harness->tap("OpenTixing"));
        run.harness->advance(2);
        EXPECT_TRUE(run.harness->find("unreadableBookNote")) << "the notes say it too";
        ASSERT_TRUE(run.harness->tap("searchAction"));
        run.harness->advance(2);
        auto* search = topPage<SearchViewController>(run);
        ASSERT_TRUE(search);
        run.harness->type("KEEPME");
        run.harness->advance(1);
        EXPECT_FALSE(run.harness->find("emptyLabel")) << "no 没有找到 for a book that was not read";
        ASSERT_TRUE(run.harness->find("unreadableBookNote"));
        run.harness->saveScreenshot(std::string("unreadable-book-search-") + device.name);

        // The other program lets go: trying again finds the memo, on each page.
        lock.release();
        ASSERT_TRUE(run.harness->tap("retryBookRead"));
        run.harness->advance(1);
        EXPECT_FALSE(run.harness->find("unreadableBookNote"));
        ASSERT_EQ(search->txtArray().size(), 1u);
        ASSERT_TRUE(search->txtArray()[0]);
        EXPECT_EQ(search->txtArray()[0]->title, "KEEPME");

        ASSERT_TRUE(run.harness->tap("backPress"));
        run.harness->advance(2);
        ASSERT_TRUE(run.harness->tap("PressBack"));
        run.harness->advance(2);
        ASSERT_EQ(topPage<QKDiaryListViewController>(run), list);
        ASSERT_TRUE(run.harness->tap("retryBookRead"));
        run.harness->advance(2);
        EXPECT_FALSE(run.harness->find("unreadableBookNote"));
        ASSERT_EQ(list->listView->numberOfSections(), 2);
        EXPECT_EQ(list->entryOfSection(0)->row().title, "KEEPME");
        EXPECT_EQ(list->entryOfSection(1)->row().title, "七月");

        // Back on the main screen, the grid's retry marks July's memo.
        ASSERT_TRUE(run.harness->tap("buttonPressedBack"));
        run.harness->advance(2);
        if (run.harness->find("unreadableBookNote")) {
            ASSERT_TRUE(run.harness->tap("retryBookRead"));
            run.harness->advance(1);
        }
        EXPECT_FALSE(run.harness->find("unreadableBookNote"));
        EXPECT_EQ(grid.currentMonthDate().month, 7);
        EXPECT_EQ(grid.monthData().memoDays.count(10), 1u);
    }
}
