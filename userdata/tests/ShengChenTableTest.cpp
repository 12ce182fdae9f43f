// The saved birth records: made on first use, inserted, renamed and deleted with bound values.
#include "userdata/ShengChenTable.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ShengChenTableTest : public qk::SandboxTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(qk::Sandbox::documents());
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    }
    bool logged(const std::string& text)
    {
        auto lines = sandbox.logLines();
        return std::any_of(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(ShengChenTableTest, TheFirstUseMakesTheTableAndLaterOnesFindIt)
{
    EXPECT_TRUE(ShengChenTable::all().empty()); // no table yet: no rows, no failure shown
    EXPECT_TRUE(ShengChenTable::ensureExists());
    EXPECT_TRUE(logged("ShengChenTable创建成功！"));
    EXPECT_TRUE(ShengChenTable::ensureExists());
    EXPECT_TRUE(logged("ShengChenTable已经存在！"));
    EXPECT_EQ(fixture::columnNames(QKGlobal::UserDatabasePath(), "ShengChenTable"),
        (std::vector<std::string> { "ID", "Name", "Year", "Month", "Day", "Hour", "HourString", "GNFlag" }));
}

TEST_F(ShengChenTableTest, NamesWithQuotesAreStoredAsTypedAndRenamingKeepsTheRest)
{
    ASSERT_TRUE(ShengChenTable::ensureExists());
    ASSERT_TRUE(ShengChenTable::insert({ "O'Brien", 1930, 1, 3, 0, "上午12:30", 0 }));
    ASSERT_TRUE(ShengChenTable::insert({ "x'); DROP TABLE ShengChenTable; --", 2023, 3, 26, 13, "下午1:05", 1 }));
    using Record = ShengChenTable::Record;
    auto rows = ShengChenTable::all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].record, (Record { "O'Brien", 1930, 1, 3, 0, "上午12:30", 0 }));
    EXPECT_EQ(rows[1].record.name, "x'); DROP TABLE ShengChenTable; --");
    EXPECT_EQ(rows[1].record.gnFlag, 1);

    EXPECT_EQ(ShengChenTable::renameOrInsert(2, { "Anne 'Nan'", 1999, 1, 1, 1, "x", 0 }), 2);
    rows = ShengChenTable::all();
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(rows[1].record, (Record { "Anne 'Nan'", 2023, 3, 26, 13, "下午1:05", 1 }));

    // The same person saved twice is two records.
    ASSERT_TRUE(ShengChenTable::insert({ "O'Brien", 1930, 1, 3, 0, "上午12:30", 0 }));
    EXPECT_EQ(ShengChenTable::all().size(), 3u);
    ASSERT_TRUE(ShengChenTable::remove(1));
    rows = ShengChenTable::all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[1].id, 3);

    // Saved again after its deletion, a record is stored anew rather than reported saved.
    EXPECT_EQ(ShengChenTable::renameOrInsert(1, { "Again", 1930, 1, 3, 0, "上午12:30", 0 }), 4);
    rows = ShengChenTable::all();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].id, 4);
    EXPECT_EQ(rows[2].record, (Record { "Again", 1930, 1, 3, 0, "上午12:30", 0 }));
}

} // namespace
