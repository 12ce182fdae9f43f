#include "userdata/UserMemoIndex.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Strings.h"
#include "userdata/KeptRows.h"
#include "userdata/MemoRules.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

using Memo = UserMemoIndex::Memo;

struct Index {
    // Every memo but the one-off ones, in the order of createtime; shared, so that a change copies
    // pointers only.
    std::vector<std::shared_ptr<const Memo>> memos;
};

KeptRows<Index> s_kept;

// Rows of a rule without a day test (nth weekday, unknown values) are kept too: the memo list
// shows them.
constexpr const char* kKeptRows = "country=0 and cycle is not 0";

bool hasDayTest(MemoCycle cycle)
{
    return cycle != MemoCycle::NthWeekday && cycle >= MemoCycle::Daily && cycle <= MemoCycle::EveryNWeeks;
}

long long orderOf(const Memo& memo)
{
    return qk::intValue(memo.columns[BmemoColumn::createtime]);
}

bool earlier(const Memo& a, const Memo& b)
{
    return orderOf(a) < orderOf(b);
}

qk::Result<std::vector<Memo>> readMemos(
    SQLiteDatabase& database, const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    std::vector<Memo> memos;
    auto read = database.eachRow(sql, parameters, [&](sqlite3_stmt* statement) {
        auto columns = SQLiteDatabase::rowOf(statement, BmemoColumn::Count);
        if (auto row = BmemoRow::fromColumns(columns))
            memos.push_back({ std::move(columns), std::move(*row) });
    });
    if (!read)
        return read.error();
    return memos;
}

std::vector<Memo> readMemos(const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    auto read = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
                    .withConnection<std::vector<Memo>>(SQLiteDatabase::Access::ReadWrite,
                        [&](SQLiteDatabase& database) { return readMemos(database, sql, parameters); });
    return read ? std::move(read.value()) : std::vector<Memo> {};
}

qk::Result<std::shared_ptr<const Index>> load(SQLiteDatabase& database)
{
    auto memos = readMemos(
        database, std::string("select distinct * from bmemo where ") + kKeptRows + " order by createtime", {});
    if (!memos)
        return memos.error();
    auto index = std::make_shared<Index>();
    index->memos.reserve(memos.value().size());
    for (Memo& memo : memos.value())
        index->memos.push_back(std::make_shared<const Memo>(std::move(memo)));
    return std::shared_ptr<const Index>(std::move(index));
}

std::shared_ptr<const Index> current()
{
    return s_kept.current("", load);
}

// The one-off memos whose start day lies in the month (days `first` to `last`), through the index
// by rule and start day; bmemo keeps its months 0-based.
std::vector<Memo> oneOffMemos(int year, int month, int first, int last)
{
    return readMemos("select distinct * from bmemo where cycle=0 and syear=?1 and smonth=?2 and sdate between ?3 and "
                     "?4 and country=0 order by createtime",
        { std::int64_t(year), std::int64_t(month - 1), std::int64_t(first), std::int64_t(last) });
}

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The month's one-off memos and its repeating candidates, merged in the order of creation.
struct MonthHolder {
    std::shared_ptr<const Index> index;
    std::vector<Memo> oneOff;
};

} // namespace

UserMemoIndex::MonthRows UserMemoIndex::ofMonth(int year, int month)
{
    MonthRows found;
    auto index = current();
    if (!index)
        return found;
    int dayCount = QKGlobal::getDayCountOfaMonth(month, year);
    auto holder = std::make_shared<MonthHolder>();
    holder->index = index;
    holder->oneOff = oneOffMemos(year, month, 1, dayCount);
    // The lunar months the solar month can meet: that of its first day and one either side.
    int lunarMonth = 1;
    if (auto lunar = QKGlobal::GetNLDate(year, month, 1))
        lunarMonth = lunar->month;
    int previous = lunarMonth == 1 ? 12 : lunarMonth - 1;
    int next = lunarMonth == 12 ? 1 : lunarMonth + 1;
    std::vector<const Memo*> repeating;
    for (const auto& memo : index->memos) {
        const BmemoRow& row = memo->row;
        if (!hasDayTest(row.cycle))
            continue;
        bool candidate = false;
        switch (row.cycle) {
        case MemoCycle::Monthly:
            candidate = within(row.start.day, 1, dayCount);
            break;
        case MemoCycle::Yearly:
            candidate = row.start.month == month && within(row.start.day, 1, dayCount);
            break;
        case MemoCycle::LunarYearly: {
            int m = row.lunarStart.month;
            candidate = (m == previous || m == lunarMonth || m == next) && within(row.lunarStart.day, 1, 30);
            break;
        }
        default:
            candidate = true;
            break;
        }
        if (candidate)
            repeating.push_back(memo.get());
    }
    found.memos.reserve(holder->oneOff.size() + repeating.size());
    auto once = holder->oneOff.begin();
    for (const Memo* memo : repeating) {
        for (; once != holder->oneOff.end() && earlier(*once, *memo); ++once)
            found.memos.push_back(&*once);
        found.memos.push_back(memo);
    }
    for (; once != holder->oneOff.end(); ++once)
        found.memos.push_back(&*once);
    found.keep = std::move(holder);
    return found;
}

QKGlobal::Rows UserMemoIndex::ofDay(int year, int month, int day)
{
    QKGlobal::Rows found;
    auto index = current();
    if (!index)
        return found;
    auto oneOff = oneOffMemos(year, month, day, day);
    auto tested = MemoRules::Day::of({ year, month, day });
    auto once = oneOff.begin();
    for (const auto& memo : index->memos) {
        if (!hasDayTest(memo->row.cycle) || !MemoRules::occursOn(memo->row, tested))
            continue;
        for (; once != oneOff.end() && earlier(*once, *memo); ++once)
            found.push_back(std::move(once->columns));
        found.push_back(memo->columns);
    }
    for (; once != oneOff.end(); ++once)
        found.push_back(std::move(once->columns));
    return found;
}

QKGlobal::Rows UserMemoIndex::oneOffStartingAfter(std::int64_t second)
{
    // The range before the exact test lets SQLite find the rows through the index by rule and
    // start time; it holds every time that divides to a later second.
    return QKGlobal::SelectVireCalendarBySql("select * from bmemo where cycle=0 and time>?1*1000-1000 and "
                                             "time/1000>?1 and country=0 order by time",
        BmemoColumn::Count, { second });
}

UserMemoIndex::Kept UserMemoIndex::kept()
{
    auto index = current();
    if (!index)
        return {};
    return { index, &index->memos };
}

void UserMemoIndex::rowChanged(std::int64_t createSecond)
{
    s_kept.follow("", [createSecond](const Index& before) -> std::shared_ptr<const Index> {
        auto read
            = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
                  .withConnection<std::vector<Memo>>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                      return readMemos(database,
                          std::string("select * from bmemo where createtime between ?1*1000-999 and "
                                      "?1*1000+999 and createtime/1000=?1 and ")
                              + kKeptRows,
                          { createSecond });
                  });
        if (!read)
            return nullptr;
        auto after = std::make_shared<Index>();
        after->memos.reserve(before.memos.size() + 1);
        for (const auto& memo : before.memos) {
            if (memo->row.createSecond != createSecond)
                after->memos.push_back(memo);
        }
        for (Memo& memo : read.value()) {
            auto at = std::upper_bound(after->memos.begin(), after->memos.end(), memo,
                [](const Memo& a, const auto& b) { return earlier(a, *b); });
            after->memos.insert(at, std::make_shared<const Memo>(std::move(memo)));
        }
        return after;
    });
}

void UserMemoIndex::forget()
{
    s_kept.forget();
}
