#pragma once

#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"

#include <sqlite3.h>

#include <set>
#include <string>
#include <thread>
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

// Counts the statements run on the user database's connection while it lives (SQLite's trace of
// each statement as it starts), by the thread that made it: the worker pool's, on the same
// connection meanwhile, are not its caller's.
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
        auto* self = static_cast<StatementsRun*>(run);
        if (std::this_thread::get_id() == self->m_thread)
            self->m_texts.push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }

    const std::thread::id m_thread = std::this_thread::get_id();
    std::vector<std::string> m_texts;
};

} // namespace qk::testing
