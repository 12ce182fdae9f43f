#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace qk::testing {

// Runs `sql` on the database file at `path` straight through SQLite, bypassing the program's
// gateway: for tests that prepare or damage a file behind the program's back. Like another
// program's connection, it waits for the program's locks, such as the read lock the widget's copy
// holds for a moment on the worker pool after each change.
inline void runSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

} // namespace qk::testing
