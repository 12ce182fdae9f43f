/*
 * Checks that a list of statements saved as one transaction takes effect as a whole or not at all,
 * and that the result tells how many statements were completed. The fixture makes one table with a
 * single old row, to be replaced, and one whose trigger refuses negative numbers, so that a
 * statement can fail while it runs and not only when it is compiled. Each outcome is read back
 * through the gateway's ordinary calls.
 */
#include "userdata/QKGlobalDatabase.h"

#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace QKGlobal;

namespace {

class QKGlobalDatabaseTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sqlite3* db = nullptr;
        // A direct open creates the file, which the gateway does not do for a missing database.
        ASSERT_EQ(sqlite3_open(UserDatabasePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                      "CREATE TABLE snapshot (title TEXT); INSERT INTO snapshot VALUES ('old');"
                      "CREATE TABLE guarded (n INTEGER);"
                      "CREATE TRIGGER refuse BEFORE INSERT ON guarded WHEN NEW.n < 0 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }

    Rows snapshot() { return SelectVireCalendarBySql("select title from snapshot order by rowid", 1); }

    qk::SandboxGuard sandbox;
};

TEST_F(QKGlobalDatabaseTransactionTest, CommitsEveryStatementTogether)
{
    // Dropping and creating tables belongs to the transaction in SQLite, so the replaced table
    // appears together with its rows.
    const std::string quoted = "Tom's \"day\"'); drop table snapshot; --";
    auto result = SaveTovazodezadDataBaseInTransaction({
        { "drop table if exists snapshot", {} },
        { "create table snapshot (title TEXT)", {} },
        { "insert into snapshot values (?1), (?2)", { quoted, "二" } },
    });
    EXPECT_TRUE(result.committed);
    EXPECT_EQ(result.completedStatements, 3u);
    EXPECT_EQ(snapshot(), (Rows { { quoted }, { "二" } }));
}

TEST_F(QKGlobalDatabaseTransactionTest, AFailingStatementUndoesTheOnesBefore)
{
    struct Case {
        const char* name;
        SqlStatement failing;
    };
    // Each case fails for its own reason. The last one inserts 1, which the trigger would accept,
    // so only the surplus value can make it fail.
    const Case cases[] {
        { "refused by the database", { "insert into guarded values (?1)", { std::int64_t { -1 } } } },
        { "does not compile", { "insert into nowhere values (1)", {} } },
        { "yields a row", { "select title from snapshot", {} } },
        { "binds too many values", { "insert into guarded values (?1)", { std::int64_t { 1 }, std::int64_t { 2 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = SaveTovazodezadDataBaseInTransaction({
            { "delete from snapshot", {} },
            { "insert into snapshot values ('new')", {} },
            c.failing,
            { "insert into snapshot values ('never')", {} },
        });
        EXPECT_FALSE(result.committed);
        // The delete and the first insert were completed; the failing statement is not counted,
        // and the one after it never runs.
        EXPECT_EQ(result.completedStatements, 2u);
        EXPECT_EQ(snapshot(), (Rows { { "old" } }));
        EXPECT_TRUE(SelectVireCalendarBySql("select n from guarded", 1).empty());
    }
    // The database is usable afterwards: nothing was left open or locked.
    EXPECT_TRUE(SaveTovazodezadDataBase("insert into snapshot values ('after')"));
}

TEST_F(QKGlobalDatabaseTransactionTest, WithoutADatabaseNothingRuns)
{
    // The statement would succeed in a newly created file, so the failure shows that none is made.
    std::remove(UserDatabasePath().c_str());
    auto result = SaveTovazodezadDataBaseInTransaction({ { "create table t (n)", {} } });
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(result.completedStatements, 0u);
}

} // namespace
