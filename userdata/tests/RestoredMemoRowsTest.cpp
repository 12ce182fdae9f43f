#include "userdata/RestoredMemoRows.h"
#include "userdata/UserDatabaseSchema.h"

#include "platform/foundation/Sandbox.h"
#include "testing/RunSql.h"
#include "testing/SandboxTest.h"
#include "userdata/BmemoRow.h"
#include "userdata/UserDatabaseTables.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

namespace C = BmemoColumn;
using Rows = std::vector<std::vector<std::string>>;

// A memo as the editor saves it, with or without a reminder.
BmemoRow editorMemo(std::int64_t createSecond, int y, int m, int d, const std::string& title,
    ReminderOffset reminder = ReminderOffset::None)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = qk::dateFrom(y, m, d, 9, 30);
    input.reminder = reminder;
    input.title = title;
    input.content = "内容 " + title;
    input.savedAt = input.start;
    return BmemoRow::derive(input);
}

// The columns of bmemo but those named, in their order.
std::vector<std::string> columnsBut(const std::set<std::string>& left)
{
    std::vector<std::string> kept;
    for (auto name : C::names)
        if (!left.count(std::string(name)))
            kept.emplace_back(name);
    return kept;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "[" : ",[") + name + "]";
    return text;
}

// A backup's database whose bmemo has just `columns`, holding `rows` (each the values of all 37
// columns as the program stores them, of which the table keeps its own).
std::string olderBackup(const std::vector<std::string>& columns, const std::vector<BmemoRow>& rows)
{
    std::string path = qk::files::join(qk::Sandbox::tmp(), "older.db");
    qk::files::remove(path);
    std::string create = "CREATE TABLE bmemo (";
    for (const auto& name : columns) {
        auto column
            = std::ranges::find_if(UserDatabaseTables::kMemoColumns, [&](const auto& c) { return c.name == name; });
        create += (name == columns.front() ? "[" : ",[") + name + "] " + std::string(column->type)
            + (name == "createtime" ? " PRIMARY KEY" : "");
    }
    qk::testing::runSql(path, create + "); " + UserDatabaseTables::createStatement(UserDatabaseTables::kFile));
    for (const auto& row : rows) {
        auto values = row.parameters();
        QKGlobal::SqlParameters kept;
        std::string marks;
        for (const auto& name : columns) {
            auto at = std::ranges::find(C::names, name) - C::names.begin();
            kept.push_back(values[std::size_t(at)]);
            marks += (marks.empty() ? "?" : ",?") + std::to_string(kept.size());
        }
        fixture::execute(path, "insert into bmemo(" + joined(columns) + ") values(" + marks + ")", kept);
    }
    return path;
}

std::vector<BmemoRow> restoredMemos(const std::string& database)
{
    std::vector<BmemoRow> found;
    for (const auto& columns : fixture::query(database, "select " + C::list() + " from bmemo order by createtime"))
        found.push_back(BmemoRow::fromColumns(columns).value_or(BmemoRow {}));
    return found;
}

class RestoredMemoRowsTest : public qk::SandboxTest {
protected:
    std::string rebuilt = qk::files::join(qk::Sandbox::tmp(), "rebuilt.db");
};

// An older table lacks columns every memo query asks for: restored, its rows read exactly as the
// same memos saved by this program's editor, so the notes list, the grid and the search (which
// all ask country=0 and a cycle) find them. The columns a new memo's save does not give keep the
// rules of the upgrades (modifytime = createtime, lastTimeSet 0).
TEST_F(RestoredMemoRowsTest, ColumnsAnOlderTableLacksTakeWhatANewMemoGets)
{
    struct Case {
        const char* name;
        std::vector<std::string> columns;
    } cases[] = {
        { "without country", columnsBut({ "country" }) },
        { "without country and the upgrades' columns", columnsBut({ "country", "modifytime", "lastTimeSet" }) },
        { "nine columns",
            { "createtime", "time", "memo_type", "title", "content", "icon", "file", "pictures", "records" } },
    };
    std::vector<BmemoRow> memos { editorMemo(1400000000, 2014, 5, 13, "旧的"),
        editorMemo(1700000000, 2023, 11, 14, "提醒", ReminderOffset::Minutes30),
        editorMemo(1710000000, 2024, 2, 29, "闰日") };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool reminders = std::ranges::find(c.columns, "remind_type") != c.columns.end();
        auto built = UserDatabaseSchema::rebuild(olderBackup(c.columns, memos), rebuilt);
        ASSERT_TRUE(built) << built.error();
        EXPECT_EQ(built->mended, 0);
        EXPECT_EQ(built->leftOut, 0);
        auto restored = restoredMemos(rebuilt);
        ASSERT_EQ(restored.size(), memos.size());
        for (std::size_t i = 0; i < memos.size(); ++i) {
            BmemoRow expected = memos[i];
            // A table without the reminder's columns kept no reminder.
            if (!reminders)
                expected = editorMemo(expected.createSecond, expected.start.year, expected.start.month,
                    expected.start.day, expected.title.str());
            if (std::ranges::find(c.columns, "modifytime") == c.columns.end())
                expected.modifySecond = expected.createSecond * 1000;
            EXPECT_EQ(restored[i], expected) << expected.title.str();
        }
        EXPECT_EQ(fixture::query(rebuilt, "select count(*) from bmemo where country=0 and cycle=0 and memo_type<2"),
            (Rows { { "3" } }));
    }
}

// Dates that are no dates: the one the memo's time gives instead, or the time the date gives; a
// memo with neither is left out. A date and a time on different days: the time moves to the date.
// The rebuild counts each.
TEST_F(RestoredMemoRowsTest, DatesThatAreNoDatesAreMendedFromTheTimeOrLeftOut)
{
    auto once = editorMemo(1779000000, 2026, 5, 17, "带伞");
    std::vector<std::string> shown { "2026", "4", "17", std::to_string(once.startSecond * 1000),
        std::to_string(once.lunarStart.month), std::to_string(once.lunarStart.day) };
    auto atMidnight = shown;
    atMidnight[3] = std::to_string(std::int64_t(qk::dateFrom(2026, 5, 17).timeIntervalSince1970()) * 1000);
    struct Case {
        const char* name;
        std::string set; // on the backup's row
        Rows restored; // syear, smonth, sdate, time, nmonth, ndate; empty when left out
        int mended, leftOut;
        int moved = 0;
    } cases[] = {
        { "a thirteenth month", "smonth=12", { shown }, 1, 0 },
        { "the 31st of February", "smonth=1, sdate=31", { shown }, 1, 0 },
        { "a lunar month 14", "nmonth=14", { shown }, 1, 0 },
        { "a reminder on day 0", "rsdate=0", { shown }, 1, 0 },
        { "no time", "time=-99999999999999999", { atMidnight }, 1, 0 },
        { "no date yet", "syear=NULL, smonth=NULL, sdate=NULL", { shown }, 0, 0 },
        { "neither", "time=NULL, smonth=12", {}, 0, 1 },
        { "a time past any calendar", "time=9000000000000000000, syear=NULL", {}, 0, 1 },
        // The extremes of the columns: nothing may overflow on the way (a month counts from 0).
        { "the largest month", "smonth=9223372036854775807", { shown }, 1, 0 },
        { "the smallest month", "smonth=-9223372036854775808", { shown }, 1, 0 },
        { "a reminder in the largest month", "rsmonth=9223372036854775807", { shown }, 1, 0 },
        // Only years the calendar shows are set: a time of year 1 or 9999 made the dates 1-01-01
        // and 10000-01-01 (Beijing time), which no page shows.
        { "a year the calendar does not show", "syear=1", { shown }, 1, 0 },
        { "no date and a time in year 1", "time=-62135596800000, syear=NULL", {}, 0, 1 },
        { "no date and a time at the end of 9999", "time=253402300799000, syear=NULL", {}, 0, 1 },
        // Each valid, on different days: the date stands, the time follows it at its time of day.
        { "a time on the day before", "time=" + std::to_string((once.startSecond - 86400) * 1000), { shown }, 0, 0, 1 },
        { "a time a month later", "time=" + std::to_string((once.startSecond + 31 * 86400) * 1000), { shown }, 0, 0,
            1 },
        // No whole second: the start is the creation, on the memo's day.
        { "a time of 0, created on its day", "time=0", { { "2026", "4", "17", "0", shown[4], shown[5] } }, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string backup = olderBackup(columnsBut({}), { once });
        qk::testing::runSql(backup, std::string("update bmemo set ") + c.set);
        auto built = UserDatabaseSchema::rebuild(backup, rebuilt);
        ASSERT_TRUE(built) << built.error();
        EXPECT_EQ(built->mended, c.mended);
        EXPECT_EQ(built->leftOut, c.leftOut);
        EXPECT_EQ(built->moved, c.moved);
        EXPECT_EQ(fixture::query(rebuilt, "select syear, smonth, sdate, time, nmonth, ndate from bmemo"), c.restored);
    }
}

// Columns an older version added later hold NULL (or a blank) in the rows it had before, and a
// type may be one the memo table never holds: each row is restored as a new memo of its kind
// would be, and shows where the notes, the grid and the search look. They used to stay as they
// were, and those memos showed nowhere.
TEST_F(RestoredMemoRowsTest, TypesRegionsAndRulesLeftEmptyOrUnknownAreSetAsANewMemosAndCounted)
{
    std::vector<BmemoRow> memos { editorMemo(1779000000, 2026, 5, 17, "带伞"),
        editorMemo(1779000100, 2026, 5, 18, "提醒", ReminderOffset::AtStart) };
    // Of each row: memo_type, country, cycle, remind_type, the second row reminding at its start.
    auto ofType = [](const char* type) { return Rows { { type, "0", "0", "0" }, { type, "0", "0", "1" } }; };
    struct Case {
        const char* name;
        const char* set; // on both rows
        Rows restored;
        int filled, retyped;
        int unregioned = 0;
    } cases[] = {
        { "a region column added later", "country=NULL", ofType("0"), 2, 0 },
        { "a blank region", "country=''", ofType("0"), 2, 0 },
        { "a type and a region added later", "memo_type=NULL, country=NULL", ofType("0"), 2, 0 },
        { "a blank type and region", "memo_type=' ', country=''", ofType("0"), 2, 0 },
        { "an important memo without a region", "memo_type=1, country=NULL", ofType("1"), 2, 0 },
        { "a birthday's type and no region", "memo_type=2, country=NULL", ofType("2"), 2, 0 },
        { "no repeat rule", "cycle=NULL", ofType("0"), 2, 0 },
        { "no reminder flag, by its clock time", "remind_type=NULL", ofType("0"), 2, 0 },
        { "an imported birthday's type", "memo_type=7", ofType("0"), 0, 2 },
        { "an imported event's type", "memo_type=6", ofType("0"), 0, 2 },
        { "a type no version wrote", "memo_type=-3", ofType("0"), 0, 2 },
        // Regions belong to the festival rows (country 7 is one of them): every page passed the
        // memos by, and the alert said nothing of them.
        { "a festival's region", "country=7", ofType("0"), 0, 0, 2 },
        { "a birthday in a region", "memo_type=2, country=7", ofType("2"), 0, 0, 2 },
        { "a region no festival has", "country=-9223372036854775808", ofType("0"), 0, 0, 2 },
        { "an imported birthday's type and a region", "memo_type=7, country=7", ofType("0"), 0, 2, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string backup = olderBackup(columnsBut({}), memos);
        qk::testing::runSql(backup, std::string("update bmemo set ") + c.set);
        auto built = UserDatabaseSchema::rebuild(backup, rebuilt);
        ASSERT_TRUE(built) << built.error();
        EXPECT_EQ(*built,
            (UserDatabaseSchema::Rebuilt { .filled = c.filled, .retyped = c.retyped, .unregioned = c.unregioned }));
        EXPECT_EQ(
            fixture::query(rebuilt, "select memo_type, country, cycle, remind_type from bmemo order by createtime"),
            c.restored);
        // Where every page of the memo book looks.
        EXPECT_EQ(fixture::query(rebuilt, "select count(*) from bmemo where country=0 and cycle=0 and memo_type<5"),
            (Rows { { "2" } }));
    }
}

// A date and a time on different days: the time moves to the date at the clock time of the
// memo's reminder, the reminder's columns staying as they were.
TEST_F(RestoredMemoRowsTest, AReminderKeepsItsDayAndClockWhenItsTimeFallsElsewhere)
{
    auto memo = editorMemo(1779000000, 2026, 5, 17, "提醒", ReminderOffset::Minutes30);
    std::string backup = olderBackup(columnsBut({}), { memo });
    qk::testing::runSql(backup,
        "update bmemo set time="
            + std::to_string(std::int64_t(qk::dateFrom(2026, 5, 16, 23, 5).timeIntervalSince1970()) * 1000));
    const char* reminder = "select rsyear, rsmonth, rsdate, rhour, rminute, hour, minute from bmemo";
    auto before = fixture::query(backup, reminder);
    auto built = UserDatabaseSchema::rebuild(backup, rebuilt);
    ASSERT_TRUE(built) << built.error();
    EXPECT_EQ(*built, (UserDatabaseSchema::Rebuilt { .moved = 1 }));
    EXPECT_EQ(
        fixture::query(rebuilt, "select time from bmemo"), (Rows { { std::to_string(memo.startSecond * 1000) } }));
    EXPECT_EQ(fixture::query(rebuilt, reminder), before);
}

// What the row copy hands over: missing country, cycle and date columns of a user's memo are
// filled; a festival row takes what it lacks from the program's own row, and a memo in seconds
// (an old version's, fixed to milliseconds after the restore) gets its time in seconds.
TEST(RestoredMemoRows, TheRowCopyFillsAMemoAndAFestivalRowEachAsTheProgramWould)
{
    RestoredMemoRows::Missing nine;
    for (int column = C::phone_num; column < C::Count; ++column)
        nine.set(std::size_t(column));
    RestoredMemoRows::Numbers shippedRow {};
    shippedRow[C::createtime] = 695;
    shippedRow[C::memo_type] = 5;
    shippedRow[C::smonth] = 2;
    shippedRow[C::sdate] = 7;
    shippedRow[C::cycle] = 4;
    shippedRow[C::country] = 1;
    auto shipped = [&](std::int64_t createtime) { return createtime == 695 ? &shippedRow : nullptr; };

    RestoredMemoRows::Numbers festival {};
    festival[C::createtime] = 695;
    festival[C::time] = 510508800000;
    festival[C::memo_type] = 5;
    EXPECT_EQ(RestoredMemoRows::mend(festival, nine, shipped), RestoredMemoRows::Outcome {});
    EXPECT_EQ(festival[C::country], 1);
    EXPECT_EQ(festival[C::smonth], 2);
    EXPECT_EQ(festival[C::time], 510508800000); // its own, not the shipped row's
    RestoredMemoRows::Numbers unknown = festival;
    unknown[C::createtime] = 696;
    unknown[C::country] = std::nullopt;
    RestoredMemoRows::mend(unknown, nine, shipped);
    EXPECT_EQ(unknown[C::country], std::nullopt); // no guess: it stays out of the user's memos
    // The program's row whose type and region an older version left empty is that row again, and
    // no memo of the user's to count.
    RestoredMemoRows::Numbers emptied = festival;
    emptied[C::memo_type] = std::nullopt;
    emptied[C::country] = std::nullopt;
    EXPECT_EQ(RestoredMemoRows::mend(emptied, {}, shipped), RestoredMemoRows::Outcome {});
    EXPECT_EQ(emptied[C::memo_type], 5);
    EXPECT_EQ(emptied[C::country], 1);

    RestoredMemoRows::Numbers seconds {};
    seconds[C::createtime] = 1400000000;
    seconds[C::time] = std::nullopt;
    seconds[C::memo_type] = 0;
    seconds[C::syear] = 2014;
    seconds[C::smonth] = 4;
    seconds[C::sdate] = 13;
    RestoredMemoRows::Missing noTime = nine;
    for (int column : { C::syear, C::smonth, C::sdate })
        noTime.reset(std::size_t(column));
    EXPECT_EQ(RestoredMemoRows::mend(seconds, noTime), RestoredMemoRows::Outcome {}); // NULL, not wrong
    EXPECT_EQ(seconds[C::time], std::int64_t(qk::dateFrom(2014, 5, 13).timeIntervalSince1970()));
    EXPECT_EQ(seconds[C::country], 0);
    EXPECT_EQ(seconds[C::cycle], 0);
    EXPECT_EQ(seconds[C::remind_type], 0);
    EXPECT_EQ(seconds[C::hour], -1);
    EXPECT_EQ(seconds[C::rsdate], 13);
    EXPECT_EQ(seconds[C::day_of_week], 3); // a Tuesday
}

} // namespace
