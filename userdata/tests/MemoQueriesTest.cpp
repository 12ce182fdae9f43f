#include "userdata/BmemoStore.h"
#include "userdata/HistoryDataBase.h"
#include "userdata/MemoMonthMarks.h"
#include "userdata/MemoRules.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/UserMemoIndex.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "testing/CompiledStatements.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>

namespace {

namespace C = BmemoColumn;

// A kept memo as the index holds it, comparable.
using KeptMemo = std::pair<UserMemoIndex::Stored, BmemoRow>;

// Rows of the file as the index keeps them.
std::vector<KeptMemo> keptOf(const QKGlobal::Rows& rows)
{
    std::vector<KeptMemo> kept;
    for (const auto& row : rows) {
        if (auto decoded = BmemoRow::fromColumns(row))
            kept.push_back({ UserMemoIndex::Stored(row), std::move(*decoded) });
    }
    return kept;
}

struct Time {
    int y, m, d, h = 9, min = 0;
    qk::Date date() const { return qk::dateFrom(y, m, d, h, min); }
};

struct Memo {
    const char* title;
    Time start;
    ReminderOffset reminder;
    MemoCycle cycle;
    int interval = 0;
    std::optional<Time> end {};
    MemoType type = MemoType::Memo;
};

// Read in the test's own time zone, once the sandbox has set it.
constexpr Time at(int y, int m, int d, int h = 9, int min = 0)
{
    return { y, m, d, h, min };
}

// One memo per rule and per kind of lead, started in or before 2026.
const Memo kMemos[] = {
    { "once", at(2026, 3, 10), ReminderOffset::AtStart, MemoCycle::Once },
    { "once silent", at(2026, 7, 4, 14), ReminderOffset::None, MemoCycle::Once },
    { "three days", at(2026, 6, 1), ReminderOffset::None, MemoCycle::Once, 0, at(2026, 6, 3, 18) },
    { "daily day ahead", at(2026, 2, 10, 8), ReminderOffset::Day1, MemoCycle::Daily },
    { "daily ten ahead", at(2026, 11, 20, 7, 30), ReminderOffset::Minutes10, MemoCycle::Daily },
    { "daily from midnight", at(2026, 8, 11, 0), ReminderOffset::AtStart, MemoCycle::Daily },
    { "weekly", at(2026, 1, 7, 19), ReminderOffset::Hour1, MemoCycle::Weekly },
    { "weekly at start", at(2026, 10, 6, 8), ReminderOffset::AtStart, MemoCycle::Weekly },
    { "monthly 31st", at(2026, 1, 31, 10), ReminderOffset::AtStart, MemoCycle::Monthly },
    { "monthly silent", at(2026, 4, 15, 10), ReminderOffset::None, MemoCycle::Monthly, 0, at(2026, 9, 15, 11) },
    { "yearly", at(2025, 12, 25, 20), ReminderOffset::Days2, MemoCycle::Yearly },
    { "lunar monthly", at(2026, 2, 17, 9), ReminderOffset::Minutes10, MemoCycle::LunarMonthly },
    { "lunar yearly leap", at(2025, 8, 1, 9), ReminderOffset::AtStart, MemoCycle::LunarYearly },
    { "lunar yearly", at(2026, 1, 3, 9), ReminderOffset::Days3, MemoCycle::LunarYearly },
    { "every 3 days", at(2026, 1, 1, 6), ReminderOffset::AtStart, MemoCycle::EveryNDays, 3 },
    { "every 3 days silent", at(2026, 5, 1, 6), ReminderOffset::None, MemoCycle::EveryNDays, 3 },
    { "every 2 weeks", at(2026, 3, 2, 12), ReminderOffset::Minutes30, MemoCycle::EveryNWeeks, 2 },
    { "every 5 days led", at(2026, 9, 9, 12), ReminderOffset::Hour1, MemoCycle::EveryNDays, 5 },
    { "important", at(2026, 5, 20, 12), ReminderOffset::AtStart, MemoCycle::Once, 0, {}, MemoType::ImportantMemo },
};

class MemoQueriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sandbox = std::make_unique<qk::SandboxGuard>(qk::SandboxGuard::Options { qk::builtBundle() });
        QKGlobal::ResetGlobalDictionaries();
        std::filesystem::create_directories(qk::Sandbox::documents());
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
        std::int64_t created = 1420070400;
        for (const Memo& memo : kMemos) {
            MemoInput input;
            input.createSecond = created++;
            input.start = memo.start.date();
            input.end = memo.end.value_or(memo.start).date();
            input.reminder = memo.reminder;
            input.cycle = memo.cycle;
            input.interval = memo.interval;
            input.memoType = memo.type;
            input.title = memo.title;
            input.savedAt = input.start;
            ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved()) << memo.title;
        }
        // A festival row of a region is no memo.
        fixture::execute(QKGlobal::UserDatabasePath(),
            "insert into bmemo(createtime,time,memo_type,title,syear,smonth,sdate,cycle,country,lastTimeSet) "
            "values(3,0,5,'festival',2026,4,1,1,1,0)");
    }
    static void TearDownTestSuite()
    {
        QKGlobal::ResetGlobalDictionaries();
        s_sandbox.reset();
    }

    static std::vector<std::string> titles(const QKGlobal::Rows& rows)
    {
        std::vector<std::string> names;
        for (const auto& row : rows)
            names.push_back(row[C::title]);
        std::sort(names.begin(), names.end());
        return names;
    }

    static inline std::unique_ptr<qk::SandboxGuard> s_sandbox;
};

// The kept memos hold what the pages ask of a row's texts beside its decoded row: a NULL time or
// kind stays told apart from a zero, the creation time keeps its text and its milliseconds, a
// number with trailing letters reads by its leading digits, and a row cut short reads as empty
// past its end.
TEST(UserMemoIndexStored, KeepsWhatTheTextsTellBeyondTheRow)
{
    QKGlobal::Row full(C::Count, "0");
    full[C::createtime] = "1779000000123";
    full[C::time] = "1779003600999";
    full[C::memo_type] = "1";
    full[C::syear] = "2026";
    full[C::smonth] = "4";
    QKGlobal::Row nulls = full;
    nulls[C::time] = "";
    nulls[C::memo_type] = "";
    nulls[C::createtime] = "";
    QKGlobal::Row odd = full;
    odd[C::createtime] = " 17x";
    odd[C::time] = "-5";
    odd[C::memo_type] = "7th";
    odd[C::smonth] = "11";
    struct Case {
        const char* name;
        QKGlobal::Row texts;
        UserMemoIndex::Stored stored;
    };
    auto stored = [](std::string createtime, long long order, long long time, long long memoType, int startMonth,
                      bool hasTime, bool hasMemoType) {
        UserMemoIndex::Stored s;
        s.createtime = std::move(createtime);
        s.order = order;
        s.time = time;
        s.memoType = memoType;
        s.startMonth = startMonth;
        s.hasTime = hasTime;
        s.hasMemoType = hasMemoType;
        return s;
    };
    const Case cases[] = {
        { "a memo", full, stored("1779000000123", 1779000000123, 1779003600999, 1, 2026 * 12 + 4, true, true) },
        { "NULL time, kind and creation", nulls, stored("", 0, 0, 0, 2026 * 12 + 4, false, false) },
        { "texts read by their leading digits", odd, stored(" 17x", 17, -5, 7, 2026 * 12 + 11, true, true) },
        { "a row cut short", QKGlobal::Row(full.begin(), full.begin() + C::memo_type),
            stored("1779000000123", 1779000000123, 1779003600999, 0, 0, true, false) },
        { "no texts", {}, stored("", 0, 0, 0, 0, false, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserMemoIndex::Stored read(c.texts);
        EXPECT_EQ(read.createtime, c.stored.createtime);
        EXPECT_EQ(read.order, c.stored.order);
        EXPECT_EQ(read.time, c.stored.time);
        EXPECT_EQ(read.memoType, c.stored.memoType);
        EXPECT_EQ(read.startMonth, c.stored.startMonth);
        EXPECT_EQ(read.hasTime, c.stored.hasTime);
        EXPECT_EQ(read.hasMemoType, c.stored.hasMemoType);
    }
}

// The day page's query (with its end test) and the grid's month query with its per-day filter are
// two ways to the same answer.
TEST_F(MemoQueriesTest, DayQueryAndMonthFilterAgreeOnEveryDayOf2026)
{
    int daysWithMemos = 0;
    for (int month = 1; month <= 12; ++month) {
        int count = QKGlobal::getDayCountOfaMonth(month, 2026);
        auto monthRows = QKGlobal::SelectVireCalendarBySql(QKGlobal::getYiJiRurEdurSql(2026, month, 1, count), 37);
        for (int day = 1; day <= count; ++day) {
            QKGlobal::Rows dayRows;
            for (auto& row : QKGlobal::getYiJiRurEdur(2026, month, day)) {
                if (QKGlobal::getDateBool(row, 2026, month, day))
                    dayRows.push_back(row);
            }
            auto filtered = QKGlobal::getYiJiRurEdur(2026, month, day, monthRows);
            ASSERT_EQ(titles(dayRows), titles(filtered)) << "2026-" << month << "-" << day;
            daysWithMemos += !filtered.empty();
        }
    }
    EXPECT_GT(daysWithMemos, 300);
}

// The memos kept in memory for the grid's month pass are the month query's rows, in its order.
TEST_F(MemoQueriesTest, KeptMemosOfAMonthMatchTheMonthQueryInItsOrder)
{
    for (int year : { 2025, 2026, 2027 }) {
        for (int month = 1; month <= 12; ++month) {
            int count = QKGlobal::getDayCountOfaMonth(month, year);
            auto monthRows = QKGlobal::SelectVireCalendarBySql(QKGlobal::getYiJiRurEdurSql(year, month, 1, count), 37);
            auto kept = UserMemoIndex::ofMonth(year, month);
            for (int day = 1; day <= count; ++day) {
                auto tested = MemoRules::Day::of({ year, month, day });
                std::vector<KeptMemo> fromMemory;
                for (const auto* memo : kept.memos) {
                    if (MemoRules::occursOn(memo->row, tested))
                        fromMemory.push_back({ memo->stored, memo->row });
                }
                ASSERT_EQ(fromMemory, keptOf(QKGlobal::getYiJiRurEdur(year, month, day, monthRows)))
                    << year << "-" << month << "-" << day;
            }
        }
    }
}

// The grid marks the first memo of each day in the month's order, the same whether the month is
// read by itself (nothing kept yet, as at launch) or from the kept memos; months with a memo on
// every day and months with empty days alike.
TEST_F(MemoQueriesTest, FirstMemoOfEachDayReadAloneMatchesTheKeptMonth)
{
    auto titlesOf = [](const UserMemoIndex::FirstOfDays& first) {
        std::vector<std::string> found;
        for (const auto* memo : first.days)
            found.push_back(memo ? memo->title.str() : "");
        return found;
    };
    int marked = 0, empty = 0;
    for (int year : { 2025, 2026, 2027 }) {
        for (int month = 1; month <= 12; ++month) {
            UserMemoIndex::forget();
            auto alone = titlesOf(UserMemoIndex::firstOfEachDay(year, month));
            UserMemoIndex::prepare();
            auto kept = titlesOf(UserMemoIndex::firstOfEachDay(year, month));
            std::vector<std::string> expected;
            auto rows = UserMemoIndex::ofMonth(year, month);
            for (int day = 1; day <= QKGlobal::getDayCountOfaMonth(month, year); ++day) {
                auto tested = MemoRules::Day::of({ year, month, day });
                auto first = std::ranges::find_if(
                    rows.memos, [&](const auto* memo) { return MemoRules::occursOn(memo->row, tested); });
                expected.push_back(first == rows.memos.end() ? "" : (*first)->row.title.str());
            }
            ASSERT_EQ(alone, expected) << year << "-" << month;
            ASSERT_EQ(kept, expected) << year << "-" << month;
            marked += int(std::ranges::count_if(expected, [](const auto& title) { return !title.empty(); }));
            empty += int(std::ranges::count(expected, std::string()));
        }
    }
    EXPECT_GT(marked, 300);
    EXPECT_GT(empty, 30);
}

// The launch prepares the kept memos with the month its grid shows: the grid's next look at that
// month, the reload after the first save, reads nothing more from the file.
TEST_F(MemoQueriesTest, AMonthPreparedWithTheKeptMemosIsMarkedWithoutAStatement)
{
    UserMemoIndex::forget();
    UserMemoIndex::prepare(2026, 3);
    qk::testing::StatementsRun run;
    auto marks = UserMemoIndex::firstOfEachDay(2026, 3);
    EXPECT_EQ(run.texts(), std::vector<std::string> {});
    ASSERT_EQ(marks.days.size(), 31u);
    ASSERT_NE(marks.days[9], nullptr);
    EXPECT_EQ(marks.days[9]->title, "once");
}

// The day page's memos from memory are the day query's rows whose series has not ended, in its
// order.
TEST_F(MemoQueriesTest, DayFromMemoryIsTheDayQueryWithItsEndTestInItsOrder)
{
    int daysWithMemos = 0;
    for (int month = 1; month <= 12; ++month) {
        int count = QKGlobal::getDayCountOfaMonth(month, 2026);
        for (int day = 1; day <= count; ++day) {
            std::vector<BmemoRow> expected;
            for (auto& row : QKGlobal::getYiJiRurEdur(2026, month, day)) {
                if (QKGlobal::getDateBool(row, 2026, month, day))
                    expected.push_back(*BmemoRow::fromColumns(row));
            }
            ASSERT_EQ(UserMemoIndex::ofDay(2026, month, day), expected) << "2026-" << month << "-" << day;
            daysWithMemos += !expected.empty();
        }
    }
    EXPECT_GT(daysWithMemos, 300);
}

TEST_F(MemoQueriesTest, RulesOccurOnTheirDays)
{
    struct Case {
        const char* title;
        int month, day;
        bool occurs;
    } cases[] = {
        { "once", 3, 10, true },
        { "once", 3, 11, false },
        { "once silent", 7, 4, true },
        { "three days", 6, 1, true },
        { "three days", 6, 3, true },
        { "three days", 6, 4, false }, // the series ended at 18:00 of the 3rd
        { "daily day ahead", 2, 9, false },
        { "daily day ahead", 2, 10, true },
        { "daily from midnight", 8, 10, false },
        { "daily from midnight", 8, 11, true },
        { "weekly", 1, 14, true },
        { "weekly", 1, 15, false },
        { "monthly 31st", 3, 31, true },
        { "monthly 31st", 4, 30, false },
        { "monthly 31st", 6, 30, false },
        { "monthly silent", 9, 15, true },
        { "monthly silent", 10, 15, false },
        { "yearly", 12, 25, true },
        { "lunar yearly leap", 7, 21, true }, // lunar 6/8 of 2026
        { "every 3 days", 1, 1, true },
        { "every 3 days", 1, 4, true },
        { "every 3 days", 1, 7, true },
        { "every 3 days", 1, 5, false },
        { "every 3 days silent", 5, 4, true },
        { "every 3 days silent", 5, 7, true },
        { "every 3 days silent", 5, 8, false },
        { "every 2 weeks", 3, 2, true },
        { "every 2 weeks", 3, 9, false },
        { "every 2 weeks", 3, 16, true },
        { "every 2 weeks", 3, 30, true },
    };
    for (const auto& c : cases) {
        int count = QKGlobal::getDayCountOfaMonth(c.month, 2026);
        auto monthRows = QKGlobal::SelectVireCalendarBySql(QKGlobal::getYiJiRurEdurSql(2026, c.month, 1, count), 37);
        auto found = titles(QKGlobal::getYiJiRurEdur(2026, c.month, c.day, monthRows));
        EXPECT_EQ(std::count(found.begin(), found.end(), c.title), c.occurs ? 1 : 0)
            << c.title << " on " << c.month << "-" << c.day;
    }
}

// The month pass counts lunar days and weekdays on from the 1st: over every month of the lunar
// table and past both its ends (where days have no lunar date), each day is the one converted
// alone, across every lunar month of 29 and of 30 days, leap months and lunar new years.
TEST(MemoRulesDays, AMonthCountedOnIsEachDayConvertedAlone)
{
    for (int year = 1800; year <= 2180; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int dayCount = QKGlobal::getDayCountOfaMonth(month, year);
            auto days = MemoRules::Day::ofMonth(year, month, dayCount);
            ASSERT_EQ(days.size(), std::size_t(dayCount));
            for (int day = 1; day <= dayCount; ++day) {
                auto alone = MemoRules::Day::of({ year, month, day });
                const auto& counted = days[std::size_t(day - 1)];
                ASSERT_TRUE(
                    counted.date == alone.date && counted.lunar == alone.lunar && counted.weekday == alone.weekday)
                    << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST_F(MemoQueriesTest, DueAndAdvanceReminders)
{
    struct Case {
        const char* title;
        int month, day;
        bool due;
        bool advance;
    } cases[] = {
        { "once", 3, 10, true, false },
        { "once silent", 7, 4, false, false },
        // A whole day's lead keeps the hour and minute; the memo is still reminded every day.
        { "daily day ahead", 2, 9, false, true },
        { "daily day ahead", 2, 10, false, true },
        { "daily day ahead", 12, 31, false, true },
        { "daily day ahead", 2, 8, false, false },
        { "daily ten ahead", 11, 20, false, true },
        { "daily ten ahead", 11, 19, false, false },
        { "weekly", 1, 14, false, true },
        { "weekly at start", 9, 29, false, false }, // same weekday, before the start
        { "weekly at start", 10, 6, true, false },
        { "monthly 31st", 5, 31, true, false },
        { "yearly", 12, 23, false, true },
        { "yearly", 12, 25, false, false },
        { "lunar monthly", 3, 19, false, true }, // lunar 2/1
        { "lunar monthly", 2, 17, false, true },
        { "lunar yearly leap", 7, 21, true, false },
        { "every 3 days", 1, 4, true, false },
        { "every 3 days", 1, 5, false, false },
        { "every 5 days led", 9, 14, true, false },
        { "every 2 weeks", 3, 16, true, false },
    };
    for (const auto& c : cases) {
        auto due = titles(QKGlobal::getYiJiRurEdurTiXingZhuanYong(2026, c.month, c.day));
        auto advance = titles(QKGlobal::getYiJiRurEdurTiQian(2026, c.month, c.day));
        EXPECT_EQ(std::count(due.begin(), due.end(), c.title), c.due ? 1 : 0)
            << c.title << " due on " << c.month << "-" << c.day;
        EXPECT_EQ(std::count(advance.begin(), advance.end(), c.title), c.advance ? 1 : 0)
            << c.title << " ahead on " << c.month << "-" << c.day;
    }
}

TEST_F(MemoQueriesTest, MonthQueryNarrowsByMonth)
{
    auto sql = QKGlobal::getYiJiRurEdurSql(2026, 4, 1, 30);
    EXPECT_NE(
        sql.find("bmemo.sdate in(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30) "
                 "UNION"),
        std::string::npos);
    EXPECT_EQ(sql.find(",31)"), std::string::npos);
    EXPECT_NE(sql.find("bmemo.cycle = 5"), std::string::npos);
    EXPECT_EQ(
        QKGlobal::getYiJiRurEdurSql(2026, 4, 1, 30, QKGlobal::MonthQueryRules::WithoutLunarMonthly).find("cycle = 5"),
        std::string::npos);
    // January 2026 begins in the eleventh lunar month: the tenth to the twelfth are read.
    EXPECT_NE(QKGlobal::getYiJiRurEdurSql(2026, 1, 1, 31).find("bmemo.nmonth  in (10,11,12)"), std::string::npos);
    EXPECT_NE(QKGlobal::getYiJiRurEdurSql(2026, 2, 1, 28).find("bmemo.nmonth  in (11,12,1)"), std::string::npos);

    auto april = titles(QKGlobal::SelectVireCalendarBySql(sql, 37));
    EXPECT_EQ(std::count(april.begin(), april.end(), "monthly 31st"), 0);
    EXPECT_EQ(std::count(april.begin(), april.end(), "once"), 0);
    EXPECT_EQ(std::count(april.begin(), april.end(), "festival"), 0);
}

TEST_F(MemoQueriesTest, PerRuleTestsAndEndTest)
{
    auto rows = QKGlobal::SelectVireCalendarBySql("select * from bmemo where title='every 2 weeks'", 37);
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    EXPECT_EQ(QKGlobal::getTodayRurEdur9(row, 2026, 3, 16), &row);
    EXPECT_EQ(QKGlobal::getTodayRurEdur9(row, 2026, 3, 9), nullptr);
    EXPECT_EQ(QKGlobal::getTodayRurEdur2(row, 2026, 3, 9), &row); // weekly reading of the same row
    EXPECT_EQ(QKGlobal::getTodayRurEdur1(row, 2026, 3, 1), nullptr); // before its start

    auto ended = QKGlobal::SelectVireCalendarBySql("select * from bmemo where title='three days'", 37);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0][C::hour], "-1");
    EXPECT_TRUE(QKGlobal::getDateBool(ended[0], 2026, 6, 3));
    EXPECT_FALSE(QKGlobal::getDateBool(ended[0], 2026, 6, 4));
    EXPECT_EQ(QKGlobal::getTodayRurEdur1(ended[0], 2026, 6, 4), nullptr);
}

TEST_F(MemoQueriesTest, DayMarksAndLunarDigits)
{
    auto marks = qk::Plist::dictionary();
    marks.set("20260503", qk::Plist("YJX_A"));
    marks.set("20260603", qk::Plist("YJX_B"));
    marks.set("bad", qk::Plist("YJX_A"));
    ASSERT_TRUE(marks.writeFile(QKGlobal::filePath("jrbs.plist"), qk::Plist::Atomically::Yes));
    QKGlobal::ResetGlobalDictionaries();

    std::vector<std::string> texts(31, "初一");
    QKGlobal::SetYJBSToArray(texts, 2026, 5);
    EXPECT_EQ(texts[2], QKGlobal::GetCaptionByKey("YJX_A") + "4");
    EXPECT_NE(texts[2], "4");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "初一"), 30);
    EXPECT_EQ(QKGlobal::GetYJBSYear(2026, 6, 3), "YJX_B");
    EXPECT_EQ(QKGlobal::GetYJBSYear(2026, 6, 4), "");

    EXPECT_EQ(QKGlobal::gongTurnToNong(qk::dateFrom(2026, 9, 25, 23, 59)), "0815");
    EXPECT_EQ(QKGlobal::gongTurnToNong(qk::dateFrom(2026, 2, 17, 0, 0)), "0101");
    QKGlobal::ResetGlobalDictionaries();
}

TEST(MemoMonthMarksOfAMonth, TitlesAndMarksFromMemosAndImportedEntries)
{
    qk::SandboxGuard sandbox;
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    auto path = QKGlobal::UserDatabasePath();
    fixture::createUserDatabase(path, fixture::Shape::Columns37);
    std::int64_t created = 100;
    for (auto [title, day, type] : { std::tuple { "考试", 20, MemoType::ImportantMemo },
             std::tuple { "午饭", 21, MemoType::Memo }, std::tuple { "", 22, MemoType::ImportantMemo } }) {
        MemoInput input;
        input.createSecond = created++;
        input.start = qk::dateFrom(2026, 5, day, 12, 0);
        input.end = input.start;
        input.memoType = type;
        input.title = title;
        input.content = "带伞";
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());
    }
    fixture::execute(path,
        "CREATE TABLE systemBmemo (createtime long, time long, memo_type integer, title varchar, syear integer, "
        "smonth integer, sdate integer)");
    fixture::execute(path,
        "insert into systemBmemo(createtime,time,memo_type,title,syear,smonth,sdate) values(1,1,7,'Ann',2026,5,9),"
        "(2,2,6,'dentist',2026,5,10),(3,3,6,'elsewhere',2026,4,10),(4,4,6,'later',2026,5,20)");
    struct Case {
        int systemCalendar;
        std::vector<int> shown; // QKDIARY_RLSHBS
        int day;
        std::string text;
        std::optional<int> mark;
    } cases[] = {
        { 0, { 0 }, 20, "考试8", 1 }, { 0, { 0 }, 21, "festival1", 0 }, // a dot, the festival text stays
        { 0, { 0, 1 }, 21, "午饭7", 0 }, { 0, { 1 }, 20, "festival1", 1 }, { 0, { 0 }, 22, "带伞8", 1 },
        { 0, { 0 }, 9, "festival1", std::nullopt }, { 1, { 0 }, 9, "Ann生日8", 1 }, { 1, { 0 }, 10, "festival1", 0 },
        { 1, { 1 }, 10, "dentist7", 0 }, { 1, { 0, 1 }, 20, "考试8", 1 }, // the memo comes before the imported entry
    };
    for (const auto& c : cases) {
        QKGlobal::setIsSystemCalNum(c.systemCalendar);
        auto shown = qk::Plist::array();
        for (int value : c.shown)
            shown.insert(shown.size(), qk::Plist(value));
        QKGlobal::SetQKSettingsValue("QKDIARY_RLSHBS", shown);
        std::vector<std::string> texts(31, "festival1");
        auto marks = QKGlobal::memoDayMarks(texts, 2026, 5, 31);
        EXPECT_EQ(texts[c.day - 1], c.text) << c.day;
        auto mark = marks.find(c.day);
        EXPECT_EQ(mark == marks.end() ? std::nullopt : std::optional(mark->second), c.mark) << c.day;
        // The string-keyed edge writes the same texts and carries the same marks.
        std::vector<std::string> edgeTexts(31, "festival1");
        std::map<std::string, int> keyed;
        for (const auto& [day, value] : marks)
            keyed[std::to_string(day)] = value;
        EXPECT_EQ(QKGlobal::SetRUREDURToArray(edgeTexts, 2026, 5, 31), keyed) << c.day;
        EXPECT_EQ(edgeTexts, texts) << c.day;
    }
    QKGlobal::setIsSystemCalNum(0);
    QKGlobal::ResetGlobalDictionaries();
}

// The grid's month pass keeps the memos in memory: every change, by this program or another
// connection, shows at the next pass.
TEST(MemoMonthMarksOfAMonth, FollowEveryChangeToTheMemos)
{
    qk::SandboxGuard sandbox;
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    auto path = QKGlobal::UserDatabasePath();
    fixture::createUserDatabase(path, fixture::Shape::Columns37);
    auto shown = qk::Plist::array();
    shown.insert(0, qk::Plist(0));
    QKGlobal::SetQKSettingsValue("QKDIARY_RLSHBS", shown);
    auto save = [](std::int64_t created, const char* title) {
        MemoInput input;
        input.createSecond = created;
        input.start = qk::dateFrom(2026, 5, 20, 12, 0);
        input.end = input.start;
        input.memoType = MemoType::ImportantMemo;
        input.title = title;
        return BmemoStore::insert(BmemoRow::derive(input)).saved();
    };
    auto textOf20th = [] {
        std::vector<std::string> texts(31, "初四");
        QKGlobal::SetRUREDURToArray(texts, 2026, 5, 31);
        return texts[19];
    };

    EXPECT_EQ(textOf20th(), "初四");
    ASSERT_TRUE(save(200, "考试"));
    EXPECT_EQ(textOf20th(), "考试8");
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "update bmemo set title=?1 where createtime=?2", { std::string("补考"), std::int64_t(200000) }));
    EXPECT_EQ(textOf20th(), "补考8");
    // The memo made first decides the day.
    ASSERT_TRUE(save(100, "报名"));
    EXPECT_EQ(textOf20th(), "报名8");
    fixture::execute(path, "delete from bmemo");
    EXPECT_EQ(textOf20th(), "初四");

    // Month passes on two threads beside a writer: no failure, and the last write shows.
    std::atomic<bool> writing { true };
    auto reader = [&] {
        for (int i = 0; writing || i < 2; ++i) {
            std::vector<std::string> texts(31, "初四");
            QKGlobal::SetRUREDURToArray(texts, 2026, 1 + i % 12, 31);
        }
    };
    std::thread first(reader), second(reader);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(save(300 + i, ("写入" + std::to_string(i)).c_str()));
    EXPECT_TRUE(QKGlobal::SaveTovazodezadDataBase("delete from bmemo where createtime < 339000"));
    writing = false;
    first.join();
    second.join();
    EXPECT_EQ(textOf20th(), "写入398");
    for (const auto& line : sandbox.logLines())
        EXPECT_EQ(line.find("失败"), std::string::npos) << line;
    QKGlobal::ResetGlobalDictionaries();
}

TEST(MemoMonthMarks, FirstEntryDecidesTitleAndMark)
{
    using MemoMonthMarks::Entry;
    struct Case {
        const char* name;
        std::string before;
        std::vector<Entry> entries;
        MemoMonthMarks::Shown shown;
        std::string after;
        int mark;
    } cases[] = {
        { "ordinary, important titles only", "元旦1", { { 0, "午饭", "" } }, { true, false }, "元旦1", 0 },
        { "ordinary shown", "元旦1", { { 0, "午饭", "" } }, { true, true }, "午饭7", 0 },
        { "ordinary after a memo title", "会议8", { { 0, "午饭", "" } }, { true, true }, "会议8", 0 },
        { "important", "元旦1", { { 1, "考试", "" } }, { true, false }, "考试8", 1 },
        { "important hidden", "元旦1", { { 1, "考试", "" } }, { false, true }, "元旦1", 1 },
        { "birthday", "初五", { { 2, "Tom", "" } }, { true, false }, "Tom生日8", 1 },
        { "anniversary", "初五", { { 3, "婚礼", "" } }, { true, false }, "婚礼纪念日8", 1 },
        { "only the first entry counts", "初五", { { 0, "午饭", "" }, { 1, "考试", "" } }, { true, false }, "初五", 0 },
        { "content stands in for an empty title", "初五", { { 1, "", "带伞" } }, { true, false }, "带伞8", 1 },
        { "birthdays keep their empty title", "初五", { { 2, "", "x" } }, { true, false }, "生日8", 1 },
        { "an important title stays", "旧的8", { { 4, "新的", "" } }, { true, false }, "旧的8", 1 },
        { "a day mark gives way to a memo", "祈福4", { { 0, "午饭", "" } }, { true, true }, "午饭7", 0 },
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts { "x", c.before };
        auto marks = MemoMonthMarks::apply(texts, { { 2, c.entries } }, c.shown);
        EXPECT_EQ(texts[1], c.after) << c.name;
        EXPECT_EQ(marks, (std::map<int, int> { { 2, c.mark } })) << c.name;
        EXPECT_EQ(texts[0], "x") << c.name;
    }
}

} // namespace

namespace {

// What the kept memos answer for a day and a month, as titles in their order.
std::vector<std::string> dayTitles(int year, int month, int day)
{
    std::vector<std::string> found;
    for (const auto& memo : UserMemoIndex::ofDay(year, month, day))
        found.push_back(memo.title.str());
    return found;
}

std::vector<KeptMemo> monthColumns(int year, int month)
{
    std::vector<KeptMemo> found;
    for (const auto* memo : UserMemoIndex::ofMonth(year, month).memos)
        found.push_back({ memo->stored, memo->row });
    return found;
}

BmemoRow memoRow(const char* title, std::int64_t createSecond, Time start, MemoCycle cycle)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = start.date();
    input.cycle = cycle;
    input.title = title;
    input.savedAt = input.start;
    return BmemoRow::derive(input);
}

} // namespace

// Each change through the store shows at once in the kept memos, which then equal the rows read
// afresh; a commit of another connection in between is never skipped over.
TEST(UserMemoIndex, FollowsEveryChangeOfTheStoreAndNeverSkipsAnotherCommit)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    UserMemoIndex::forget();
    // 2026-03-04 and 2026-03-11 are Wednesdays.
    auto weekly = memoRow("weekly", 1700000010, at(2026, 3, 4, 8), MemoCycle::Weekly);
    auto once = memoRow("once", 1700000020, at(2026, 3, 11, 9), MemoCycle::Once);
    auto daily = memoRow("daily", 1700000005, at(2026, 3, 1, 7), MemoCycle::Daily);

    auto keptEqualsFresh = [] {
        auto kept = monthColumns(2026, 3);
        UserMemoIndex::forget();
        EXPECT_EQ(kept, monthColumns(2026, 3));
    };
    EXPECT_TRUE(dayTitles(2026, 3, 11).empty());

    ASSERT_TRUE(BmemoStore::insert(weekly).saved());
    EXPECT_EQ(dayTitles(2026, 3, 11), std::vector<std::string> { "weekly" });
    ASSERT_TRUE(BmemoStore::insert(once).saved());
    EXPECT_EQ(dayTitles(2026, 3, 11), (std::vector<std::string> { "weekly", "once" }));
    keptEqualsFresh();

    weekly.title = "weekly renamed";
    ASSERT_TRUE(BmemoStore::update(weekly).saved());
    EXPECT_EQ(dayTitles(2026, 3, 11), (std::vector<std::string> { "weekly renamed", "once" }));
    keptEqualsFresh();

    // Another connection commits a memo, then the store another change: both show.
    EXPECT_FALSE(dayTitles(2026, 3, 18).empty());
    auto parameters = daily.parameters();
    fixture::execute(QKGlobal::UserDatabasePath(),
        "insert into bmemo values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,"
        "?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26,?27,?28,?29,?30,?31,?32,?33,?34,?35,?36,?37)",
        parameters);
    ASSERT_TRUE(BmemoStore::remove(once.createSecond).saved());
    EXPECT_EQ(dayTitles(2026, 3, 11), (std::vector<std::string> { "daily", "weekly renamed" }));
    keptEqualsFresh();

    ASSERT_TRUE(BmemoStore::remove(weekly.createSecond).saved());
    EXPECT_EQ(dayTitles(2026, 3, 11), std::vector<std::string> { "daily" });
    keptEqualsFresh();
    UserMemoIndex::forget();
}

namespace {

// The one-off memos ahead of the second as the memo list reads them: createtime and title, in
// the order of their start.
std::vector<std::string> aheadOf(qk::Date date)
{
    std::vector<std::string> found;
    for (const auto& memo :
        UserMemoIndex::oneOffStartingAfter(static_cast<std::int64_t>(date.timeIntervalSince1970())).memos)
        found.push_back(memo->createtime + " " + memo->row.title.str());
    return found;
}

} // namespace

// The one-off memos of a month and those ahead, once read, follow each change of the store: each
// answer equals the one read afresh, including changes that move a memo between months, into the
// past or out of the one-off rule.
TEST(UserMemoIndex, KeptOneOffMemosFollowTheStoreAndEqualAFreshRead)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    UserMemoIndex::forget();
    const qk::Date now = at(2026, 3, 10, 12).date();
    auto march = memoRow("march", 1700000010, at(2026, 3, 20, 8), MemoCycle::Once);
    auto april = memoRow("april", 1700000020, at(2026, 4, 2, 9), MemoCycle::Once);
    auto past = memoRow("past", 1700000005, at(2026, 3, 1, 7), MemoCycle::Once);
    auto card = memoRow("festival row", 1700000030, at(2026, 3, 25, 7), MemoCycle::Once);
    card.memoType = MemoType::Festival;
    for (const auto& row : { march, april, past, card })
        ASSERT_TRUE(BmemoStore::insert(row).saved());

    struct Seen {
        std::vector<KeptMemo> march, april;
        std::vector<std::string> ahead, aheadLater;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [&] {
        return Seen { monthColumns(2026, 3), monthColumns(2026, 4), aheadOf(now),
            aheadOf(now.dateByAddingTimeInterval(3 * 86400)) };
    };
    auto keptEqualsFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        auto kept = seen();
        UserMemoIndex::forget();
        auto fresh = seen();
        EXPECT_TRUE(kept == fresh);
        EXPECT_EQ(kept.ahead, fresh.ahead);
        EXPECT_EQ(kept.march, fresh.march);
    };
    EXPECT_EQ(aheadOf(now), (std::vector<std::string> { "1700000010000 march", "1700000020000 april" }));
    keptEqualsFresh("read");

    // Each change lands while the months and what lies ahead are kept.
    seen();
    march.start = { 2026, 4, 1 };
    march.startSecond = static_cast<std::int64_t>(at(2026, 4, 1, 8).date().timeIntervalSince1970());
    ASSERT_TRUE(BmemoStore::update(march).saved());
    EXPECT_EQ(aheadOf(now), (std::vector<std::string> { "1700000010000 march", "1700000020000 april" }));
    EXPECT_EQ(monthColumns(2026, 3).size(), 2u); // "past" and the festival row
    keptEqualsFresh("moved to another month");

    seen();
    april.start = { 2026, 3, 5 };
    april.startSecond = static_cast<std::int64_t>(at(2026, 3, 5, 9).date().timeIntervalSince1970());
    ASSERT_TRUE(BmemoStore::update(april).saved());
    EXPECT_EQ(aheadOf(now), std::vector<std::string> { "1700000010000 march" });
    keptEqualsFresh("moved into the past");

    seen();
    past.cycle = MemoCycle::Weekly;
    ASSERT_TRUE(BmemoStore::update(past).saved());
    keptEqualsFresh("made weekly");

    seen();
    auto added = memoRow("added", 1700000001, at(2026, 3, 11, 6), MemoCycle::Once);
    ASSERT_TRUE(BmemoStore::insert(added).saved());
    EXPECT_EQ(aheadOf(now), (std::vector<std::string> { "1700000001000 added", "1700000010000 march" }));
    // Three days on, only what starts after that second.
    EXPECT_EQ(aheadOf(now.dateByAddingTimeInterval(3 * 86400)), std::vector<std::string> { "1700000010000 march" });
    keptEqualsFresh("added");

    seen();
    ASSERT_TRUE(BmemoStore::remove(march.createSecond).saved());
    EXPECT_EQ(aheadOf(now), std::vector<std::string> { "1700000001000 added" });
    keptEqualsFresh("deleted");

    // Asked from an earlier second than what is kept: read again from there.
    EXPECT_EQ(aheadOf(at(2026, 3, 4, 12).date()),
        (std::vector<std::string> { "1700000020000 april", "1700000001000 added" }));
    UserMemoIndex::forget();
}

namespace {

// The title the grid marks on each day of the month, day 1 first ("" where none).
std::vector<std::string> markedTitles(int year, int month)
{
    std::vector<std::string> found;
    for (const BmemoRow* memo : UserMemoIndex::firstOfEachDay(year, month).days)
        found.push_back(memo ? memo->title.str() : "");
    return found;
}

} // namespace

namespace {

// The grid's marks of a month follow each change of the store day by day: a memo made earlier than
// a day's first takes its place, one made later does not, and a deleted or moved first leaves the
// day to the next memo. After every change the marks equal those of the book read afresh, and a
// commit of another connection shows too. With the book kept they follow its kept first one-off
// memo of each day; without it (the launch's month, or after a change from elsewhere) the month
// read by itself.
void checkMonthMarksFollowEachChange(bool bookKept)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    // 2026-03-04, 11, 18 and 25 are Wednesdays.
    auto weekly = memoRow("weekly", 1700000010, at(2026, 3, 4, 8), MemoCycle::Weekly);
    auto later = memoRow("later", 1700000020, at(2026, 3, 11, 9), MemoCycle::Once);
    auto quiet = memoRow("quiet", 1700000030, at(2026, 3, 12, 9), MemoCycle::Once);
    for (const auto& row : { weekly, later, quiet })
        ASSERT_TRUE(BmemoStore::insert(row).saved());
    auto readAfresh = [bookKept] {
        UserMemoIndex::forget();
        if (bookKept)
            UserMemoIndex::prepare();
    };
    readAfresh();

    auto markedOn = [](int day) { return markedTitles(2026, 3)[std::size_t(day - 1)]; };
    auto keptEqualsFresh = [&](const char* step) {
        auto kept = markedTitles(2026, 3);
        readAfresh();
        EXPECT_EQ(kept, markedTitles(2026, 3)) << step;
    };
    EXPECT_EQ(markedOn(11), "weekly");
    EXPECT_EQ(markedOn(12), "quiet");

    struct Change {
        const char* step;
        std::function<BmemoStore::Result()> make;
        int day;
        const char* marked;
    };
    auto first = memoRow("first", 1700000001, at(2026, 3, 11, 6), MemoCycle::Once);
    auto second = memoRow("second", 1700000002, at(2026, 3, 12, 6), MemoCycle::Once);
    auto last = memoRow("last", 1700000040, at(2026, 3, 12, 7), MemoCycle::Once);
    auto moved = second;
    moved.start = { 2026, 3, 20 };
    moved.startSecond = static_cast<std::int64_t>(at(2026, 3, 20, 6).date().timeIntervalSince1970());
    const Change changes[] = {
        { "made before the weekly memo", [&] { return BmemoStore::insert(first); }, 11, "first" },
        { "made before the day's one-off", [&] { return BmemoStore::insert(second); }, 12, "second" },
        { "made after the day's first", [&] { return BmemoStore::insert(last); }, 12, "second" },
        { "the first deleted", [&] { return BmemoStore::remove(first.createSecond); }, 11, "weekly" },
        { "the first moved away", [&] { return BmemoStore::update(moved); }, 12, "quiet" },
        { "moved onto an empty day", [&] { return BmemoStore::update(moved); }, 20, "second" },
        { "the weekly memo deleted", [&] { return BmemoStore::remove(weekly.createSecond); }, 11, "later" },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.step);
        markedTitles(2026, 3); // the month's firsts kept before the change
        ASSERT_TRUE(change.make().saved());
        EXPECT_EQ(markedOn(change.day), change.marked);
        keptEqualsFresh(change.step);
    }

    // Another connection commits a memo earlier than every other on the 12th.
    markedTitles(2026, 3);
    auto outside = memoRow("outside", 1700000000, at(2026, 3, 12, 5), MemoCycle::Once);
    fixture::execute(QKGlobal::UserDatabasePath(),
        "insert into bmemo values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,"
        "?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26,?27,?28,?29,?30,?31,?32,?33,?34,?35,?36,?37)",
        outside.parameters());
    EXPECT_EQ(markedOn(12), "outside");
    UserMemoIndex::forget();
}

} // namespace

// Another program holds the file past the wait while the memos ahead are asked: the answer says
// that it failed, and once the file is free the next ask reads them, rather than taking the failed
// read for a book with nothing ahead.
TEST(UserMemoIndex, AFailedReadOfTheMemosAheadIsNotKept)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    UserMemoIndex::forget();
    ASSERT_TRUE(BmemoStore::insert(memoRow("first", 1700000010, at(2026, 3, 4, 8), MemoCycle::Once)).saved());
    ASSERT_TRUE(BmemoStore::insert(memoRow("second", 1700000020, at(2026, 3, 11, 9), MemoCycle::Once)).saved());
    auto before = at(2026, 3, 1, 0);
    UserMemoIndex::kept(); // the memos kept in memory, read before the file is held
    // The saves' work on the worker pool (the widget's copy) done before the other program comes.
    ASSERT_TRUE(qk::testing::pumpUntil([] { return qk::globalJobsInFlight() == 0; }));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QKGlobal::UserDatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto previous = SQLiteDatabase::setBusyWait([](std::chrono::milliseconds) {}); // the wait runs out at once
    auto held = UserMemoIndex::oneOffStartingAfter(static_cast<std::int64_t>(before.date().timeIntervalSince1970()));
    EXPECT_TRUE(held.failed);
    EXPECT_TRUE(held.memos.empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SQLiteDatabase::setBusyWait(std::move(previous));

    EXPECT_EQ(aheadOf(before.date()), (std::vector<std::string> { "1700000010000 first", "1700000020000 second" }));
    UserMemoIndex::forget();
}

TEST(UserMemoIndex, MonthMarksFollowEachChangeOfTheStore)
{
    checkMonthMarksFollowEachChange(true);
}

TEST(UserMemoIndex, MonthReadByItselfFollowsEachChangeOfTheStore)
{
    checkMonthMarksFollowEachChange(false);
}

// A commit of the program that writes no memo row (the day's history of today, another table)
// leaves the memo book as it was read; one that writes bmemo, one of another connection, or one
// where a trigger may write any table has it read again, and what changed shows.
TEST(UserMemoIndex, OnlyACommitThatMayWriteMemosHasTheBookReadAgain)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    std::filesystem::create_directories(qk::Sandbox::documents());
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    ASSERT_TRUE(BmemoStore::insert(memoRow("weekly", 1700000010, at(2026, 3, 4, 8), MemoCycle::Weekly)).saved());
    auto daily = memoRow("daily", 1700000005, at(2026, 3, 1, 7), MemoCycle::Daily);
    auto insertDaily = [&] {
        std::string sql = "insert into bmemo values(?1";
        for (int i = 2; i <= BmemoColumn::Count; ++i)
            sql += ",?" + std::to_string(i);
        return sql + ")";
    }();
    std::int64_t historyID = 1;
    auto history = [&] {
        return HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(
            { { historyID++, "0311", "title", "content", "url", "picture", 1 } });
    };

    struct Case {
        const char* what;
        std::function<bool()> write;
        bool readAgain;
    };
    const Case cases[] = {
        { "history of today", history, false },
        { "another table", [] { return QKGlobal::SaveTovazodezadDataBase("create table notes_cache (x)"); }, false },
        { "another table in a transaction",
            [] {
                return QKGlobal::SaveTovazodezadDataBaseInTransaction(
                    { { "insert into notes_cache values (1)", {} }, { "insert into notes_cache values (2)", {} } })
                    .committed;
            },
            false },
        { "a memo row", [&] { return QKGlobal::SaveTovazodezadDataBase(insertDaily, daily.parameters()); }, true },
        { "another connection",
            [] {
                fixture::execute(QKGlobal::UserDatabasePath(), "insert into notes_cache values (3)");
                return true;
            },
            true },
        { "a trigger made",
            [] {
                return QKGlobal::SaveTovazodezadDataBase("create trigger copy_note after insert on notes_cache begin "
                                                         "update bmemo set title='renamed' where title='weekly'; end");
            },
            true },
        { "another table with a trigger in the schema",
            [] { return QKGlobal::SaveTovazodezadDataBase("insert into notes_cache values (4)"); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = UserMemoIndex::kept();
        ASSERT_TRUE(before.memos);
        ASSERT_TRUE(c.write());
        auto after = UserMemoIndex::kept();
        ASSERT_TRUE(after.memos);
        EXPECT_EQ(after.memos != before.memos, c.readAgain);
    }
    // What the commits wrote shows: the daily memo, and the weekly one renamed by the trigger.
    EXPECT_EQ(dayTitles(2026, 3, 11), (std::vector<std::string> { "daily", "renamed" }));
    UserMemoIndex::forget();
}
