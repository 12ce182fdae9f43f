// Saving the followed cards and their order: the positions and flags each card gets, the choice
// with nothing followed, and a failed write that leaves the table as it was.
#include "engine/QKGlobalSettings.h"
#include "info/TabTable.h"
#include "platform/foundation/Sandbox.h"
#include "testing/FaultyDisk.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<std::string>;

class TabTableSaveTest : public ::testing::Test {
protected:
    TabTableSaveTest()
    {
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        EXPECT_TRUE(TabTable::selectTabForArray());
        EXPECT_TRUE(TabTable::checkHaoDouIsExsiteInTabTable());
    }
    // "ID:TabOrder:Selected" of every row, by ID.
    static Ids table()
    {
        Ids rows;
        for (const auto& row : QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5))
            rows.push_back(row.at(0) + ":" + row.at(3) + ":" + row.at(4));
        return rows;
    }

    // Under every connection the gateway opens; it fails nothing until armed.
    qk::testing::FaultyDisk disk;
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
};

TEST_F(TabTableSaveTest, FollowedCardsTakeTheirPlacesAndTheOthersAreSetAside)
{
    struct Case {
        const char* name;
        Ids followed, unfollowed;
        Ids expected; // ID:TabOrder:Selected of the rows
    };
    const std::vector<Case> cases {
        { "some of each", { "1", "4", "2" }, { "3", "10" },
            { "1:1:1", "2:3:1", "3:100:0", "4:2:1", "5:5:1", "7:4:1", "8:6:1", "10:100:0" } },
        { "all followed", { "10", "8", "7", "5", "4", "3", "2", "1" }, {},
            { "1:8:1", "2:7:1", "3:6:1", "4:5:1", "5:4:1", "7:3:1", "8:2:1", "10:1:1" } },
        { "none followed", {}, { "1", "2", "3", "4", "5", "7", "8", "10" },
            { "1:100:0", "2:100:0", "3:100:0", "4:100:0", "5:100:0", "7:100:0", "8:100:0", "10:100:0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = TabTable::saveSelection(c.followed, c.unfollowed);
        EXPECT_TRUE(result.committed) << result.error.message;
        EXPECT_EQ(table(), c.expected);
    }
    // What the information page reads back: the followed cards in their new order.
    TabTable::saveSelection({ "1", "4", "2" }, { "3", "5", "7", "8", "10" });
    auto rows = TabTable::selectedRows();
    EXPECT_EQ(TabTable::workingOrder(rows, false), (Ids { "1", "4", "2" }));
    EXPECT_EQ(TabTable::unselectedRows().size(), 5u);
}

TEST_F(TabTableSaveTest, AFailedWriteLeavesEveryRowAsItWas)
{
    const Ids after { "1:1:1", "2:3:1", "3:100:0", "4:2:1", "5:100:0", "7:100:0", "8:100:0", "10:100:0" };
    int refused = 0;
    for (int failAt = 1; failAt < 60; ++failAt) {
        SCOPED_TRACE(failAt);
        disk.disarm();
        ASSERT_TRUE(TabTable::saveSelection({ "1", "2", "4", "5", "7", "8" }, { "3", "10" }).committed);
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("update TabTable set TabOrder = 9 where ID = 5"));
        const Ids start = table();
        disk.arm(failAt);
        auto result = TabTable::saveSelection({ "1", "4", "2" }, { "3", "5", "7", "8", "10" });
        bool failed = disk.failed();
        disk.disarm();
        if (!failed) {
            EXPECT_TRUE(result.committed);
            EXPECT_EQ(table(), after);
            break;
        }
        if (result.committed) {
            EXPECT_EQ(table(), after) << "a reported save holds";
            continue;
        }
        ++refused;
        EXPECT_EQ(table(), start);
    }
    // The writes of both statements land at one commit: any of them failing undoes the first too.
    EXPECT_GT(refused, 0);
}

// The second statement refused by the database itself: the first one's new places go too.
TEST_F(TabTableSaveTest, ARefusedSecondStatementTakesTheFirstBackToo)
{
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("create trigger refuse before update of Selected on TabTable "
                                                  "when new.Selected = 0 begin select raise(abort, 'refused'); end"));
    const Ids start = table();
    auto result = TabTable::saveSelection({ "1", "4", "2" }, { "3", "5", "7", "8", "10" });
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(result.completedStatements, 1u);
    EXPECT_EQ(table(), start);
}

} // namespace
