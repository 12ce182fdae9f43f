#include "userdata/RestoredMemoRows.h"
#include "userdata/UserDatabaseSchema.h"

#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Sandbox.h"
#include "testing/RunSql.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"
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
        EXPECT_EQ(*built, UserDatabaseSchema::Rebuilt {});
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
// memo with neither is kept on the day it was made (its title and text are the user's words), or on
// the restore's day. A date and a time on different days: the time moves to the date. The rebuild
// counts each.
TEST_F(RestoredMemoRowsTest, DatesThatAreNoDatesAreMendedFromTheTimeOrPlacedOnTheDayOfTheMemo)
{
    qk::testing::VirtualClockGuard clock(qk::dateFrom(2026, 5, 23, 10, 0).timePoint());
    auto once = editorMemo(1779000000, 2026, 5, 17, "带伞");
    std::vector<std::string> shown { "2026", "4", "17", std::to_string(once.startSecond * 1000),
        std::to_string(once.lunarStart.month), std::to_string(once.lunarStart.day) };
    auto at = [&](int hour, int minute) {
        auto row = shown;
        row[3] = std::to_string(std::int64_t(qk::dateFrom(2026, 5, 17, hour, minute).timeIntervalSince1970()) * 1000);
        return row;
    };
    // Its creation, 14:40 on its day, which the readers took for a time of no whole second.
    auto created = at(14, 40);
    auto restoreDay = [] {
        auto lunar = QKGlobal::GetNLDate(2026, 5, 23);
        return std::vector<std::string> { "2026", "4", "23",
            std::to_string(std::int64_t(qk::dateFrom(2026, 5, 23).timeIntervalSince1970()) * 1000),
            std::to_string(lunar->month), std::to_string(lunar->day) };
    }();
    struct Case {
        const char* name;
        std::string set; // on the backup's row
        Rows restored; // syear, smonth, sdate, time, nmonth, ndate
        int mended;
        int placed = 0;
        int moved = 0;
    } cases[] = {
        { "a thirteenth month", "smonth=12", { shown }, 1 },
        { "the 31st of February", "smonth=1, sdate=31", { shown }, 1 },
        { "a lunar month 14", "nmonth=14", { shown }, 1 },
        { "a reminder on day 0", "rsdate=0", { shown }, 1 },
        { "no time", "time=-99999999999999999", { at(0, 0) }, 1 },
        { "no date yet", "syear=NULL, smonth=NULL, sdate=NULL", { shown }, 0 },
        // Neither: they used to be left out of the restore, the user's words with them.
        { "neither", "time=NULL, smonth=12", { created }, 0, 1 },
        { "a time past any calendar", "time=9000000000000000000, syear=NULL", { created }, 0, 1 },
        { "neither, nor a creation", "time=NULL, smonth=12, createtime=5", { restoreDay }, 0, 1 },
        { "neither, made before the calendar's years", "time=NULL, smonth=12, createtime=-2240611200000",
            { restoreDay }, 0, 1 },
        // The extremes of the columns: nothing may overflow on the way (a month counts from 0).
        { "the largest month", "smonth=9223372036854775807", { shown }, 1 },
        { "the smallest month", "smonth=-9223372036854775808", { shown }, 1 },
        { "a reminder in the largest month", "rsmonth=9223372036854775807", { shown }, 1 },
        // Only years the calendar shows are set: a time of year 1 or 9999 made the dates 1-01-01
        // and 10000-01-01 (Beijing time), which no page shows.
        { "a year the calendar does not show", "syear=1", { shown }, 1 },
        { "no date and a time in year 1", "time=-62135596800000, syear=NULL", { created }, 0, 1 },
        { "no date and a time at the end of 9999", "time=253402300799000, syear=NULL", { created }, 0, 1 },
        // Each valid, on different days: the date stands, the time follows it at its time of day.
        { "a time on the day before", "time=" + std::to_string((once.startSecond - 86400) * 1000), { shown }, 0, 0, 1 },
        { "a time a month later", "time=" + std::to_string((once.startSecond + 31 * 86400) * 1000), { shown }, 0, 0,
            1 },
        // No whole second: the readers took the creation for the start; `time` used to stay 0.
        { "a time of 0, created on its day", "time=0", { created }, 1 },
        { "a time of 0 and no date", "time=0, syear=NULL", { created }, 1 },
        { "a fraction of a second", "time=" + std::to_string(once.startSecond * 1000 + 123), { shown }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string backup = olderBackup(columnsBut({}), { once });
        qk::testing::runSql(backup, std::string("update bmemo set ") + c.set);
        auto built = UserDatabaseSchema::rebuild(backup, rebuilt);
        ASSERT_TRUE(built) << built.error();
        EXPECT_EQ(*built, (UserDatabaseSchema::Rebuilt { .mended = c.mended, .placed = c.placed, .moved = c.moved }));
        EXPECT_EQ(fixture::query(rebuilt, "select syear, smonth, sdate, time, nmonth, ndate from bmemo"), c.restored);
        // The user's words come back whatever the numbers beside them.
        EXPECT_EQ(fixture::query(rebuilt, "select title, content from bmemo"), (Rows { { "带伞", "内容 带伞" } }));
    }
}

// Numbers no page reads as they stand: a repeat rule, a reminder kind, an interval, a clock time,
// a weekday or an end the book does not know. Each takes one it knows, and the rebuild counts the
// memo once. A memo with -1 in every column used to keep its rule, reminder kind, interval and
// clock time at -1 (it showed with the repeat icon, at a time of day from nowhere).
TEST_F(RestoredMemoRowsTest, NumbersOutsideTheirRulesTakeOnesTheBookKnowsAndAreCounted)
{
    qk::testing::VirtualClockGuard clock(qk::dateFrom(2026, 5, 23, 10, 0).timePoint());
    auto once = editorMemo(1779000000, 2026, 5, 17, "带伞");
    auto reminding = editorMemo(1779000000, 2026, 5, 17, "提醒", ReminderOffset::Minutes30);
    // cycle, interval, remind_type, hour, minute, rhour, rminute, day_of_week, lastTimeSet
    const Rows onceAsSaved { { "0", "0", "0", "-1", "-1", "-1", "-1", "1", "0" } };
    const Rows remindingAsSaved { { "0", "0", "1", "9", "30", "9", "0", "1", "0" } };
    auto with = [](Rows rows, int column, const char* value) {
        rows[0][std::size_t(column)] = value;
        return rows;
    };
    std::string minusOne = "createtime=-1";
    for (auto name : C::names) {
        auto column
            = std::ranges::find_if(UserDatabaseTables::kMemoColumns, [&](const auto& c) { return c.name == name; });
        if (column->kind != UserDatabaseTables::Kind::Text && name != "createtime")
            minusOne += ", [" + std::string(name) + "]=-1";
    }
    struct Case {
        const char* name;
        const BmemoRow& memo;
        std::string set;
        Rows restored;
        UserDatabaseSchema::Rebuilt counted = { .outOfRange = 1 };
    } cases[] = {
        { "an unknown repeat rule", once, "cycle=12", onceAsSaved },
        { "the festivals' nth weekday", once, "cycle=7", onceAsSaved },
        { "a negative rule", once, "cycle=-1", onceAsSaved },
        { "every N days without an N", once, "cycle=8, interval=NULL", with(with(onceAsSaved, 0, "8"), 1, "1"),
            { .filled = 1 } },
        { "every N days, N 0", once, "cycle=8, interval=0", with(with(onceAsSaved, 0, "8"), 1, "1") },
        { "every N weeks, N below 0", once, "cycle=9, interval=-3", with(with(onceAsSaved, 0, "9"), 1, "1") },
        { "an interval below 0 once", once, "interval=-1", onceAsSaved },
        { "a reminder kind 2 with its clock time", reminding, "remind_type=2", remindingAsSaved },
        { "a reminder kind -1 without a clock time", once, "remind_type=-1", onceAsSaved },
        { "hour 24 of a reminder", reminding, "hour=24", remindingAsSaved },
        { "minute 60 of a reminder", reminding, "minute=60", remindingAsSaved },
        { "a reminder's own hour -1", reminding, "rhour=-1", remindingAsSaved },
        { "a reminder's own minute 75", reminding, "rminute=75", with(remindingAsSaved, 6, "30") },
        { "hour 99 of no reminder", once, "hour=99, rminute=-7", onceAsSaved },
        { "a weekday that is not the date's", once, "day_of_week=5", onceAsSaved },
        { "an end before 1970", once, "lastTimeSet=-5", onceAsSaved },
        { "-1 in every number", once, minusOne, { { "0", "0", "0", "-1", "-1", "-1", "-1", "7", "0" } },
            { .mended = 1, .placed = 1, .retyped = 1, .unregioned = 1, .outOfRange = 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string backup = olderBackup(columnsBut({}), { c.memo });
        qk::testing::runSql(backup, "update bmemo set " + c.set);
        auto built = UserDatabaseSchema::rebuild(backup, rebuilt);
        ASSERT_TRUE(built) << built.error();
        EXPECT_EQ(*built, c.counted);
        EXPECT_EQ(fixture::query(rebuilt,
                      "select cycle, interval, remind_type, hour, minute, rhour, rminute, day_of_week, lastTimeSet "
                      "from bmemo"),
            c.restored);
    }
    // The memo of -1s, on the restore's day (its creation is no time) at the day's beginning, in
    // the notes, the grid and the search.
    std::string backup = olderBackup(columnsBut({}), { once });
    qk::testing::runSql(backup, "update bmemo set " + minusOne);
    ASSERT_TRUE(UserDatabaseSchema::rebuild(backup, rebuilt));
    EXPECT_EQ(fixture::query(rebuilt, "select syear, smonth, sdate, time, memo_type, country from bmemo"),
        (Rows { { "2026", "4", "23",
            std::to_string(std::int64_t(qk::dateFrom(2026, 5, 23).timeIntervalSince1970()) * 1000), "0", "0" } }));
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
        // The clock columns came later than the memos: empty, as the other ones added later.
        { "no clock times", "hour=NULL, minute=NULL, rhour=NULL, rminute=NULL", ofType("0"), 2, 0 },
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

// A title or text that is no UTF-8 is taken as a paste is: a byte that starts no sequence as
// U+FFFD, NULs out; each memo so mended is counted once. It used to come in byte for byte, and
// the title showed as one replacement box.
TEST_F(RestoredMemoRowsTest, WordsThatAreNoTextAreTakenAsAPasteIsAndCounted)
{
    struct Case {
        const char* name;
        const char* title; // as hex bytes
        const char* content;
        std::string titleAfter;
        std::string contentAfter;
    } cases[] = {
        { "text already", "e697a7e79a84", "6f6b", "旧的", "ok" },
        { "Latin-1 title", "636166e9", "6f6b", "caf\uFFFD", "ok" },
        { "a lone continuation byte in the text", "6f6b", "61bf62", "ok", "a\uFFFDb" },
        { "NULs", "610062", "00", "ab", "" },
        { "both", "ff", "c0", "\uFFFD", "\uFFFD" },
    };
    std::vector<BmemoRow> memos;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        memos.push_back(editorMemo(1779000000 + std::int64_t(i), 2026, 5, 17, "x"));
    std::string backup = olderBackup(columnsBut({}), memos);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        qk::testing::runSql(backup,
            std::string("update bmemo set title=cast(x'") + cases[i].title + "' as text), content=cast(x'"
                + cases[i].content + "' as text) where createtime=" + std::to_string(memos[i].createSecond * 1000));
    auto built = UserDatabaseSchema::rebuild(backup, rebuilt);
    ASSERT_TRUE(built) << built.error();
    EXPECT_EQ(*built, (UserDatabaseSchema::Rebuilt { .garbled = 4 }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(fixture::query(rebuilt,
                      "select title, content, typeof(title) from bmemo where createtime="
                          + std::to_string(memos[i].createSecond * 1000)),
            (Rows { { cases[i].titleAfter, cases[i].contentAfter, "text" } }));
    }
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
