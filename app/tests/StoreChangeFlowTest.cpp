// A memo written through the store alone, with no editor and no opener, reaches every page that
// shows memos: the month grid, the memo list, the notes list, the day page and today's reminder
// lists.
#include "MainScreenStage.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalDateHelpers.h"
#include "memo/QKDiaryListViewController.h"
#include "memo/QKGlobalReminders.h"
#include "notes/QKVaRirViewController.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/ui/TableView.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

std::int64_t save(const std::string& title, qk::Date start, MemoCycle cycle, std::int64_t createSecond)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = start;
    input.cycle = cycle;
    input.reminder = ReminderOffset::AtStart;
    input.title = title;
    input.savedAt = start;
    auto saved = BmemoStore::insert(BmemoRow::derive(input));
    EXPECT_TRUE(saved.saved()) << saved.reason;
    return saved.createSecond;
}

template <typename Page> Page* top(MainScreenStage& stage)
{
    return dynamic_cast<Page*>(stage.app->navigation->topViewController());
}

bool holdsTitle(const QKGlobal::Rows& rows, const std::string& title)
{
    return std::any_of(rows.begin(), rows.end(),
        [&](const QKGlobal::Row& row) { return row.size() > BmemoColumn::title && row[BmemoColumn::title] == title; });
}

std::size_t notesShown(const QKVaRirViewController& notes)
{
    std::size_t count = 0;
    for (const auto& group : notes.bmemoArray())
        count += group.size();
    return count;
}

struct Registered {
    Registered()
    {
        registerMemoBook();
        registerNotesPages();
        registerCalendarPages();
    }
    ~Registered() { SubsystemCalls::forgetAll(); }
};

TEST(StoreChangeFlow, AMemoSavedThroughTheStoreAloneShowsOnEveryPageThatShowsMemos)
{
    MainScreenStage stage({ .dateTime = "2020-05-23 10:00:00" });
    Registered pages;
    ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
    ASSERT_TRUE(stage.launch());
    auto& grid = *stage.root().tdCalendarView;

    // The memo list, and the notes list pushed over it: both stay open, with the main screen under.
    ASSERT_TRUE(stage.harness->tap("btnruredur"));
    stage.harness->advance(1);
    auto* list = top<QKDiaryListViewController>(stage);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(stage.harness->tap("OpenTixing"));
    stage.harness->advance(1);
    auto* notes = top<QKVaRirViewController>(stage);
    ASSERT_NE(notes, nullptr);
    int listed = list->listView->numberOfSections();
    std::size_t noted = notesShown(*notes);
    EXPECT_EQ(grid.monthData().memoDays.count(21), 0u);

    // A daily memo begun two days ago, due again at six tonight.
    std::int64_t daily = save("晚跑", QKGlobal::localDate(2020, 5, 21, 18, 0), MemoCycle::Daily, 1590000000);
    EXPECT_EQ(list->listView->numberOfSections(), listed + 1);
    EXPECT_EQ(notesShown(*notes), noted + 1);
    EXPECT_EQ(grid.monthData().memoDays.count(21), 1u);
    const auto& due = QKGlobal::getReminderBmemoArray();
    ASSERT_TRUE(due);
    EXPECT_TRUE(holdsTitle(*due, "晚跑"));

    // Deleted through the store alone: every page lets it go.
    ASSERT_TRUE(BmemoStore::remove(daily).saved());
    EXPECT_EQ(list->listView->numberOfSections(), listed);
    EXPECT_EQ(notesShown(*notes), noted);
    EXPECT_EQ(grid.monthData().memoDays.count(21), 0u);
    EXPECT_FALSE(holdsTitle(*QKGlobal::getReminderBmemoArray(), "晚跑"));

    // Back on the main screen, a day of the grid opens its day page.
    stage.app->navigation->popToRootViewController(qk::Animated::No);
    stage.harness->advance(1);
    stage.app->window->paint();
    stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 105 + 90 }, nullptr));
    stage.harness->advance(1);
    auto* day = top<QKShowYJViewController>(stage);
    ASSERT_NE(day, nullptr);
    auto shown = day->currentDate;
    EXPECT_FALSE(holdsTitle(day->yiJiTableDataSourceArray, "看牙"));
    save("看牙", QKGlobal::localDate(shown.year, shown.month, shown.day, 15, 0), MemoCycle::Once, 1590100000);
    EXPECT_TRUE(holdsTitle(day->yiJiTableDataSourceArray, "看牙"));
}

} // namespace
