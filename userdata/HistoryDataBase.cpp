#include "userdata/HistoryDataBase.h"

#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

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

// Columns as the table gives them back as text, apart by a separator no field holds.
std::string joined(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields)
        text += field + '\0';
    return text;
}

std::string textOf(const HistoryEntry& entry)
{
    return joined({ std::to_string(entry.ID), entry.dataTime, entry.title, entry.content, entry.URL, entry.ImageTitle,
        std::to_string(entry.importantSign) });
}

// The stored rows by ID, each as textOf gives its entry.
std::unordered_map<std::string, std::string> storedTexts()
{
    std::unordered_map<std::string, std::string> stored;
    for (const auto& row : QKGlobal::SelectVireCalendarBySql(
             "select ID,dataTime,title,content,URL,ImageTitle,importantSign from HistoryDataBase", 7))
        stored.emplace(row.empty() ? std::string() : row.front(), joined(row));
    return stored;
}

bool hasRepeatedIDs(const std::vector<HistoryEntry>& entries)
{
    std::unordered_set<std::int64_t> seen;
    for (const auto& entry : entries)
        if (!seen.insert(entry.ID).second)
            return true;
    return false;
}

// The statements that turn the stored rows into the entries, touching only the rows that differ:
// an answer that repeats what is stored writes nothing, so the user database (and what is kept
// from it, the memo index among them) stays as it was.
std::vector<QKGlobal::SqlStatement> changeStatements(const std::vector<HistoryEntry>& entries)
{
    std::vector<QKGlobal::SqlStatement> statements;
    if (!tableExists()) {
        statements.push_back({ kCreate, {} });
        for (auto& statement : insertStatements(entries))
            statements.push_back(std::move(statement));
        return statements;
    }
    auto stored = storedTexts();
    std::vector<HistoryEntry> changed;
    QKGlobal::SqlParameters gone;
    for (const auto& entry : entries) {
        auto it = stored.find(std::to_string(entry.ID));
        if (it != stored.end()) {
            if (it->second != textOf(entry)) {
                changed.push_back(entry);
                gone.emplace_back(entry.ID);
            }
            stored.erase(it);
        } else {
            changed.push_back(entry);
        }
    }
    for (const auto& [id, text] : stored) {
        std::int64_t value = 0;
        std::from_chars(id.data(), id.data() + id.size(), value);
        gone.emplace_back(value);
    }
    constexpr std::size_t kPerDelete = 500;
    for (std::size_t first = 0; first < gone.size(); first += kPerDelete) {
        QKGlobal::SqlStatement remove { "Delete From HistoryDataBase where ID in (", {} };
        for (std::size_t i = first; i < std::min(gone.size(), first + kPerDelete); ++i) {
            remove.sql += "?,";
            remove.parameters.push_back(gone[i]);
        }
        remove.sql.back() = ')';
        statements.push_back(std::move(remove));
    }
    for (auto& statement : insertStatements(changed))
        statements.push_back(std::move(statement));
    return statements;
}

} // namespace

std::vector<QKGlobal::SqlStatement> insertStatements(const std::vector<HistoryEntry>& entries)
{
    std::vector<QKGlobal::SqlStatement> statements;
    QKGlobal::SqlStatement current { kInsert, {} };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryEntry& entry = entries[i];
        // Plain "?": SQLite looks each numbered "?N" up among those before it, which over a
        // statement of thousands made its preparation the most of a year's store.
        current.sql += "(?,?,?,?,?,?,?),";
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
    // Two entries of one ID cannot both be stored: the answer is refused whole, as its insert would be.
    if (hasRepeatedIDs(entries)) {
        qk::NSLog("history of today: entries repeat an ID, the stored ones are kept");
        return false;
    }
    auto statements = changeStatements(entries);
    if (auto result = statements.empty() ? QKGlobal::TransactionResult { true, 0, {} }
                                         : QKGlobal::SaveTovazodezadDataBaseInTransaction(statements);
        !result.committed) {
        qk::NSLog("history of today: storing failed at statement " + std::to_string(result.completedStatements + 1)
            + ", the stored entries are kept");
        return false;
    }
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject(kRefilledDayKey, qk::Plist(todayTwoDigitDay()), qk::UserDefaults::Write::WithNext);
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
