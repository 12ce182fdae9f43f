#pragma once

#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalMemoQueries.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace qk::testing {

// The texts of the statements compiled and kept on the user database's connection, as the next
// call through the gateway finds it.
inline std::set<std::string> compiledStatements()
{
    std::set<std::string> texts;
    QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
        .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) {
            for (sqlite3_stmt* statement = sqlite3_next_stmt(connection.handle(), nullptr); statement;
                 statement = sqlite3_next_stmt(connection.handle(), statement))
                texts.insert(sqlite3_sql(statement));
            return qk::Done {};
        });
    return texts;
}

// Those of `compiled` that a save, an edit or a delete of one memo runs, and today's reminder
// lists after it: the store's own writes and look-ups and the reminders' queries of one row.
inline std::vector<std::string> statementsOfASave(const std::set<std::string>& compiled)
{
    const auto ofSecond = QKGlobal::rowsOfSecondStatements();
    std::vector<std::string> found;
    for (const auto& sql : compiled) {
        bool store = sql.starts_with("INSERT INTO bmemo") || sql.starts_with("UPDATE bmemo")
            || sql.starts_with("DELETE FROM bmemo") || sql.starts_with("WITH RECURSIVE");
        if (store || std::ranges::find(ofSecond, sql) != ofSecond.end())
            found.push_back(sql);
    }
    return found;
}

// Counts the statements run on the user database's connection while it lives (SQLite's trace of
// each statement as it starts).
class StatementsRun {
public:
    StatementsRun() { trace(this); }
    ~StatementsRun() { trace(nullptr); }
    StatementsRun(const StatementsRun&) = delete;
    StatementsRun& operator=(const StatementsRun&) = delete;

    const std::vector<std::string>& texts() const { return m_texts; }

private:
    static void trace(StatementsRun* run)
    {
        QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
            .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) {
                sqlite3_trace_v2(
                    connection.handle(), run ? SQLITE_TRACE_STMT : 0, run ? &StatementsRun::started : nullptr, run);
                return qk::Done {};
            });
    }
    static int started(unsigned, void* run, void* statement, void*)
    {
        static_cast<StatementsRun*>(run)->m_texts.push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }

    std::vector<std::string> m_texts;
};

} // namespace qk::testing
