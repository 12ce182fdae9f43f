#include "engine/QKGlobalDatabase.h"

#include "engine/QKGlobalFestivals.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <sqlite3.h>

#include <mutex>
#include <random>

namespace QKGlobal {

namespace {

constexpr const char* kAppGroup = "group.quillfen.QKCanlendarRurEdurExtension";
// The database manager keeps its own connection to the user database; a call that meets its
// lock waits this long instead of failing at once.
constexpr int kBusyTimeoutMilliseconds = 5000;

// Held for the whole of every call: the gateway is not reentrant, and calls arrive from the main
// thread and from worker queues alike.
std::mutex& gatewayLock()
{
    static std::mutex lock;
    return lock;
}

enum class Access { ReadOnly, ReadWrite };

// Opens without creating: the user database comes into being only as a copy of the seed, and
// an empty file made by an early query would make the provisioning skip that copy for good.
sqlite3* openDatabase(const std::string& path, Access access)
{
    if (path.empty())
        return nullptr;
    sqlite3* db = nullptr;
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    return db;
}

struct Connection {
    explicit Connection(sqlite3* handle)
        : db(handle)
    {
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db;
};

struct Statement {
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle { nullptr };
};

bool prepare(sqlite3* db, const std::string& sql, Statement& statement)
{
    // The text ends at its first NUL, and only its first statement is compiled.
    return sqlite3_prepare_v2(db, sql.c_str(), -1, &statement.handle, nullptr) == SQLITE_OK && statement.handle;
}

bool bind(sqlite3_stmt* statement, const SqlParameters& parameters)
{
    return BindSqlParameters(statement, parameters) == SQLITE_OK;
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    if (column >= sqlite3_column_count(statement))
        return {};
    auto text = sqlite3_column_text(statement, column);
    if (!text)
        return {};
    return std::string(
        reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

Row rowOf(sqlite3_stmt* statement, int fieldCount)
{
    Row row;
    row.reserve(fieldCount > 0 ? static_cast<size_t>(fieldCount) : 0);
    for (int i = 0; i < fieldCount; ++i)
        row.push_back(columnText(statement, i));
    return row;
}

void logFailure(const char* what, sqlite3* db)
{
    qk::logWarning(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "cannot open"));
}

Rows select(
    const std::string& path, Access access, const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    std::lock_guard guard(gatewayLock());
    Connection connection(openDatabase(path, access));
    if (!connection.db) {
        qk::logError("打开数据库失败: " + path);
        return {};
    }
    Statement statement;
    if (!prepare(connection.db, sql, statement) || !bind(statement.handle, parameters)) {
        logFailure("SQL", connection.db);
        return {};
    }
    Rows rows;
    int step;
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW)
        rows.push_back(rowOf(statement.handle, fieldCount));
    if (step != SQLITE_DONE)
        logFailure("SQL", connection.db);
    return rows;
}

enum class FailureLog { Plain, WithCode };

bool exec(const std::string& path, const std::string& sql, const SqlParameters& parameters, FailureLog failureLog)
{
    std::lock_guard guard(gatewayLock());
    Connection connection(openDatabase(path, Access::ReadWrite));
    if (!connection.db) {
        qk::logError("打开数据库失败");
        return false;
    }
    int step = SQLITE_ERROR;
    {
        Statement statement;
        if (prepare(connection.db, sql, statement) && bind(statement.handle, parameters))
            step = sqlite3_step(statement.handle);
    }
    if (step == SQLITE_DONE) {
        qk::NSLog("保存成功");
        return true;
    }
    // Why it failed (a read-only file, a full disk, a lock) goes into the log after the usual line.
    qk::logError((failureLog == FailureLog::WithCode ? std::to_string(step) + "保存失败" : std::string("保存失败")) + ": "
        + sqlite3_errmsg(connection.db));
    return false;
}

} // namespace

std::string UserDatabasePath()
{
    if (qk::Sandbox::home().empty())
        return {};
    return qk::files::join(qk::Sandbox::documents(), "vazodezad.db");
}

std::string ShareDatabasePath()
{
    if (qk::Sandbox::home().empty())
        return {};
    return qk::Sandbox::appGroupContainer(kAppGroup) + "/Library/Caches/vazodezad.db";
}

std::string ReferenceDatabasePath()
{
    return qk::Sandbox::pathForResource("data", "sqlite3");
}

bool SaveTovazodezadDataBase(const std::string& sql)
{
    return SaveTovazodezadDataBase(sql, {});
}

bool SaveTovazodezadDataBase(const std::string& sql, const SqlParameters& parameters)
{
    return exec(UserDatabasePath(), sql, parameters, FailureLog::Plain);
}

TransactionResult SaveTovazodezadDataBaseInTransaction(const std::vector<SqlStatement>& statements)
{
    TransactionResult result;
    std::lock_guard guard(gatewayLock());
    Connection connection(openDatabase(UserDatabasePath(), Access::ReadWrite));
    if (!connection.db) {
        qk::logError("打开数据库失败");
        return result;
    }
    // Immediate: the write lock is taken before the first change, so a busy database fails the
    // whole batch up front instead of half way.
    if (sqlite3_exec(connection.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logFailure("BEGIN", connection.db);
        return result;
    }
    for (const SqlStatement& each : statements) {
        Statement statement;
        if (!prepare(connection.db, each.sql, statement) || !bind(statement.handle, each.parameters)
            || sqlite3_step(statement.handle) != SQLITE_DONE) {
            logFailure("保存失败", connection.db);
            sqlite3_finalize(statement.handle);
            statement.handle = nullptr;
            sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
        ++result.completedStatements;
    }
    if (sqlite3_exec(connection.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logFailure("COMMIT", connection.db);
        sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    result.committed = true;
    return result;
}

bool SaveToDataBase(const std::string& sql)
{
    return exec(ReferenceDatabasePath(), sql, {}, FailureLog::WithCode);
}

Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount)
{
    return SelectVireCalendarBySql(sql, fieldCount, {});
}

Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return select(UserDatabasePath(), Access::ReadWrite, sql, fieldCount, parameters);
}

Rows SelectShareDataBaseBySql(const std::string& sql, int fieldCount)
{
    return SelectShareDataBaseBySql(sql, fieldCount, {});
}

// The widget copy is only read here; opening it read-only never creates a file where the
// hand-over copy will be placed.
Rows SelectShareDataBaseBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return select(ShareDatabasePath(), Access::ReadOnly, sql, fieldCount, parameters);
}

Rows SelectDataBySql(const std::string& sql, int fieldCount)
{
    return SelectDataBySql(sql, fieldCount, {});
}

Rows SelectDataBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return select(ReferenceDatabasePath(), Access::ReadOnly, sql, fieldCount, parameters);
}

Rows SelectZRDataBySql(const std::string& sql, const std::string& zrKey)
{
    Rows days;
    if (zrKey.empty())
        return days;
    for (auto& row : select(ReferenceDatabasePath(), Access::ReadOnly, sql, 2, {})) {
        if (row[1].find(zrKey) != std::string::npos)
            days.push_back({ std::move(row[0]) });
    }
    return days;
}

std::map<std::string, Row> SelectVireCalendarBySqlArray(const std::vector<std::string>& sqls, int fieldCount)
{
    std::map<std::string, Row> firstRows;
    std::lock_guard guard(gatewayLock());
    Connection connection(openDatabase(UserDatabasePath(), Access::ReadWrite));
    if (!connection.db) {
        qk::logError("打开数据库失败");
        return firstRows;
    }
    sqlite3_exec(connection.db, "begin", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < sqls.size(); ++i) {
        Statement statement;
        if (prepare(connection.db, sqls[i], statement) && sqlite3_step(statement.handle) == SQLITE_ROW)
            firstRows[std::to_string(i + 1)] = rowOf(statement.handle, fieldCount);
    }
    sqlite3_exec(connection.db, "commit", nullptr, nullptr, nullptr);
    return firstRows;
}

void readData(std::vector<std::string> sqls, std::shared_ptr<std::vector<std::string>> texts, int month,
    std::shared_ptr<RowsByKey> dic, int flag, std::function<void(const RowsByKey&)> monthMarkers)
{
    qk::dispatchGlobal([sqls = std::move(sqls), texts = std::move(texts), month, dic = std::move(dic), flag,
                           monthMarkers = std::move(monthMarkers)]() mutable {
        RowsByKey rows;
        {
            std::lock_guard guard(gatewayLock());
            Connection connection(openDatabase(UserDatabasePath(), Access::ReadOnly));
            if (!connection.db) {
                qk::logError("Failed to open database: unable to open database file");
            } else {
                std::mt19937 random { std::random_device {}() };
                for (std::size_t i = 0; i < sqls.size(); ++i) {
                    Statement statement;
                    if (prepare(connection.db, sqls[i], statement)) {
                        // A statement without parameters refuses the value, which changes nothing.
                        sqlite3_bind_int64(statement.handle, 1, static_cast<std::int64_t>(random()));
                        if (sqlite3_step(statement.handle) == SQLITE_ROW) {
                            rows[std::to_string(i)] = rowOf(statement.handle, 34);
                            continue;
                        }
                    }
                    qk::logError(std::string("Failed to prepare statement: ") + sqlite3_errmsg(connection.db));
                }
            }
        }
        qk::dispatchMain({},
            [rows = std::move(rows), texts = std::move(texts), month, dic = std::move(dic), flag,
                monthMarkers = std::move(monthMarkers)] {
                if (dic)
                    *dic = rows;
                if (flag == 1) {
                    if (texts)
                        setJieRiToArray(rows, *texts, month);
                } else if (monthMarkers) {
                    monthMarkers(rows);
                }
            });
    });
}

void CloseDataBase() { }

int BindSqlParameters(sqlite3_stmt* statement, const SqlParameters& parameters)
{
    for (size_t i = 0; i < parameters.size(); ++i) {
        int index = static_cast<int>(i + 1);
        const SqlValue& value = parameters[i];
        int result = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value))
            result = sqlite3_bind_null(statement, index);
        else if (auto integer = std::get_if<std::int64_t>(&value))
            result = sqlite3_bind_int64(statement, index, *integer);
        else if (auto real = std::get_if<double>(&value))
            result = sqlite3_bind_double(statement, index, *real);
        else {
            const auto& text = std::get<std::string>(value);
            result = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}

} // namespace QKGlobal
