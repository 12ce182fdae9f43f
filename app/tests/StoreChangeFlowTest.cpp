// A memo written through the store alone, with no editor and no opener, reaches every page that
// shows memos: the month grid, the memo list, the notes list, the day page and today's reminder
// lists. Each page is open while the store changes, as a user would have it open.
#include "MainScreenStage.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalDateHelpers.h"
#include "memo/QKDiaryListViewController.h"
#include "memo/QKGlobalReminders.h"
#include "notes/QKVaRirViewController.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

constexpr const char* kTitles[] = { "晚跑", "夜跑" };

// The memo of the steps: an important daily memo at six in the evening, reminded at its start.
// A daily series begun before today is due again tonight.
BmemoRow memoOf(const std::string& title, qk::CivilDate start, std::int64_t createSecond)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = QKGlobal::localDate(start.year, start.month, start.day, 18, 0);
    input.cycle = MemoCycle::Daily;
    input.memoType = MemoType::ImportantMemo;
    input.reminder = ReminderOffset::AtStart;
    input.title = title;
    input.savedAt = input.start;
    return BmemoRow::derive(input);
}

// One change through the store, and what every page shows after it.
struct Step {
    const char* what;
    enum class Change { Insert, Update, Delete } change;
    const char* title; // the memo's title after the change; null once it is gone
    int startsAfter; // days from the phase's first day to the memo's start
};
constexpr Step kSteps[] = {
    { "inserted", Step::Change::Insert, kTitles[0], 0 },
    { "renamed and begun a day later", Step::Change::Update, kTitles[1], 1 },
    { "deleted", Step::Change::Delete, nullptr, 0 },
};

// A page that shows memos: how many of its rows carry a title, and whether it lists only the
// memos of the phase's first day.
struct Page {
    const char* name;
    std::function<std::size_t(const std::string& title)> rowsTitled;
    bool firstDayOnly = false;
};

template <typename Rows, typename Title> std::size_t countTitled(const Rows& rows, const std::string& title, Title of)
{
    return std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return of(row) == title; });
}

std::size_t dueTitled(const std::string& title)
{
    const auto& due = QKGlobal::getReminderBmemoArray();
    return due ? countTitled(*due, title, [](const QKGlobal::Row& row) { return row[BmemoColumn::title]; }) : 0;
}

// Runs the steps with the pages open, the memo beginning on `first`.
void runSteps(MainScreenStage& stage, qk::CivilDate first, std::int64_t createSecond, const std::vector<Page>& pages)
{
    auto& grid = *stage.root().tdCalendarView;
    const qk::CivilDate second = qk::addDays(first, 1);
    const qk::CivilDate before = qk::addDays(first, -1);
    for (int day : { before.day, first.day, second.day })
        ASSERT_EQ(grid.monthData().memoDays.count(day), 0u) << "the day " << day << " holds a memo already";

    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        qk::CivilDate start = qk::addDays(first, step.startsAfter);
        BmemoStore::Result result;
        switch (step.change) {
        case Step::Change::Insert:
            result = BmemoStore::insert(memoOf(step.title, start, createSecond));
            createSecond = result.createSecond;
            break;
        case Step::Change::Update:
            result = BmemoStore::update(memoOf(step.title, start, createSecond));
            break;
        case Step::Change::Delete:
            result = BmemoStore::remove(createSecond);
            break;
        }
        ASSERT_TRUE(result.saved()) << result.reason;
        qk::RunLoop::main().pumpOnce();

        // The grid: marks from the start on, the title on the start day.
        const auto& month = grid.monthData();
        for (qk::CivilDate day : { before, first, second }) {
            bool occurs = step.title && day.days() >= start.days();
            EXPECT_EQ(month.memoDays.count(day.day), occurs ? 1u : 0u) << "mark of the day " << day.day;
            if (occurs && day == start) {
                EXPECT_EQ(month.texts[day.day - 1], std::string(step.title) + "8");
            }
        }
        for (const char* title : kTitles) {
            bool now = step.title && std::string(step.title) == title;
            EXPECT_EQ(dueTitled(title), now ? 1u : 0u) << "today's due list, " << title;
            for (const Page& page : pages) {
                bool shown = now && (!page.firstDayOnly || start == first);
                EXPECT_EQ(page.rowsTitled(title), shown ? 1u : 0u) << page.name << ", " << title;
            }
        }
    }
}

template <typename Shown> Shown* top(MainScreenStage& stage)
{
    return dynamic_cast<Shown*>(stage.app->navigation->topViewController());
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

TEST(StoreChangeFlow, AMemoChangedThroughTheStoreAloneShowsOnEveryOpenPage)
{
    MainScreenStage stage({ .dateTime = "2020-05-23 10:00:00" });
    Registered registered;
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
    const int sections = list->listView->numberOfSections();
    {
        SCOPED_TRACE("memo list and notes list");
        runSteps(stage, { 2020, 5, 21 }, 1590000000,
            { { "memo list",
                  [&](const std::string& title) {
                      return countTitled(
                          list->FutureDic(), title, [](const auto& entry) { return entry.second.row().title; });
                  } },
                { "notes list", [&](const std::string& title) {
                     std::size_t count = 0;
                     for (const auto& group : notes->bmemoArray())
                         count += countTitled(group, title, [](const auto& note) { return note.row.title; });
                     return count;
                 } } });
    }
    EXPECT_EQ(list->listView->numberOfSections(), sections);

    // Back on the main screen, a day of the grid opens its day page.
    stage.app->navigation->popToRootViewController(qk::Animated::No);
    stage.harness->advance(1);
    stage.app->window->paint();
    stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 105 + 90 }, nullptr));
    stage.harness->advance(1);
    auto* day = top<QKShowYJViewController>(stage);
    ASSERT_NE(day, nullptr);
    qk::CivilDate shown { day->currentDate.year, day->currentDate.month, day->currentDate.day };
    // The days around it lie in the grid's month, and its daily series is due today.
    ASSERT_EQ(shown.month, 5);
    ASSERT_GT(shown.day, 1);
    ASSERT_LT(shown.day, 23);
    {
        SCOPED_TRACE("day page");
        runSteps(stage, shown, 1590100000,
            { { "day page",
                [&](const std::string& title) {
                    return countTitled(day->yiJiTableDataSourceArray, title,
                        [](const DayRow& row) { return row.isMemo() ? row.memo.title.str() : std::string(); });
                },
                true } });
    }
}

} // namespace
