#include "userdata/BmemoStore.h"

#include "platform/foundation/NotificationCenter.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/QKGlobalReminderLists.h"
#include "userdata/UserFestivalIndex.h"
#include "userdata/UserMemoIndex.h"
#include "userdata/WidgetHandOver.h"

#include <algorithm>
#include <initializer_list>

namespace BmemoStore {

namespace {

// Each attempt finds the first free second and inserts under it; another writer can take that
// second in between, so the insert is tried again a few times before giving up.
constexpr int kInsertAttempts = 4;

constexpr const char* kNoSuchRow = "no memo with that creation second";

const std::string& insertSql()
{
    static const std::string sql = [] {
        std::string values;
        for (int i = 1; i <= BmemoColumn::Count; ++i)
            values += (i > 1 ? ",?" : "?") + std::to_string(i);
        return "INSERT INTO bmemo(" + BmemoColumn::list() + ") VALUES(" + values + ")";
    }();
    return sql;
}

// Every column but the identity and the kept ones, each bound to its position in the row.
std::string updateSqlKeeping(std::initializer_list<int> kept)
{
    std::string sets;
    for (int i = 1; i < BmemoColumn::Count; ++i) {
        if (std::find(kept.begin(), kept.end(), i) != kept.end())
            continue;
        if (!sets.empty())
            sets += ',';
        sets += "[" + std::string(BmemoColumn::names[i]) + "]=?" + std::to_string(i + 1);
    }
    return "UPDATE bmemo SET " + sets + " WHERE " + kRowOfSecond;
}

const std::string& updateSql()
{
    static const std::string sql = updateSqlKeeping({});
    return sql;
}

const std::string& updateRecordSql()
{
    static const std::string sql
        = updateSqlKeeping({ BmemoColumn::pictures, BmemoColumn::records, BmemoColumn::rweeks, BmemoColumn::interval });
    return sql;
}

const std::string& firstFreeSecondSql()
{
    static const std::string sql
        = "WITH RECURSIVE s(x) AS (SELECT ?1 UNION ALL SELECT x+1 FROM s WHERE EXISTS "
          "(SELECT 1 FROM bmemo WHERE createtime between s.x*1000-999 and s.x*1000+999 and createtime/1000=s.x)) "
          "SELECT max(x) FROM s";
    return sql;
}

const std::string& findRowSql()
{
    static const std::string sql = std::string("select * from bmemo where ") + kRowOfSecond;
    return sql;
}

const std::string& deleteSql()
{
    static const std::string sql = std::string("DELETE FROM bmemo WHERE ") + kRowOfSecond;
    return sql;
}

// The first second from `second` on that no row of bmemo is keyed by.
std::optional<std::int64_t> firstFreeSecond(std::int64_t second)
{
    const QKGlobal::SqlParameters parameters { second };
    auto rows = QKGlobal::SelectVireCalendarBySql(firstFreeSecondSql(), 1, parameters);
    if (rows.empty() || rows[0][0].empty())
        return std::nullopt;
    return std::stoll(rows[0][0]);
}

void refreshReminderLists()
{
    QKGlobal::setReminderBmemoArray();
    QKGlobal::setReminderTiQianBmemoArray();
}

void announce()
{
    qk::NotificationCenter::defaultCenter().post(kDidChangeNotification);
}

void changed()
{
    refreshReminderLists();
    WidgetHandOver::followChange();
    announce();
}

// After a change of one row that landed in one commit: the kept memos and the widget's copy
// follow that row alone, then everything else.
void changed(std::int64_t createSecond)
{
    UserMemoIndex::rowChanged(createSecond);
    UserFestivalIndex::rowChanged(createSecond);
    QKGlobal::followReminderRowChange(createSecond);
    WidgetHandOver::followRowChange(createSecond);
    announce();
}

// A refused write is not logged here: the page that wrote logs its own line with the reason.
qk::Result<qk::Done> write(const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    return QKGlobal::WriteStatement(QKGlobal::Database::User, sql, parameters);
}

Result failed(std::int64_t createSecond, const qk::Error& error)
{
    return { Result::Status::Failed, createSecond, error.message };
}

Result updateWith(const std::string& sql, const BmemoRow& row)
{
    // An update that matches no row still "succeeds" in SQL; the caller must hear that nothing
    // was saved.
    if (!findRow(row.createSecond))
        return { Result::Status::NotFound, row.createSecond, kNoSuchRow };
    auto parameters = row.parameters();
    parameters[BmemoColumn::createtime] = row.createSecond;
    if (auto written = write(sql, parameters); !written)
        return failed(row.createSecond, written.error());
    changed(row.createSecond);
    return { Result::Status::Saved, row.createSecond };
}

} // namespace

Result insert(const BmemoRow& row)
{
    BmemoRow stored = row;
    qk::Error error { "no free second for the memo" };
    for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
        auto second = firstFreeSecond(stored.createSecond);
        if (!second)
            break;
        stored.createSecond = *second;
        auto written = write(insertSql(), stored.parameters());
        if (written) {
            changed(stored.createSecond);
            return { Result::Status::Saved, stored.createSecond };
        }
        error = written.error();
        // Only a second taken meanwhile is worth another try.
        if (!findRow(stored.createSecond))
            break;
    }
    return failed(row.createSecond, error);
}

Result update(const BmemoRow& row)
{
    return updateWith(updateSql(), row);
}

Result updateRecord(const BmemoRow& row)
{
    return updateWith(updateRecordSql(), row);
}

Result remove(std::int64_t createSecond)
{
    if (!findRow(createSecond))
        return { Result::Status::NotFound, createSecond, kNoSuchRow };
    if (auto written = write(deleteSql(), { createSecond }); !written)
        return failed(createSecond, written.error());
    changed(createSecond);
    return { Result::Status::Saved, createSecond };
}

std::optional<QKGlobal::Row> findRow(std::int64_t createSecond)
{
    auto rows = QKGlobal::SelectVireCalendarBySql(findRowSql(), BmemoColumn::Count, { createSecond });
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::optional<BmemoRow> find(std::int64_t createSecond)
{
    auto row = findRow(createSecond);
    if (!row)
        return std::nullopt;
    return BmemoRow::fromColumns(*row);
}

std::vector<BmemoRow> findWhere(const std::string& condition, const QKGlobal::SqlParameters& parameters)
{
    std::vector<BmemoRow> found;
    for (const auto& columns :
        QKGlobal::SelectVireCalendarBySql("select * from bmemo where " + condition, BmemoColumn::Count, parameters)) {
        if (auto row = BmemoRow::fromColumns(columns))
            found.push_back(std::move(*row));
    }
    return found;
}

void prepareStatements()
{
    std::vector<std::string> sqls { firstFreeSecondSql(), insertSql(), updateSql(), updateRecordSql(), findRowSql(),
        deleteSql() };
    // What follows the save's commit: the kept rows, the reminder lists of today; and the repaint's
    // reads of the kept rows once a commit they did not follow dropped them.
    for (auto list : { QKGlobal::StatementsAfterACommit(), UserMemoIndex::rowChangeStatements(),
             UserFestivalIndex::rowChangeStatements(), QKGlobal::rowsOfSecondStatements(),
             UserMemoIndex::readStatements(), UserFestivalIndex::readStatements() }) {
        for (auto& sql : list)
            sqls.push_back(std::move(sql));
    }
    QKGlobal::PrepareStatements(QKGlobal::Database::User, sqls);
}

void rowsChanged()
{
    changed();
}

void rowsReplaced()
{
    refreshReminderLists();
    announce();
}

} // namespace BmemoStore
