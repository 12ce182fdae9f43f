#include "userdata/UserMemoIndex.h"

#include "engine/KeptRows.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"

#include <sqlite3.h>

namespace {

struct Index {
    std::vector<UserMemoIndex::Memo> memos; // in the month query's order
};

KeptRows<Index> s_kept;

// The month query's rules: a UNION of one select per rule, so its rows come distinct and in the
// order of their columns, createtime (the key) first.
qk::Result<std::shared_ptr<const Index>> load(SQLiteDatabase& database)
{
    auto index = std::make_shared<Index>();
    auto read = database.eachRow(
        "select distinct * from bmemo where country=0 and cycle in (0,1,2,3,4,5,6,8,9) order by createtime", {},
        [&](sqlite3_stmt* statement) {
            auto columns = SQLiteDatabase::rowOf(statement, BmemoColumn::Count);
            if (auto row = BmemoRow::fromColumns(columns))
                index->memos.push_back({ std::move(columns), std::move(*row) });
        });
    if (!read)
        return read.error();
    return std::shared_ptr<const Index>(std::move(index));
}

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

UserMemoIndex::MonthRows UserMemoIndex::ofMonth(int year, int month)
{
    MonthRows found;
    auto index = s_kept.current("", load);
    if (!index)
        return found;
    int dayCount = QKGlobal::getDayCountOfaMonth(month, year);
    // The lunar months the solar month can meet: that of its first day and one either side.
    int lunarMonth = 1;
    if (auto lunar = QKGlobal::GetNLDate(year, month, 1))
        lunarMonth = lunar->month;
    int previous = lunarMonth == 1 ? 12 : lunarMonth - 1;
    int next = lunarMonth == 12 ? 1 : lunarMonth + 1;
    for (const Memo& memo : index->memos) {
        const BmemoRow& row = memo.row;
        bool candidate = false;
        switch (row.cycle) {
        case MemoCycle::Once:
            candidate = row.start.year == year && row.start.month == month && within(row.start.day, 1, dayCount);
            break;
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
            found.memos.push_back(&memo);
    }
    found.keep = index;
    return found;
}

void UserMemoIndex::forget()
{
    s_kept.forget();
}
