#include "userdata/DBManager.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

using fixture::Shape;

class DBManagerTest : public qk::SandboxTest {
protected:
    std::string path() const { return QKGlobal::UserDatabasePath(); }

    // Runs the list and settles the worker pool on the virtual clock; whether the list reported a
    // commit (false when it never reported).
    bool runAndWait(std::vector<DBManager::Statement> statements, DBManager::OnFailure onFailure)
    {
        std::optional<bool> committed;
        DBManager::multithread(std::move(statements), onFailure, [&](bool ok) { committed = ok; });
        clock.advance(0);
        EXPECT_TRUE(committed.has_value());
        return committed.value_or(false);
    }

    qk::testing::VirtualClockGuard clock;
};

TEST_F(DBManagerTest, ProbesTellTheShapeOfTheMemoTable)
{
    struct Case {
        Shape shape;
        bool probeRow;
        int columns;
        bool endsInLastTimeSet;
        bool endsInModifyTime;
    } cases[] = {
        { Shape::Columns35, true, 35, false, false },
        { Shape::Columns36ModifyTime, true, 36, false, true },
        { Shape::Columns36LastTimeSet, true, 36, true, false },
        { Shape::Columns37, true, 37, false, false },
        // A table has columns, but a query without rows tells nothing.
        { Shape::Columns37, false, 0, false, false },
    };
    const std::string probe = "select * from bmemo where createtime = 2";
    for (const auto& c : cases) {
        fixture::createUserDatabase(path(), c.shape, c.probeRow);
        EXPECT_EQ(DBManager::getTablcolumnCount(probe), c.columns) << static_cast<int>(c.shape);
        EXPECT_EQ(DBManager::returnBoolFormodifytime(probe), c.endsInLastTimeSet) << static_cast<int>(c.shape);
        EXPECT_EQ(DBManager::returnBoolForlastTimeSet(probe), c.endsInModifyTime) << static_cast<int>(c.shape);
    }
}

TEST_F(DBManagerTest, TablesAndRowsReadByColumnName)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    fixture::execute(path(), "insert into bmemo(createtime, title, content, cycle) values(10, 'a', NULL, 4)");
    fixture::execute(path(), "insert into bmemo(createtime, title, cycle) values(11, 'b', 6)");

    EXPECT_TRUE(DBManager::isTableExist("bmemo"));
    EXPECT_FALSE(DBManager::isTableExist("message_table"));
    EXPECT_TRUE(DBManager::createTable());
    EXPECT_TRUE(DBManager::isTableExist("message_table"));
    EXPECT_TRUE(DBManager::createTable()) << "an existing table is left as it is";
    EXPECT_NE(DBManager::getCreateTableSQL("select sql from sqlite_master where name = 'message_table'")
                  .find("[message_id] TEXT PRIMARY KEY"),
        std::string::npos);

    // Columns are taken by name whatever the query's order; NULL and absent columns read as "".
    auto rows
        = DBManager::selectMessageByMessageId("select cycle, title, createtime from bmemo where createtime >= 10");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 35u);
    EXPECT_EQ(rows[0][0], "10");
    EXPECT_EQ(rows[0][3], "a");
    EXPECT_EQ(rows[0][4], "");
    EXPECT_EQ(rows[0][32], "4");
    auto last
        = DBManager::selectMessageByMessageIdArray({ "select * from bmemo where createtime >= 10 order by createtime",
            "select * from bmemo where createtime = 99", "select * from bmemo where createtime = 11" });
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last.at("1")[3], "b");
    EXPECT_EQ(last.at("3")[32], "6");
    EXPECT_FALSE(last.count("2"));
}

TEST_F(DBManagerTest, ProbesNeverCreateTheDatabase)
{
    EXPECT_EQ(DBManager::getTablcolumnCount("select * from bmemo where createtime = 2"), 0);
    EXPECT_FALSE(qk::files::exists(path()));
}

TEST_F(DBManagerTest, AStatementThatFailsByItsContentIsPassedOverOrRollsTheListBack)
{
    auto list = [] {
        return std::vector<DBManager::Statement> {
            { "insert into file(filename) values(?)", { std::string("甲") } },
            { "insert into file(filename) values(?)", { std::string("乙") } },
            { "insert into bmemo(createtime) values(2)", {} }, // the probe row exists already
            { "insert into file(filename) values(?)", { std::string("丙'); drop table file; --") } },
        };
    };
    struct Case {
        DBManager::OnFailure onFailure;
        bool committed;
        std::vector<std::string> names;
    } cases[] = {
        { DBManager::OnFailure::PassOver, true, { "随记", "甲", "乙", "丙'); drop table file; --" } },
        { DBManager::OnFailure::RollBack, false, { "随记" } },
    };
    for (const auto& c : cases) {
        fixture::createUserDatabase(path(), Shape::Columns37);
        EXPECT_EQ(runAndWait(list(), c.onFailure), c.committed);
        std::vector<std::string> names;
        for (const auto& row : fixture::query(path(), "select filename from file order by rowid"))
            names.push_back(row[0]);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(DBManagerTest, AnEmptyListCommitsAndTouchesNothing)
{
    EXPECT_TRUE(runAndWait({}, DBManager::OnFailure::RollBack));
    EXPECT_FALSE(qk::files::exists(path()));
}

TEST_F(DBManagerTest, AListThatMeetsAnotherWritersLockWaitsForIt)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN IMMEDIATE; insert into file(filename) values('先')", nullptr, nullptr, nullptr),
        SQLITE_OK);

    std::atomic<int> committed { -1 };
    DBManager::multithread({ { "insert into file(filename) values('后')", {} } }, DBManager::OnFailure::RollBack,
        [&](bool ok) { committed = ok; });
    // Release the lock only once the list is known to be waiting on it.
    auto waiting = [&] {
        auto lines = sandbox.logLines();
        return std::any_of(lines.begin(), lines.end(),
            [](const std::string& line) { return line.find("数据库忙，等待") != std::string::npos; });
    };
    while (!waiting())
        std::this_thread::yield();
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    clock.advance(0);
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(fixture::query(path(), "select filename from file order by rowid"),
        (std::vector<std::vector<std::string>> { { "随记" }, { "先" }, { "后" } }));
}

} // namespace
