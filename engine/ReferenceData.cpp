#include "engine/ReferenceData.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <charconv>
#include <mutex>
#include <unordered_map>

namespace QKGlobal {

namespace {

// So many compiled statements are kept; queries whose text changes with every call (a day
// spliced in) would otherwise pile up.
constexpr std::size_t kKeptStatements = 64;
// The file is only read; a lock is held on it only while a test or a tool writes it.
constexpr int kBusyTimeoutMilliseconds = 1000;

std::string columnText(sqlite3_stmt* statement, int column)
{
    if (column >= sqlite3_column_count(statement))
        return {};
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        // The same decimal text SQLite would make, without its converting the value in place.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement, column)).ptr;
        return std::string(digits, end);
    }
    auto text = sqlite3_column_text(statement, column);
    if (!text)
        return {};
    return std::string(
        reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The one connection to the reference database, for the file it was opened on.
class Reader {
public:
    ~Reader() { close(); }

    qk::Result<Rows> select(const std::string& sql, int fieldCount, const SqlParameters& parameters)
    {
        std::lock_guard guard(m_lock);
        std::string path = ReferenceDatabasePath();
        struct stat status {};
        if (path.empty() || ::stat(path.c_str(), &status) != 0)
            return qk::Error { "cannot open " + path, SQLITE_CANTOPEN };
        if (m_db && (path != m_path || status.st_dev != m_device || status.st_ino != m_inode))
            close();
        if (!m_db) {
            if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
                != SQLITE_OK) {
                sqlite3_close(m_db);
                m_db = nullptr;
                return qk::Error { "cannot open " + path, SQLITE_CANTOPEN };
            }
            sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds);
            m_path = path;
            m_device = status.st_dev;
            m_inode = status.st_ino;
        }
        sqlite3_stmt* statement = prepared(sql);
        if (!statement)
            return lastError();
        Rows rows;
        int step = BindSqlParameters(statement, parameters);
        if (step == SQLITE_OK) {
            while ((step = sqlite3_step(statement)) == SQLITE_ROW)
                rows.push_back(SqlRowOf(statement, fieldCount));
        }
        // Reset at once, so that no read lock is held between calls.
        qk::Result<Rows> result = step == SQLITE_DONE ? qk::Result<Rows>(std::move(rows)) : lastError();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return result;
    }

    void closeNow()
    {
        std::lock_guard guard(m_lock);
        close();
    }

private:
    sqlite3_stmt* prepared(const std::string& sql)
    {
        if (auto kept = m_statements.find(sql); kept != m_statements.end())
            return kept->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK || !statement) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        if (m_statements.size() >= kKeptStatements)
            finalizeAll();
        m_statements.emplace(sql, statement);
        return statement;
    }

    qk::Error lastError() const { return { sqlite3_errmsg(m_db), sqlite3_extended_errcode(m_db) }; }

    void finalizeAll()
    {
        for (auto& [sql, statement] : m_statements)
            sqlite3_finalize(statement);
        m_statements.clear();
    }

    void close()
    {
        finalizeAll();
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    std::mutex m_lock;
    sqlite3* m_db = nullptr;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

Reader& reader()
{
    static Reader instance;
    return instance;
}

Rows rowsOrLogged(qk::Result<Rows> result)
{
    if (!result) {
        qk::logWarning("SQL: " + result.error().message);
        return {};
    }
    return std::move(result.value());
}

} // namespace

std::string ReferenceDatabasePath()
{
    return qk::Sandbox::pathForResource("data", "sqlite3");
}

qk::Result<Rows> SelectReferenceRows(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return reader().select(sql, fieldCount, parameters);
}

Rows SelectDataBySql(const std::string& sql, int fieldCount)
{
    return SelectDataBySql(sql, fieldCount, {});
}

Rows SelectDataBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return rowsOrLogged(SelectReferenceRows(sql, fieldCount, parameters));
}

Rows SelectZRDataBySql(const std::string& sql, const std::string& zrKey)
{
    Rows days;
    if (zrKey.empty())
        return days;
    for (auto& row : rowsOrLogged(SelectReferenceRows(sql, 2))) {
        if (row[1].find(zrKey) != std::string::npos)
            days.push_back({ std::move(row[0]) });
    }
    return days;
}

void CloseReferenceDatabase()
{
    reader().closeNow();
}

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

Row SqlRowOf(sqlite3_stmt* statement, int fieldCount)
{
    Row row;
    row.reserve(fieldCount > 0 ? static_cast<std::size_t>(fieldCount) : 0);
    for (int i = 0; i < fieldCount; ++i)
        row.push_back(columnText(statement, i));
    return row;
}

} // namespace QKGlobal
