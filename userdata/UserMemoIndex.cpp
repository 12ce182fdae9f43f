#include "userdata/UserMemoIndex.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Strings.h"
#include "userdata/BmemoStore.h"
#include "userdata/KeptRows.h"
#include "userdata/MemoRules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <unordered_set>

UserMemoIndex::Stored::Stored(const QKGlobal::Row& texts)
{
    auto text = [&texts](std::size_t column) {
        return column < texts.size() ? std::string_view(texts[column]) : std::string_view();
    };
    createtime = text(BmemoColumn::createtime);
    order = qk::intValue(createtime);
    hasTime = !text(BmemoColumn::time).empty();
    time = qk::intValue(text(BmemoColumn::time));
    hasMemoType = !text(BmemoColumn::memo_type).empty();
    memoType = qk::intValue(text(BmemoColumn::memo_type));
    // Bmemo keeps its months 0-based. A year past any the calendar shows wraps rather than
    // overflows: no look-up asks for its month.
    auto year = std::uint32_t(int(qk::intValue(text(BmemoColumn::syear))));
    auto month = std::uint32_t(int(qk::intValue(text(BmemoColumn::smonth))));
    startMonth = int(year * 12 + month);
}

namespace {

using Memo = UserMemoIndex::Memo;
using Stored = UserMemoIndex::Stored;
using OneOff = UserMemoIndex::OneOff;
using MemoList = std::vector<std::shared_ptr<const Memo>>;

// The one-off memos of the user's own kinds starting after `after`, in the order of their start:
// every one that starts no later than `through`, all of them when it is empty.
struct AheadRows {
    std::int64_t after = 0;
    std::optional<std::int64_t> through;
    std::vector<std::shared_ptr<const OneOff>> memos;
    bool failed = false; // the file could not be read
};

// How many months' first one-off memos are kept: ten years either side of the month on screen,
// at most one memo a day each, so that paging through the years of a busy book asks the file
// once per month.
constexpr std::size_t kMonthsKept = 241;

// A one-off memo that is the first of its day (in the order of creation), as the grid marks it.
struct OneOffFirst {
    long long order = 0; // as orderOf
    BmemoRow row;
};
using OneOffFirsts = std::vector<std::shared_ptr<const OneOffFirst>>; // day 1 first; null where none
// What lies ahead is read from the start of the day asked and serves a week of later asks.
constexpr std::int64_t kAheadServes = 7 * 86400;

// What the month window asks of a repeating memo, side by side for all of them: the grid's walk
// through the years tests every memo against month after month, most of them before its start.
struct Candidate {
    MemoCycle cycle = MemoCycle::Once;
    qk::CivilDate start;
    std::int64_t lastTimeSet = 0;
    int lunarMonth = 0;
    int lunarDay = 0;

    static Candidate of(const BmemoRow& row)
    {
        return { row.cycle, row.start, row.lastTimeSet, row.lunarStart.month, row.lunarStart.day };
    }
};

struct Index {
    // Every memo but the one-off ones, in the order of createtime; shared, so that a change copies
    // pointers only.
    MemoList memos;
    // The months (by monthKey) whose start columns some one-off memo of the user names (the
    // months of a country-0 row's start, a superset after a commit of ours): a month without one
    // needs no query, which keeps a walk through the years of the grid from asking the file
    // month after month.
    std::unordered_set<int> oneOffMonths;

    // The one-off memos read so far, filled as they are first asked. An index is replaced at each
    // commit, so they never outlive the version they were read from, but a commit of ours
    // carries them over with its row applied.
    mutable std::mutex lock;
    // By monthKey: the first one-off memo of each day of the month (day 1 first), what the grid's
    // marks need of them.
    mutable std::map<int, std::shared_ptr<const OneOffFirsts>> firsts;
    mutable std::shared_ptr<const AheadRows> ahead;
    // The candidates of `memos`, in their order, made when the grid first asks.
    mutable std::shared_ptr<const std::vector<Candidate>> candidates;
};

std::shared_ptr<const std::vector<Candidate>> candidatesOf(const Index& index)
{
    std::lock_guard guard(index.lock);
    if (!index.candidates) {
        auto candidates = std::make_shared<std::vector<Candidate>>();
        candidates->reserve(index.memos.size());
        for (const auto& memo : index.memos)
            candidates->push_back(Candidate::of(memo->row));
        index.candidates = std::move(candidates);
    }
    return index.candidates;
}

KeptRows<Index> s_kept { "bmemo" };

// Rows of a rule without a day test (nth weekday, unknown values) are kept too: the memo list
// shows them.
constexpr const char* kKeptRows = "country=0 and cycle is not 0";

bool hasDayTest(MemoCycle cycle)
{
    return cycle != MemoCycle::NthWeekday && cycle >= MemoCycle::Daily && cycle <= MemoCycle::EveryNWeeks;
}

long long orderOf(const Memo& memo)
{
    return memo.stored.order;
}

bool earlier(const Memo& a, const Memo& b)
{
    return orderOf(a) < orderOf(b);
}

bool startsEarlier(const OneOff& a, const OneOff& b)
{
    return a.row.startSecond < b.row.startSecond;
}

int monthKey(int year, int month)
{
    return year * 12 + month - 1;
}

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A one-off row the memo list lists: of a kind below 5 (a row without a kind is none of them).
bool ofOwnKind(const Memo& memo)
{
    return memo.stored.hasMemoType && memo.row.memoType < MemoType::Festival;
}

std::shared_ptr<const OneOff> oneOffOf(const Memo& memo)
{
    return std::make_shared<const OneOff>(OneOff { memo.stored.createtime, memo.row });
}

std::shared_ptr<const OneOff> oneOffOf(Memo&& memo)
{
    return std::make_shared<const OneOff>(OneOff { std::move(memo.stored.createtime), std::move(memo.row) });
}

// Hands each row the query finds that reads as a memo to `each`, one at a time.
qk::Result<qk::Done> eachMemo(SQLiteDatabase& database, const std::string& sql,
    const QKGlobal::SqlParameters& parameters, const std::function<void(Memo&&, const QKGlobal::Row&)>& each)
{
    return database.eachRow(sql, parameters, [&](sqlite3_stmt* statement) {
        auto columns = SQLiteDatabase::rowOf(statement, BmemoColumn::Count);
        if (auto row = BmemoRow::fromColumns(columns))
            each({ Stored(columns), std::move(*row) }, columns);
    });
}

qk::Result<std::vector<Memo>> readMemos(
    SQLiteDatabase& database, const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    std::vector<Memo> memos;
    auto read = eachMemo(
        database, sql, parameters, [&](Memo&& memo, const QKGlobal::Row&) { memos.push_back(std::move(memo)); });
    if (!read)
        return read.error();
    return memos;
}

const std::string& rowOfSecondSql()
{
    static const std::string sql
        = std::string("select * from bmemo where ") + BmemoStore::kRowOfSecond + " and country=0";
    return sql;
}

// The memos the query finds on the user database.
qk::Result<std::vector<Memo>> readMemos(const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    return QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
        .withConnection<std::vector<Memo>>(SQLiteDatabase::Access::ReadWrite,
            [&](SQLiteDatabase& database) { return readMemos(database, sql, parameters); });
}

// The memo row of the store's change (none when it went), as the user database holds it now.
qk::Result<std::vector<Memo>> readRowOf(std::int64_t createSecond)
{
    return readMemos(rowOfSecondSql(), { createSecond });
}

const std::string& keptRowsSql()
{
    static const std::string sql = std::string("select * from bmemo where ") + kKeptRows + " order by createtime";
    return sql;
}

// The months of the one-off memos of the user, by syear and smonth.
constexpr const char* kOneOffMonthsSql = "select distinct syear, smonth from bmemo where cycle=0 and country=0";

constexpr const char* kOneOffMemosSql = "select distinct * from bmemo where cycle=0 and syear=?1 and smonth=?2 and "
                                        "sdate between ?3 and ?4 and country=0 order by createtime";

qk::Result<std::shared_ptr<const Index>> load(SQLiteDatabase& database)
{
    // Rows with a creation time are unique by the key already; asking SQLite for distinct rows
    // would sort every row of the book by all its columns. Only rows without one can repeat.
    // Each row goes into the index as it is read: a list of every row beside the index would
    // double the book's room at the moment it is largest.
    auto index = std::make_shared<Index>();
    // The texts of the rows without one, to tell a repeated row (there are few such rows).
    std::vector<QKGlobal::Row> keyless;
    // The memos are laid out in blocks of a few hundred, each memo shared through its block: a
    // book of thousands would otherwise take an allocation, with its bookkeeping, a memo.
    constexpr std::size_t kBlock = 128;
    std::shared_ptr<std::vector<Memo>> block;
    auto read = eachMemo(database, keptRowsSql(), {}, [&](Memo&& memo, const QKGlobal::Row& texts) {
        if (memo.stored.createtime.empty()) {
            if (std::ranges::find(keyless, texts) != keyless.end())
                return;
            keyless.push_back(texts);
        }
        // A full block is never grown: the memos shared from it stay where they are.
        if (!block || block->size() == kBlock) {
            block = std::make_shared<std::vector<Memo>>();
            block->reserve(kBlock);
        }
        block->push_back(std::move(memo));
        index->memos.push_back(std::shared_ptr<const Memo>(block, &block->back()));
    });
    if (!read)
        return read.error();
    // The festival book's dated rows (another country) fill most months of two centuries, and
    // would make nearly every month ask the file for memos it never holds. Bmemo keeps its months
    // 0-based.
    auto months = database.eachRow(kOneOffMonthsSql, {}, [&](sqlite3_stmt* statement) {
        index->oneOffMonths.insert(monthKey(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1) + 1));
    });
    if (!months)
        return months.error();
    // Both reads went through every page of the table, which the connection's page cache would
    // keep (up to two megabytes) while the later look-ups ask a few pages each: they go back to the
    // heap for what the launch allocates next.
    sqlite3_db_release_memory(database.handle());
    return std::shared_ptr<const Index>(std::move(index));
}

std::shared_ptr<const Index> current()
{
    return s_kept.current("", load);
}

// The one-off memos whose start day lies in the month (days `first` to `last`), through the index
// by rule and start day; bmemo keeps its months 0-based.
qk::Result<std::vector<Memo>> oneOffMemos(int year, int month, int first, int last)
{
    // A named list: GCC 12 at -O3 took the unused string alternative of a temporary list's values
    // for uninitialized when it destroyed them.
    const QKGlobal::SqlParameters parameters { std::int64_t(year), std::int64_t(month - 1), std::int64_t(first),
        std::int64_t(last) };
    return readMemos(kOneOffMemosSql, parameters);
}

// The first one-off memo of each day of the month, read through the index by rule and start day:
// only the first row of each day is decoded.
std::shared_ptr<const OneOffFirsts> readOneOffFirsts(int year, int month)
{
    int dayCount = QKGlobal::getDayCountOfaMonth(month, year);
    auto firsts = std::make_shared<OneOffFirsts>(std::size_t(dayCount));
    // Repeated rows change no day's first, so they need no distinct.
    auto read = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
                    .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                        return database.eachRow("select * from bmemo where cycle=0 and syear=?1 and smonth=?2 and "
                                                "sdate between 1 and ?3 and country=0 order by createtime",
                            { std::int64_t(year), std::int64_t(month - 1), std::int64_t(dayCount) },
                            [&](sqlite3_stmt* statement) {
                                // A day that has its first already needs no more of its rows (a
                                // day stored as text is decoded to be sure where it falls).
                                if (sqlite3_column_type(statement, BmemoColumn::sdate) == SQLITE_INTEGER) {
                                    int day = sqlite3_column_int(statement, BmemoColumn::sdate);
                                    if (day >= 1 && day <= dayCount && (*firsts)[std::size_t(day - 1)])
                                        return;
                                }
                                auto columns = SQLiteDatabase::rowOf(statement, BmemoColumn::Count);
                                auto row = BmemoRow::fromColumns(columns);
                                if (!row || row->start.year != year || row->start.month != month
                                    || !within(row->start.day, 1, dayCount))
                                    return;
                                auto& first = (*firsts)[std::size_t(row->start.day - 1)];
                                if (!first)
                                    first = std::make_shared<const OneOffFirst>(OneOffFirst {
                                        qk::intValue(columns[BmemoColumn::createtime]), std::move(*row) });
                            });
                    });
    if (!read)
        return nullptr;
    return firsts;
}

// The month's first one-off memos, kept in the index once read; null when the month has none, or
// when they cannot be read (then `failed` says so).
std::shared_ptr<const OneOffFirsts> oneOffFirstsOf(const Index& index, int year, int month, bool* failed = nullptr)
{
    int key = monthKey(year, month);
    if (!index.oneOffMonths.contains(key))
        return nullptr;
    {
        std::lock_guard guard(index.lock);
        if (auto found = index.firsts.find(key); found != index.firsts.end())
            return found->second;
    }
    auto firsts = readOneOffFirsts(year, month);
    if (!firsts) {
        if (failed)
            *failed = true;
        return nullptr;
    }
    std::lock_guard guard(index.lock);
    auto [at, added] = index.firsts.emplace(key, std::move(firsts));
    // The month farthest from this one makes room.
    while (index.firsts.size() > kMonthsKept) {
        auto farthest = std::max_element(index.firsts.begin(), index.firsts.end(),
            [key](const auto& a, const auto& b) { return std::abs(a.first - key) < std::abs(b.first - key); });
        index.firsts.erase(farthest);
    }
    return at->second;
}

std::vector<std::shared_ptr<const OneOff>>::const_iterator firstAfter(const AheadRows& rows, std::int64_t second)
{
    return std::partition_point(
        rows.memos.begin(), rows.memos.end(), [second](const auto& memo) { return memo->row.startSecond <= second; });
}

// Whether the rows answer an ask after the second: they are all of them, or more than the limit.
bool serves(const AheadRows& rows, std::int64_t second, std::optional<std::size_t> limit)
{
    if (rows.after > second || second - rows.after >= kAheadServes)
        return false;
    if (!rows.through)
        return true;
    return limit && std::size_t(rows.memos.end() - firstAfter(rows, second)) > *limit;
}

// The first `limit` rows (all without) starting after `after`; null when the file cannot be read.
std::shared_ptr<AheadRows> readAhead(std::int64_t after, std::optional<std::size_t> limit)
{
    auto ahead = std::make_shared<AheadRows>();
    ahead->after = after;
    std::size_t stepped = 0;
    // The range before the exact test lets SQLite find the rows through the index by rule and
    // start time; it holds every time that divides to a later second. Each row is kept as it
    // is read: the memo list's first visit may read thousands. Without a limit SQLite takes -1
    // as none.
    auto read = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
                    .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                        return database.eachRow(
                            "select * from bmemo where cycle=0 and time>?1*1000-1000 and time/1000>?1 and "
                            "country=0 and memo_type<5 order by time limit ?2",
                            { after, limit ? std::int64_t(*limit) : std::int64_t(-1) }, [&](sqlite3_stmt* statement) {
                                ++stepped;
                                auto columns = SQLiteDatabase::rowOf(statement, BmemoColumn::Count);
                                auto row = BmemoRow::fromColumns(columns);
                                if (!row)
                                    return;
                                Memo memo { Stored(columns), std::move(*row) };
                                if (ofOwnKind(memo))
                                    ahead->memos.push_back(oneOffOf(std::move(memo)));
                            });
                    });
    if (!read)
        return nullptr;
    if (limit && stepped >= *limit) {
        // Rows not read may start in the second of the last one read: that second is left out.
        ahead->through = ahead->memos.empty() ? after : ahead->memos.back()->row.startSecond - 1;
        std::erase_if(ahead->memos, [&](const auto& memo) { return memo->row.startSecond > *ahead->through; });
    }
    return ahead;
}

// What lies ahead of the second, kept in the index once read: all of it, or with a limit more
// than that many rows.
std::shared_ptr<const AheadRows> aheadOf(const Index& index, std::int64_t second, std::optional<std::size_t> limit)
{
    {
        std::lock_guard guard(index.lock);
        if (index.ahead && serves(*index.ahead, second, limit))
            return index.ahead;
    }
    // From the start of the day (UTC), so the day's later asks find it.
    std::int64_t after = second - ((second % 86400) + 86400) % 86400;
    std::shared_ptr<AheadRows> ahead;
    // The day's earlier rows count in the limit too: a read that falls short reads more.
    for (auto want = limit ? std::optional(*limit * 2 + 1) : std::nullopt;; *want *= 4) {
        ahead = readAhead(after, want);
        if (!ahead) {
            // Not kept: kept, it would answer the next asks that nothing lies ahead.
            auto failed = std::make_shared<AheadRows>();
            failed->after = after;
            failed->failed = true;
            return failed;
        }
        if (serves(*ahead, second, limit))
            break;
    }
    std::lock_guard guard(index.lock);
    index.ahead = ahead;
    return ahead;
}

// The month's one-off memos and its repeating candidates, merged in the order of creation.
struct MonthHolder {
    std::shared_ptr<const Index> index;
    MemoList oneOff;
};

// The kept rows after one row of that creation second changed: `read` holds what the row is now
// (nothing when it was deleted).
std::shared_ptr<const Index> withRowChanged(const Index& before, std::int64_t createSecond, std::vector<Memo> read)
{
    auto after = std::make_shared<Index>();
    after->oneOffMonths = before.oneOffMonths;
    after->memos.reserve(before.memos.size() + 1);
    // The grid's candidates stand while no repeating memo came or went.
    bool repeatingChanged
        = std::ranges::any_of(read, [](const Memo& memo) { return memo.row.cycle != MemoCycle::Once; });
    for (const auto& memo : before.memos) {
        if (memo->row.createSecond != createSecond)
            after->memos.push_back(memo);
        else
            repeatingChanged = true;
    }
    {
        std::lock_guard guard(before.lock);
        after->firsts = before.firsts;
        after->ahead = before.ahead;
        if (!repeatingChanged)
            after->candidates = before.candidates;
    }
    auto isChanged = [createSecond](const auto& memo) { return memo && memo->row.createSecond == createSecond; };
    // A month whose first of a day the row was is read again when next asked: what follows it
    // that day is not kept.
    std::erase_if(after->firsts, [&](const auto& month) { return std::ranges::any_of(*month.second, isChanged); });
    std::shared_ptr<AheadRows> ahead;
    if (after->ahead && std::any_of(after->ahead->memos.begin(), after->ahead->memos.end(), isChanged)) {
        ahead = std::make_shared<AheadRows>(*after->ahead);
        std::erase_if(ahead->memos, isChanged);
    }

    for (Memo& each : read) {
        auto memo = std::make_shared<const Memo>(std::move(each));
        const BmemoRow& row = memo->row;
        if (row.cycle != MemoCycle::Once) {
            auto at = std::upper_bound(after->memos.begin(), after->memos.end(), memo,
                [](const auto& a, const auto& b) { return earlier(*a, *b); });
            after->memos.insert(at, memo);
            continue;
        }
        after->oneOffMonths.insert(memo->stored.startMonth);
        // The row becomes the first of its day when it is earlier than the day's first (a row
        // of the same order as the first comes after it, as the month query steps them).
        auto month = after->firsts.find(monthKey(row.start.year, row.start.month));
        if (month != after->firsts.end() && within(row.start.day, 1, int(month->second->size()))) {
            const auto& first = (*month->second)[std::size_t(row.start.day - 1)];
            if (!first || orderOf(*memo) < first->order) {
                auto firsts = std::make_shared<OneOffFirsts>(*month->second);
                (*firsts)[std::size_t(row.start.day - 1)]
                    = std::make_shared<const OneOffFirst>(OneOffFirst { orderOf(*memo), row });
                month->second = std::move(firsts);
            }
        }
        // Past what a limited read holds, the row waits for the next read.
        bool held = after->ahead && row.startSecond > after->ahead->after
            && (!after->ahead->through || row.startSecond <= *after->ahead->through);
        if (held && ofOwnKind(*memo)) {
            if (!ahead)
                ahead = std::make_shared<AheadRows>(*after->ahead);
            auto oneOff = oneOffOf(*memo);
            auto at = std::upper_bound(ahead->memos.begin(), ahead->memos.end(), oneOff,
                [](const auto& a, const auto& b) { return startsEarlier(*a, *b); });
            ahead->memos.insert(at, std::move(oneOff));
        }
    }
    if (ahead)
        after->ahead = std::move(ahead);
    return after;
}

// The series of the user's own rules that can have a day in the month: each by its rule's
// months, those that start after the month or end before it left out (the grid's walk through
// the years meets mostly such months).
class MonthWindow {
public:
    MonthWindow(int year, int month)
        : m_month(month)
        , m_dayCount(QKGlobal::getDayCountOfaMonth(month, year))
        , m_lastDay { year, month, m_dayCount }
        , m_firstSecond((qk::CivilDate { year, month, 1 }.days().time_since_epoch().count() - 2) * 86400)
    {
        // The lunar months the solar month can meet: that of its first day and one either side.
        if (auto lunar = QKGlobal::GetNLDate(year, month, 1))
            m_lunarMonth = lunar->month;
        m_previous = m_lunarMonth == 1 ? 12 : m_lunarMonth - 1;
        m_next = m_lunarMonth == 12 ? 1 : m_lunarMonth + 1;
    }

    bool admits(const BmemoRow& row) const { return admits(Candidate::of(row)); }
    bool admits(const Candidate& row) const
    {
        if (!hasDayTest(row.cycle) || row.start > m_lastDay
            || (row.lastTimeSet != 0 && row.lastTimeSet < m_firstSecond))
            return false;
        switch (row.cycle) {
        case MemoCycle::Monthly:
            return within(row.start.day, 1, m_dayCount);
        case MemoCycle::Yearly:
            return row.start.month == m_month && within(row.start.day, 1, m_dayCount);
        case MemoCycle::LunarYearly: {
            int m = row.lunarMonth;
            return (m == m_previous || m == m_lunarMonth || m == m_next) && within(row.lunarDay, 1, 30);
        }
        default:
            return true;
        }
    }

private:
    int m_month;
    int m_dayCount;
    qk::CivilDate m_lastDay;
    // The end is compared two days before the 1st begins in UTC, earlier than its midnight in any
    // time zone.
    std::int64_t m_firstSecond;
    int m_lunarMonth = 1;
    int m_previous = 12;
    int m_next = 2;
};

// The first memo offered that occurs on each day of the month.
struct DayMarks {
    DayMarks(int ofYear, int ofMonth)
        : year(ofYear)
        , month(ofMonth)
    {
        open = QKGlobal::getDayCountOfaMonth(month, year);
        days.assign(std::size_t(open), nullptr);
    }

    // True when the memo marks a day still open.
    bool offer(const Memo& memo)
    {
        // A month nothing is offered for needs no day's lunar date.
        if (tested.empty())
            tested = MemoRules::Day::ofMonth(year, month, int(days.size()));
        bool marked = false;
        for (std::size_t day = 0; day < days.size(); ++day) {
            if (!days[day] && MemoRules::occursOn(memo.row, tested[day])) {
                days[day] = &memo;
                --open;
                marked = true;
            }
        }
        return marked;
    }
    bool complete() const { return open == 0; }

    int year;
    int month;
    std::vector<const Memo*> days;
    std::vector<MemoRules::Day> tested;
    int open = 0;
};

// A month's marks read from the file by themselves, as firstOfEachDay hands them out, with the
// order of each day's first memo and the file's version they were read from.
struct ReadMonth {
    int year = 0;
    int month = 0;
    std::string path;
    std::uint64_t generation = 0;
    DatabaseFile::Version version;
    UserMemoIndex::FirstOfDays found;
    std::vector<long long> orders; // of each day's first memo; 0 where none
};

// The month's marks read from the file by themselves: its one-off memos through the index by
// rule and start day, then the kept rows' query in its order, merged as ofMonth merges them,
// until every day has its memo.
UserMemoIndex::FirstOfDays firstOfDaysRead(int year, int month, std::vector<long long>* orders = nullptr)
{
    UserMemoIndex::FirstOfDays found;
    auto kept = std::make_shared<MemoList>();
    DayMarks marks(year, month);
    MemoList oneOff;
    auto oneOffRead = oneOffMemos(year, month, 1, int(marks.days.size()));
    if (!oneOffRead) {
        found.failed = true;
        return found;
    }
    for (Memo& memo : oneOffRead.value())
        oneOff.push_back(std::make_shared<const Memo>(std::move(memo)));
    auto once = oneOff.begin();
    auto offer = [&](const std::shared_ptr<const Memo>& memo) {
        if (marks.offer(*memo))
            kept->push_back(memo);
    };
    const MonthWindow window(year, month);
    auto read = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
                    .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                        return database.eachRowWhile(
                            std::string("select * from bmemo where ") + kKeptRows + " order by createtime", {},
                            [&](sqlite3_stmt* statement) {
                                auto columns = SQLiteDatabase::rowOf(statement, BmemoColumn::Count);
                                auto row = BmemoRow::fromColumns(columns);
                                if (row && window.admits(*row)) {
                                    auto memo = std::make_shared<const Memo>(Memo { Stored(columns), std::move(*row) });
                                    for (; once != oneOff.end() && earlier(**once, *memo); ++once)
                                        offer(*once);
                                    offer(memo);
                                }
                                return !marks.complete();
                            });
                    });
    if (!read) {
        found.failed = true;
        return found;
    }
    for (; once != oneOff.end() && !marks.complete(); ++once)
        offer(*once);
    found.days.reserve(marks.days.size());
    for (const Memo* memo : marks.days) {
        found.days.push_back(memo ? &memo->row : nullptr);
        if (orders)
            orders->push_back(memo ? orderOf(*memo) : 0);
    }
    found.keep = std::move(kept);
    return found;
}

// The month last read by itself while no book is kept (the launch's month, or one after a change
// from elsewhere dropped the book): asked again while the file stands as it was read, it is
// handed out as it is, and a save through BmemoStore brings it up to date by the row it changed.
std::mutex s_readMonthLock;
std::shared_ptr<const ReadMonth> s_readMonth;

struct FileStamp {
    std::string path;
    std::uint64_t generation = 0;
    DatabaseFile::Version version;
};

std::optional<FileStamp> stampNow()
{
    DatabaseFile& file = QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
    auto version = file.version();
    if (!version)
        return std::nullopt;
    return FileStamp { file.path(), QKGlobal::FestivalRowsGeneration(), *version };
}

UserMemoIndex::FirstOfDays readMonthMarks(int year, int month)
{
    auto stamp = stampNow();
    if (!stamp)
        return firstOfDaysRead(year, month);
    {
        std::lock_guard guard(s_readMonthLock);
        const auto& kept = s_readMonth;
        if (kept && kept->year == year && kept->month == month && kept->path == stamp->path
            && kept->generation == stamp->generation && kept->version == stamp->version)
            return kept->found;
    }
    // The stamp is taken before the read: a commit in between makes the next ask read again.
    auto read = std::make_shared<ReadMonth>();
    read->year = year;
    read->month = month;
    read->path = std::move(stamp->path);
    read->generation = stamp->generation;
    read->version = stamp->version;
    read->found = firstOfDaysRead(year, month, &read->orders);
    // A month that could not be read is not kept.
    if (read->found.days.size() == read->orders.size() && !read->found.days.empty()) {
        std::lock_guard guard(s_readMonthLock);
        s_readMonth = read;
    }
    return read->found;
}

// The month read by itself after one commit of ours changed the row of that creation second:
// `read` holds what the row is now (nothing when it was deleted). Null when the month must be read
// again: the row was the first of one of its days, and what follows it there is not kept.
std::shared_ptr<const ReadMonth> monthWithRowChanged(
    const ReadMonth& before, std::int64_t createSecond, const std::vector<Memo>& read, const FileStamp& stamp)
{
    for (const BmemoRow* first : before.found.days) {
        if (first && first->createSecond == createSecond)
            return nullptr;
    }
    auto after = std::make_shared<ReadMonth>(before);
    after->version = stamp.version;
    std::vector<std::shared_ptr<const void>> keep { before.found.keep };
    const MonthWindow window(before.year, before.month);
    int dayCount = int(before.found.days.size());
    for (const Memo& each : read) {
        const BmemoRow& row = each.row;
        bool inMonth = row.cycle == MemoCycle::Once
            ? row.start.year == before.year && row.start.month == before.month && within(row.start.day, 1, dayCount)
            : window.admits(row);
        if (!inMonth)
            continue;
        auto memo = std::make_shared<const Memo>(each);
        long long order = orderOf(*memo);
        for (int day = 1; day <= dayCount; ++day) {
            auto at = std::size_t(day - 1);
            // A memo of the same order as the day's first comes after it, as the month query steps them.
            if (after->found.days[at] && after->orders[at] <= order)
                continue;
            if (!MemoRules::occursOn(memo->row, MemoRules::Day::of({ before.year, before.month, day })))
                continue;
            after->found.days[at] = &memo->row;
            after->orders[at] = order;
        }
        keep.push_back(memo);
    }
    after->found.keep = std::make_shared<std::vector<std::shared_ptr<const void>>>(std::move(keep));
    return after;
}

// Follows one commit of ours in the month read by itself, when it is the only commit since that
// read; drops the month otherwise.
void followInReadMonth(std::int64_t createSecond)
{
    std::shared_ptr<const ReadMonth> before;
    {
        std::lock_guard guard(s_readMonthLock);
        before = s_readMonth;
    }
    if (!before)
        return;
    auto stamp = stampNow();
    std::shared_ptr<const ReadMonth> after;
    // Once the book is kept, the grid asks it instead.
    if (s_kept.empty() && stamp && stamp->path == before->path && stamp->generation == before->generation
        && stamp->version.device == before->version.device && stamp->version.inode == before->version.inode
        && before->version.changeCounter + 1 == stamp->version.changeCounter) {
        auto read = readRowOf(createSecond);
        if (read)
            after = monthWithRowChanged(*before, createSecond, read.value(), *stamp);
    }
    std::lock_guard guard(s_readMonthLock);
    if (s_readMonth == before)
        s_readMonth = std::move(after);
}

} // namespace

UserMemoIndex::MonthRows UserMemoIndex::ofMonth(int year, int month)
{
    MonthRows found;
    auto index = current();
    if (!index)
        return found;
    auto holder = std::make_shared<MonthHolder>();
    holder->index = index;
    if (index->oneOffMonths.contains(monthKey(year, month))) {
        for (Memo& memo : oneOffMemos(year, month, 1, QKGlobal::getDayCountOfaMonth(month, year)).valueOr({}))
            holder->oneOff.push_back(std::make_shared<const Memo>(std::move(memo)));
    }
    const MonthWindow window(year, month);
    std::vector<const Memo*> repeating;
    for (const auto& memo : index->memos) {
        if (window.admits(memo->row))
            repeating.push_back(memo.get());
    }
    const MemoList& oneOff = holder->oneOff;
    found.memos.reserve(oneOff.size() + repeating.size());
    auto once = oneOff.begin();
    for (const Memo* memo : repeating) {
        for (; once != oneOff.end() && earlier(**once, *memo); ++once)
            found.memos.push_back(once->get());
        found.memos.push_back(memo);
    }
    for (; once != oneOff.end(); ++once)
        found.memos.push_back(once->get());
    found.keep = std::move(holder);
    return found;
}

UserMemoIndex::FirstOfDays UserMemoIndex::firstOfEachDay(int year, int month)
{
    if (s_kept.empty())
        return readMonthMarks(year, month);
    FirstOfDays found;
    auto index = current();
    if (!index) {
        found.failed = true;
        return found;
    }
    // The first repeating memo of each day, in the order of creation ...
    DayMarks marks(year, month);
    const MonthWindow window(year, month);
    auto candidates = candidatesOf(*index);
    for (std::size_t i = 0; i < candidates->size(); ++i) {
        if (window.admits((*candidates)[i]) && marks.offer(*index->memos[i]) && marks.complete())
            break;
    }
    found.days.assign(marks.days.size(), nullptr);
    for (std::size_t day = 0; day < marks.days.size(); ++day) {
        if (marks.days[day])
            found.days[day] = &marks.days[day]->row;
    }
    // ... unless the day's first one-off memo was made before it: the month as ofMonth merges it.
    auto firsts = oneOffFirstsOf(*index, year, month, &found.failed);
    if (found.failed) {
        found.days.clear();
        return found;
    }
    if (firsts) {
        // One repeating memo often marks many days: its order is read from its text once.
        const Memo* ordered = nullptr;
        long long order = 0;
        for (std::size_t day = 0; day < found.days.size() && day < firsts->size(); ++day) {
            const auto& once = (*firsts)[day];
            if (!once)
                continue;
            if (const Memo* repeating = marks.days[day]) {
                if (repeating != ordered) {
                    ordered = repeating;
                    order = orderOf(*repeating);
                }
                if (once->order >= order)
                    continue;
            }
            found.days[day] = &once->row;
        }
    }
    found.keep = std::make_shared<std::pair<std::shared_ptr<const Index>, std::shared_ptr<const OneOffFirsts>>>(
        std::move(index), std::move(firsts));
    return found;
}

std::vector<BmemoRow> UserMemoIndex::ofDay(int year, int month, int day)
{
    std::vector<BmemoRow> found;
    auto index = current();
    if (!index)
        return found;
    auto oneOff = index->oneOffMonths.contains(monthKey(year, month)) ? oneOffMemos(year, month, day, day).valueOr({})
                                                                      : std::vector<Memo> {};
    auto tested = MemoRules::Day::of({ year, month, day });
    // A busy day holds a thousand memos or more: the rows are copied once, into room made for all.
    std::vector<const Memo*> repeating;
    for (const auto& memo : index->memos) {
        if (hasDayTest(memo->row.cycle) && MemoRules::occursOn(memo->row, tested))
            repeating.push_back(memo.get());
    }
    found.reserve(oneOff.size() + repeating.size());
    auto once = oneOff.begin();
    for (const Memo* memo : repeating) {
        for (; once != oneOff.end() && earlier(*once, *memo); ++once)
            found.push_back(std::move(once->row));
        found.push_back(memo->row);
    }
    for (; once != oneOff.end(); ++once)
        found.push_back(std::move(once->row));
    return found;
}

UserMemoIndex::Ahead UserMemoIndex::oneOffStartingAfter(std::int64_t second, std::optional<std::size_t> limit)
{
    Ahead found;
    auto index = current();
    if (!index) {
        found.failed = true;
        return found;
    }
    if (limit)
        limit = std::max<std::size_t>(*limit, 1);
    auto ahead = aheadOf(*index, second, limit);
    found.failed = ahead->failed;
    auto first = firstAfter(*ahead, second);
    auto end = ahead->memos.end();
    found.through = ahead->through;
    if (limit && std::size_t(end - first) > *limit) {
        // The rows kept past the limit hold every one of the last second's.
        std::int64_t last = first[std::ptrdiff_t(*limit) - 1]->row.startSecond;
        end = std::partition_point(first, end, [last](const auto& memo) { return memo->row.startSecond <= last; });
        found.through = last;
    }
    found.memos = { first, end };
    found.keep = std::make_shared<std::pair<std::shared_ptr<const Index>, std::shared_ptr<const AheadRows>>>(
        std::move(index), std::move(ahead));
    return found;
}

UserMemoIndex::Kept UserMemoIndex::kept()
{
    auto index = current();
    if (!index)
        return { .failed = true };
    return { index, &index->memos };
}

void UserMemoIndex::rowChanged(std::int64_t createSecond)
{
    followInReadMonth(createSecond);
    s_kept.follow("", [createSecond](const std::shared_ptr<const Index>& before) -> std::shared_ptr<const Index> {
        auto read = readRowOf(createSecond);
        if (!read)
            return nullptr;
        return withRowChanged(*before, createSecond, std::move(read.value()));
    });
}

std::vector<std::string> UserMemoIndex::rowChangeStatements()
{
    return { rowOfSecondSql() };
}

std::vector<std::string> UserMemoIndex::readStatements()
{
    return { keptRowsSql(), kOneOffMonthsSql, kOneOffMemosSql };
}

void UserMemoIndex::prepare()
{
    current();
}

void UserMemoIndex::prepare(int year, int month)
{
    if (auto index = current())
        oneOffFirstsOf(*index, year, month);
}

void UserMemoIndex::forget()
{
    {
        std::lock_guard guard(s_readMonthLock);
        s_readMonth.reset();
    }
    s_kept.forget();
}
