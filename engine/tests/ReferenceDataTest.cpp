#include "engine/ReferenceData.h"

#include "platform/foundation/Sandbox.h"
#include "testing/RunSql.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace QKGlobal;

namespace {

using qk::testing::runSql;

bool openUnder(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string().starts_with(folder) && !error)
            return true;
    }
    return false;
}

// A bundle of its own whose reference database holds a few almanac days.
class ReferenceDataTest : public ::testing::Test {
protected:
    ReferenceDataTest()
    {
        runSql(path(),
            "CREATE TABLE JYDATA (JYDATE TEXT, YI TEXT, N INTEGER);"
            "INSERT INTO JYDATA VALUES ('20240101', 'AB8', 1), ('20240102', NULL, 2), ('20240103', 'C8V', 3);");
    }
    ~ReferenceDataTest() override { CloseReferenceDatabase(); }

    std::string path() const { return sandbox.bundle() + "/data.sqlite3"; }

    qk::SandboxGuard sandbox;
};

TEST_F(ReferenceDataTest, RowsTellNothingFoundFromAFailureWithSQLitesReason)
{
    // Exactly the fields asked for: NULL and missing columns read as "", integers as their digits.
    EXPECT_EQ(SelectReferenceRows("select JYDATE, YI, N from JYDATA where JYDATE = ?1", 4, { "20240102" }).value(),
        (Rows { { "20240102", "", "2", "" } }));
    auto nothing = SelectReferenceRows("select JYDATE from JYDATA where 0", 1);
    ASSERT_TRUE(nothing.ok());
    EXPECT_TRUE(nothing.value().empty());

    auto missingTable = SelectReferenceRows("select * from nowhere", 1);
    ASSERT_FALSE(missingTable.ok());
    EXPECT_EQ(missingTable.error().code, SQLITE_ERROR);
    EXPECT_NE(missingTable.error().message.find("no such table"), std::string::npos);
    // A query that fails after some rows fails as a whole, and the read after it works.
    auto halfway = SelectReferenceRows(
        "select JYDATE, case when N = 2 then abs(-9223372036854775808) else 0 end from JYDATA order by N", 2);
    ASSERT_FALSE(halfway.ok());
    EXPECT_NE(halfway.error().message.find("overflow"), std::string::npos) << halfway.error().message;
    EXPECT_TRUE(SelectDataBySql("select JYDATE from JYDATA where 0 = abs(-9223372036854775808)", 1).empty());
    EXPECT_EQ(SelectDataBySql("select JYDATE from JYDATA where YI like ?1", 1, { "%8%" }),
        (Rows { { "20240101" }, { "20240103" } }));
}

TEST_F(ReferenceDataTest, AFileReplacedOrRemovedIsOpenedAfreshAndNeverCreated)
{
    ASSERT_EQ(SelectDataBySql("select count(*) from JYDATA", 1), (Rows { { "3" } }));
    // Another file put in its place (a rename, as an update of the bundle would do).
    std::string replacement = sandbox.bundle() + "/next.sqlite3";
    runSql(replacement, "CREATE TABLE JYDATA (JYDATE TEXT); INSERT INTO JYDATA VALUES ('20250101');");
    std::filesystem::rename(replacement, path());
    EXPECT_EQ(SelectDataBySql("select JYDATE from JYDATA", 1), (Rows { { "20250101" } }));

    ASSERT_TRUE(qk::files::remove(path()));
    auto missing = SelectReferenceRows("select 1", 1);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, SQLITE_CANTOPEN);
    EXPECT_FALSE(qk::files::exists(path()));

    runSql(path(), "CREATE TABLE JYDATA (JYDATE TEXT); INSERT INTO JYDATA VALUES ('20260101');");
    EXPECT_EQ(SelectDataBySql("select JYDATE from JYDATA", 1), (Rows { { "20260101" } }));
    CloseReferenceDatabase();
    EXPECT_FALSE(openUnder(sandbox.bundle()));
}

} // namespace
