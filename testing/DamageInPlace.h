#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

namespace qk::testing {

// Which page of a table the damage lands on.
enum class TablePage {
    Root, // every read and write of the table meets it
    Leaf, // the fourth leaf: a look at the whole file meets it, a look at the schema does not
};

// Writes noise over the start of one page of `table` in the database file at `path`, as failing
// storage or another program writing behind SQLite's back would, and then puts the file's times
// back as they were (as `touch -r` or `cp -p` do): its size, inode, header and times of access and
// modification are all as before, and only the time of the inode's change moves.
inline void damageInPlace(const std::string& path, const std::string& table, TablePage page)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string sql = page == TablePage::Root
        ? "select rootpage, (select page_size from pragma_page_size) from sqlite_master where name = ?1"
        : "select pageno, (select page_size from pragma_page_size) from dbstat where name = ?1 and pagetype = "
          "'leaf' order by pageno limit 1 offset 3";
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(statement) == SQLITE_ROW;
    off_t at = found ? (sqlite3_column_int64(statement, 0) - 1) * sqlite3_column_int64(statement, 1) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    ASSERT_TRUE(found) << "no such page of " << table;
    ASSERT_GT(at, 0) << "the header page stays";

    struct stat before { };
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::minstd_rand noise(20200523);
    std::string bytes(1500, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(noise());
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    // The kernel's clock for the time of change moves in ticks: a file written within the tick
    // before keeps its time of change until the next one, which the times put back wait for.
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    struct stat after { };
    do {
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_ino, before.st_ino);
}

} // namespace qk::testing
