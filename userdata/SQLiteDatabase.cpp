#include "userdata/SQLiteDatabase.h"

#include "platform/foundation/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

struct BusyWait {
    std::chrono::steady_clock::time_point start;
};

// Waits out another connection's lock in small steps. The first wait of a statement is logged,
// so that a stalled write can be told from a slow one.
int waitWhileBusy(void*, int attempt)
{
    thread_local std::chrono::steady_clock::time_point started;
    auto now = std::chrono::steady_clock::now();
    if (attempt == 0) {
        started = now;
        qk::NSLog("数据库忙，等待");
    }
    if (now - started >= std::chrono::milliseconds(SQLiteDatabase::kBusyTimeoutMilliseconds))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

struct Statement {
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle { nullptr };
};

} // namespace

std::unique_ptr<SQLiteDatabase> SQLiteDatabase::open(const std::string& path, Access access)
{
    if (path.empty())
        return nullptr;
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
        : access == Access::ReadWrite      ? SQLITE_OPEN_READWRITE
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_handler(db, waitWhileBusy, nullptr);
    return std::unique_ptr<SQLiteDatabase>(new SQLiteDatabase(db));
}

SQLiteDatabase::SQLiteDatabase(sqlite3* db)
    : m_db(db)
{
}

SQLiteDatabase::~SQLiteDatabase()
{
    sqlite3_close(m_db);
}

bool SQLiteDatabase::Outcome::isStatementFailure() const
{
    switch (code & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

SQLiteDatabase::Outcome SQLiteDatabase::execute(const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    Statement statement;
    int code = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement.handle, nullptr);
    if (code == SQLITE_OK && statement.handle) {
        code = QKGlobal::BindSqlParameters(statement.handle, parameters);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(statement.handle)) == SQLITE_ROW) { }
            if (code == SQLITE_DONE)
                code = SQLITE_OK;
        }
    }
    if (code == SQLITE_OK)
        return {};
    int extended = sqlite3_extended_errcode(m_db);
    return { (extended & 0xff) == (code & 0xff) ? extended : code, sqlite3_errmsg(m_db) };
}

bool SQLiteDatabase::hasTable(const std::string& name)
{
    Statement statement;
    if (sqlite3_prepare_v2(
            m_db, "select count(*) from sqlite_master where type ='table' and name = ?", -1, &statement.handle, nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement.handle, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return sqlite3_step(statement.handle) == SQLITE_ROW && sqlite3_column_int(statement.handle, 0) > 0;
}
