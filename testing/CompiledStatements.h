#pragma once

#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"

#include <sqlite3.h>

#include <mutex>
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
// connection meanwhile, are not its caller's. The trace stays on the connection it was set on,
// which the file's pool may hand to another caller, or keep, after this run has ended: what it
// reports goes to the run alive then, if any, never to one that has gone.
class StatementsRun {
public:
    StatementsRun()
    {
        {
            std::lock_guard guard(lock());
            current() = this;
        }
        QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
            .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [](SQLiteDatabase& connection) {
                sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, &StatementsRun::started, nullptr);
                return qk::Done {};
            });
    }
    ~StatementsRun()
    {
        std::lock_guard guard(lock());
        current() = nullptr;
    }
    StatementsRun(const StatementsRun&) = delete;
    StatementsRun& operator=(const StatementsRun&) = delete;

    const std::vector<std::string>& texts() const { return m_texts; }

private:
    static std::mutex& lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    static StatementsRun*& current()
    {
        static StatementsRun* run = nullptr;
        return run;
    }
    static int started(unsigned, void*, void* statement, void*)
    {
        std::lock_guard guard(lock());
        StatementsRun* self = current();
        if (self && std::this_thread::get_id() == self->m_thread)
            self->m_texts.push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }

    const std::thread::id m_thread = std::this_thread::get_id();
    std::vector<std::string> m_texts;
};

} // namespace qk::testing
