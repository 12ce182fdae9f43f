/*
 * Builds small SQLite user databases and reads them back as text that tests can compare. Each
 * helper opens its own connection and closes it before returning, so no lock outlives a call.
 * Creation goes through the single-statement runner, while the readers all rest on one query
 * function. Errors are reported as test failures and not thrown, so a caller carries on after
 * them.
 */
#include "userdata/tests/UserDatabaseFixture.h"
#include "userdata/UserDatabaseTables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fixture {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

const std::string kCreate35
    = UserDatabaseTables::createStatement(UserDatabaseTables::kBmemo, UserDatabaseTables::kRebuiltMemoColumns);

// Another program's connection: it waits for this program's locks as programs do, such as the
// read lock the widget's copy holds for a moment on the worker pool after each change.
struct Db {
    explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE)
    {
        // SQLite normally hands back a handle even when opening fails, which is why the message
        // can be read from it and the destructor still closes it.
        if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(handle);
        sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
    }
    ~Db() { sqlite3_close(handle); }
    sqlite3* handle { nullptr };
};

// The returned string is a copy, because SQLite's buffer lasts only until the next step or
// finalize. A stored text "NULL" looks the same as a null value.
std::string text(sqlite3_stmt* statement, int column)
{
    auto value = sqlite3_column_text(statement, column);
    return value ? reinterpret_cast<const char*>(value) : "NULL";
}

} // namespace

// Compiles and steps one statement per call; a row it may return is accepted but not read.
void execute(const std::string& path, const std::string& sql, const QKGlobal::SqlParameters& parameters)
{
    Db db(path);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db.handle);
    for (size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, so parameters[0] binds to the first question mark. A
        // value that is no integer, text or real stays unbound, which SQLite treats as NULL.
        int index = static_cast<int>(i + 1);
        if (auto integer = std::get_if<std::int64_t>(&parameters[i]))
            sqlite3_bind_int64(statement, index, *integer);
        else if (auto textValue = std::get_if<std::string>(&parameters[i]))
            sqlite3_bind_text(statement, index, textValue->c_str(), -1, SQLITE_TRANSIENT);
        else if (auto real = std::get_if<double>(&parameters[i]))
            sqlite3_bind_double(statement, index, *real);
    }
    int step = sqlite3_step(statement);
    EXPECT_TRUE(step == SQLITE_DONE || step == SQLITE_ROW) << sql << ": " << sqlite3_errmsg(db.handle);
    // Must come before db goes out of scope: sqlite3_close refuses to close a connection that
    // still has an open statement.
    sqlite3_finalize(statement);
}

void createUserDatabase(const std::string& path, Shape shape, bool probeRow, const std::vector<std::string>& categories)
{
    // A journal or WAL left from an earlier database could otherwise be applied to the new file of
    // the same name.
    for (const char* suffix : { "", "-journal", "-wal", "-shm" })
        std::filesystem::remove(path + suffix);
    {
        // Creates the file and closes it at once, since execute opens without the create flag.
        Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    execute(path, kCreate35);
    // Columns37 passes both conditions and gets modifytime before lastTimeSet, 35 + 1 + 1 columns;
    // each 36-column shape passes just one.
    if (shape == Shape::Columns36ModifyTime || shape == Shape::Columns37)
        execute(path, "alter table bmemo add modifytime long;");
    if (shape != Shape::Columns35 && shape != Shape::Columns36ModifyTime)
        execute(path, "alter table bmemo add lastTimeSet long;");
    execute(path, "CREATE TABLE file (filename varchar)");
    for (const auto& name : categories)
        execute(path, "insert into file(filename) values(?)", { name });
    if (probeRow)
        execute(path,
            "insert into bmemo(createtime,time,memo_type,title,smonth,sdate,cycle,country) "
            "values(2,'1',5,'元旦',0,1,4,1)");
}

std::vector<std::vector<std::string>> query(const std::string& path, const std::string& sql)
{
    // Read-write, as the application opens it: a journal left by a failed commit is rolled back.
    Db db(path);
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db.handle);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.push_back(text(statement, i));
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

std::vector<std::string> columnNames(const std::string& path, const std::string& table)
{
    std::vector<std::string> names;
    for (const auto& row : query(path, "select name from pragma_table_info('" + table + "')"))
        names.push_back(row[0]);
    return names;
}

// Names and values are paired by position, which works because both lists follow the table's
// column order. The table needs a createtime column; the probe row's line contains "createtime=2
// ", and each pair ends in a space.
std::vector<std::string> dump(const std::string& path, const std::string& table)
{
    auto names = columnNames(path, table);
    std::vector<std::string> lines;
    for (const auto& row : query(path, "select * from " + table + " order by createtime")) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += names[i] + "=" + row[i] + " ";
        lines.push_back(line);
    }
    return lines;
}

// Gives "ok" for a sound database, otherwise the first problem SQLite lists, or an empty string
// when the query returned no row.
std::string integrityCheck(const std::string& path)
{
    auto rows = query(path, "PRAGMA integrity_check");
    return rows.empty() ? "" : rows[0][0];
}

} // namespace fixture
