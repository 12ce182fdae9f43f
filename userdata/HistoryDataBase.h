#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/HistoryEntry.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include <optional>
#include <string>
#include <vector>

// Table HistoryDataBase of the user database: the whole year's entries of history of today,
// refilled at most once per day of the month or when the script changes.
namespace HistoryDataBase {

inline const std::string kCreate = UserDatabaseTables::createStatement(UserDatabaseTables::kHistoryDataBase);
// User-defaults keys: the script of the last requested download, and the two-digit day of the
// month on which the table was last refilled. Both go to the file with its next write (or when
// the application leaves): a crash that loses them only makes the next visit download again.
inline constexpr const char* kScriptKey = "HistoryOfTodayHtml";
inline constexpr const char* kRefilledDayKey = "YearHistorys";
// Rows of the first insert statement; each later one carries one fewer.
inline constexpr std::size_t kFirstStatementRows = 501;

// The multi-row inserts of the entries: entries 0-500 in the first, then 500 in each, the rest in
// the last; every value bound.
std::vector<QKGlobal::SqlStatement> insertStatements(const std::vector<HistoryEntry>& entries);

// Makes the table's rows those of the entries (creating the table the first time) in one
// transaction that writes only the rows that differ (none when the entries are those stored),
// then marks the table fresh for today. With no entries, entries repeating an ID, or when any
// statement fails, the table keeps its rows and is not marked. YES when the new rows are stored.
bool checkHistoryDataBaseExisitORDataIsNew(const std::vector<HistoryEntry>& entries);

// YES when the table was refilled today in the current script, so the day page reads it
// instead of downloading.
bool isFresh();

// The day's headline, the entry of the highest importantSign (ties to the smaller ID): ID,
// dataTime, title, content, URL, ImageTitle; none when the table has no entry for the day.
std::optional<QKGlobal::Row> headline(int month, int day);

// The day's leading entry as the day list's history row: "History", title, picture, ID, page;
// none when the table has no entry for the day.
std::optional<QKGlobal::Row> historyRow(int month, int day);

// The first row of the reference database's history of that day (five fields); empty when it has
// none.
QKGlobal::Row lishiMonth(int month, int day);

} // namespace HistoryDataBase
