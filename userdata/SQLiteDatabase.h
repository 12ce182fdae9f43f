#pragma once

#include "engine/QKGlobalDatabase.h"

#include <memory>
#include <string>

struct sqlite3;

// One connection to a database file, for the work that needs more than the gateway's one
// statement per call: transactions, column probes and backups.
class SQLiteDatabase {
public:
    enum class Access { ReadOnly, ReadWrite, Create };
    // Empty when the file cannot be opened. Without Access::Create a missing file stays missing:
    // an empty file where the user database belongs would pass for a database without its seed.
    static std::unique_ptr<SQLiteDatabase> open(const std::string& path, Access access = Access::ReadWrite);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    sqlite3* handle() const { return m_db; }

    // The outcome of one statement: SQLite's result code and message.
    struct Outcome {
        int code = 0;
        std::string message;
        bool ok() const { return code == 0; }
        // A failure that lies in the statement and this database's contents (a key that exists, a
        // column that exists or is missing), as against one of the environment (disk, lock, memory).
        bool isStatementFailure() const;
    };
    // Runs one statement with its values bound to ?1, ?2, …; rows it yields are passed over.
    Outcome execute(const std::string& sql, const QKGlobal::SqlParameters& parameters = {});

    bool hasTable(const std::string& name);

    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMilliseconds = 5000;

private:
    explicit SQLiteDatabase(sqlite3* db);

    sqlite3* m_db { nullptr };
};
