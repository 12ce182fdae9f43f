#include "userdata/HistoryDataBase.h"

#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace HistoryDataBase {

namespace {

constexpr const char* kInsert
    = "Insert Into HistoryDataBase(ID,dataTime,title,content,URL,ImageTitle,importantSign)Values";

std::string todayTwoDigitDay()
{
    return QKGlobal::FormatMonthOrDay(qk::components(qk::Date(qk::now())).day);
}

std::string monthDay(int month, int day)
{
    return QKGlobal::FormatMonthOrDay(month) + QKGlobal::FormatMonthOrDay(day);
}

bool tableExists()
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select count(*) as 'count' from sqlite_master where type ='table' and name ='HistoryDataBase'", 1);
    return !rows.empty() && !rows.front().empty() && rows.front().front() != "0";
}

} // namespace

std::vector<QKGlobal::SqlStatement> insertStatements(const std::vector<HistoryEntry>& entries)
{
    std::vector<QKGlobal::SqlStatement> statements;
    QKGlobal::SqlStatement current { kInsert, {} };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryEntry& entry = entries[i];
        std::size_t base = current.parameters.size();
        current.sql += "(";
        for (std::size_t k = 1; k <= 7; ++k)
            current.sql += "?" + std::to_string(base + k) + (k < 7 ? "," : "");
        current.sql += "),";
        current.parameters.insert(current.parameters.end(),
            { entry.ID, entry.dataTime, entry.title, entry.content, entry.URL, entry.ImageTitle, entry.importantSign });
        if ((i >= 1 && i % 500 == 0) || i + 1 == entries.size()) {
            current.sql.pop_back();
            statements.push_back(std::move(current));
            current = { kInsert, {} };
        }
    }
    return statements;
}

bool checkHistoryDataBaseExisitORDataIsNew(const std::vector<HistoryEntry>& entries)
{
    // An answer without entries must not empty the table the day page reads.
    if (entries.empty()) {
        qk::NSLog("history of today: no entries, the stored ones are kept");
        return false;
    }
    std::vector<QKGlobal::SqlStatement> statements;
    statements.push_back({ tableExists() ? "Delete  From HistoryDataBase" : kCreate, {} });
    for (auto& statement : insertStatements(entries))
        statements.push_back(std::move(statement));
    auto result = QKGlobal::SaveTovazodezadDataBaseInTransaction(statements);
    if (!result.committed) {
        qk::NSLog("history of today: storing failed at statement " + std::to_string(result.completedStatements + 1)
            + ", the stored entries are kept");
        return false;
    }
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject(kRefilledDayKey, qk::Plist(todayTwoDigitDay()));
    defaults.synchronize();
    return true;
}

bool isFresh()
{
    auto& defaults = qk::UserDefaults::standard();
    auto script = defaults.objectForKey(kScriptKey);
    auto refilled = defaults.objectForKey(kRefilledDayKey);
    if (script.isNull() || refilled.isNull())
        return false;
    return defaults.integerForKey(kScriptKey) == QKGlobal::GetJTType()
        && defaults.stringForKey(kRefilledDayKey) == todayTwoDigitDay();
}

std::optional<QKGlobal::Row> headline(int month, int day)
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "Select * from HistoryDataBase where dataTime = ?1 order by importantSign desc,ID asc", 6,
        { monthDay(month, day) });
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<QKGlobal::Row> historyRow(int month, int day)
{
    auto r = headline(month, day);
    if (!r)
        return std::nullopt;
    return QKGlobal::Row { "History", (*r)[2], (*r)[5], (*r)[0], (*r)[4] };
}

QKGlobal::Row lishiMonth(int month, int day)
{
    std::string table = QKGlobal::GetJTType() == 1 ? "todayInHistoryT" : "todayInHistory";
    auto rows = QKGlobal::SelectDataBySql("select * from " + table + " where date=?1", 5, { monthDay(month, day) });
    return rows.empty() ? QKGlobal::Row {} : rows.front();
}

} // namespace HistoryDataBase
