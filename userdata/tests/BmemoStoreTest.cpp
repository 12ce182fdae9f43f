#include "userdata/BmemoStore.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "userdata/QKGlobalReminderLists.h"
#include "userdata/WidgetHandOver.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include "platform/foundation/Sandbox.h"
#include "testing/CompiledStatements.h"
#include "testing/NotificationCount.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <set>

namespace {

class BmemoStoreTest : public qk::SandboxTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(qk::Sandbox::documents());
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    }

    static BmemoRow memo(std::int64_t created, const std::string& title)
    {
        MemoInput input;
        input.createSecond = created;
        input.start = qk::dateFrom(2026, 3, 1, 9, 0);
        input.end = input.start;
        input.reminder = ReminderOffset::Day1;
        input.title = title;
        input.savedAt = qk::Date(double(created));
        return BmemoRow::derive(input);
    }

    // Each change that landed rebuilds today's reminder lists and announces itself once.
    qk::testing::NotificationCount changes { BmemoStore::kDidChangeNotification };
};

TEST_F(BmemoStoreTest, TextsSurviveInsertUpdateAndRead)
{
    auto row = memo(1420070400, "it's");
    row.content = "a 'quoted' \"text\"; --";
    row.pictures = { "1.jpg", "2.jpg" };
    auto inserted = BmemoStore::insert(row);
    ASSERT_TRUE(inserted.saved());
    EXPECT_EQ(inserted.createSecond, 1420070400);

    // Found by createtime/1000, stored in milliseconds.
    auto stored = fixture::query(QKGlobal::UserDatabasePath(),
        "select createtime, title, content, pictures from bmemo where createtime/1000=1420070400");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (std::vector<std::string> { "1420070400000", "it's", row.content.str(), "1.jpg;2.jpg" }));
    EXPECT_EQ(BmemoStore::find(1420070400), row);

    row.title = "it's changed, isn't it";
    ASSERT_TRUE(BmemoStore::update(row).saved());
    EXPECT_EQ(BmemoStore::find(1420070400), row);
    EXPECT_EQ(changes.count(), 2);
    // The widget's copy follows on the worker pool.
    ASSERT_TRUE(qk::testing::pumpUntil([] { return qk::globalJobsInFlight() == 0; }));
    EXPECT_TRUE(std::filesystem::exists(WidgetHandOver::sharedDatabasePath()));
}

// Compiling the statements of a save takes longer than running them: they are compiled ahead, on
// the connection the save runs on, so that a save (the first of a launch too) compiles none. What
// runs is what SQLite saw start on that connection, follow-ups of the commit included; a long run
// of one-off statements in between (a first launch's upgrades) does not push them out.
TEST_F(BmemoStoreTest, ASaveAnEditAndADeleteCompileNoneOfTheStatementsTheyRun)
{
    struct Case {
        const char* name;
        int oneOffStatementsBetween;
    };
    for (const Case& c : { Case { "right after", 0 }, Case { "after many one-off statements", 200 } }) {
        SCOPED_TRACE(c.name);
        QKGlobal::CloseDataBase();
        // Today's reminder lists, as a launch reads them: a save follows them row by row.
        QKGlobal::setReminderBmemoArray();
        QKGlobal::setReminderTiQianBmemoArray();
        BmemoStore::prepareStatements();
        for (int i = 0; i < c.oneOffStatementsBetween; ++i)
            QKGlobal::SelectVireCalendarBySql("select count(*) from bmemo where createtime>" + std::to_string(i), 1);
        auto ahead = qk::testing::compiledStatements();
        std::vector<std::string> ran;
        {
            qk::testing::StatementsRun run;
            auto row = memo(1420070400, "午饭");
            ASSERT_TRUE(BmemoStore::insert(row).saved());
            row.title = "晚饭";
            ASSERT_TRUE(BmemoStore::update(row).saved());
            ASSERT_TRUE(BmemoStore::updateRecord(row).saved());
            ASSERT_TRUE(BmemoStore::remove(row.createSecond).saved());
            ran = run.texts();
        }
        EXPECT_GE(ran.size(), 8u);
        std::set<std::string> compiledBySaves;
        for (const auto& sql : ran) {
            if (!ahead.contains(sql))
                compiledBySaves.insert(sql);
        }
        EXPECT_EQ(compiledBySaves, std::set<std::string> {});
    }
}

TEST_F(BmemoStoreTest, InsertsWithinOneSecondAllLand)
{
    std::vector<std::int64_t> seconds;
    for (const char* title : { "first", "second", "third" })
        seconds.push_back(BmemoStore::insert(memo(1420070400, title)).createSecond);
    EXPECT_EQ(seconds, (std::vector<std::int64_t> { 1420070400, 1420070401, 1420070402 }));
    // A later memo whose own second was taken by the run above moves on past it.
    EXPECT_EQ(BmemoStore::insert(memo(1420070401, "fourth")).createSecond, 1420070403);
    EXPECT_EQ(BmemoStore::find(1420070401)->title, "second");
    EXPECT_EQ(BmemoStore::find(1420070403)->title, "fourth");
}

TEST_F(BmemoStoreTest, MemosAfter2038RoundTrip)
{
    MemoInput input;
    input.createSecond = std::int64_t(qk::dateFrom(2040, 6, 1, 8, 0).timeIntervalSince1970());
    input.start = qk::dateFrom(2040, 6, 2, 9, 30);
    input.end = qk::dateFrom(2040, 6, 9, 18, 0);
    input.reminder = ReminderOffset::Hour1;
    input.savedAt = input.start;
    auto row = BmemoRow::derive(input);
    ASSERT_TRUE(BmemoStore::insert(row).saved());
    EXPECT_EQ(BmemoStore::find(input.createSecond), row);
    EXPECT_EQ(BmemoStore::findRow(input.createSecond)->at(BmemoColumn::time),
        std::to_string(std::int64_t(input.start.timeIntervalSince1970())) + "000");
}

TEST_F(BmemoStoreTest, ChangesToMissingRowsSaySo)
{
    EXPECT_EQ(BmemoStore::update(memo(5, "nobody")).status, BmemoStore::Result::Status::NotFound);
    EXPECT_EQ(BmemoStore::remove(5).status, BmemoStore::Result::Status::NotFound);
    EXPECT_EQ(changes.count(), 0);

    ASSERT_TRUE(BmemoStore::insert(memo(5, "somebody")).saved());
    EXPECT_TRUE(BmemoStore::remove(5).saved());
    EXPECT_FALSE(BmemoStore::findRow(5));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(BmemoStoreTest, AFailureAtAnyWriteLeavesTheRowsBeforeOrAfterAndSaysWhich)
{
    struct Case {
        const char* name;
        std::function<BmemoStore::Result()> change;
    } cases[] = {
        { "insert", [] { return BmemoStore::insert(memo(8, "new")); } },
        { "update", [] { return BmemoStore::update(memo(7, "changed")); } },
        { "remove", [] { return BmemoStore::remove(7); } },
    };
    auto path = QKGlobal::UserDatabasePath();
    auto settlePool = [] { EXPECT_TRUE(qk::testing::pumpUntil([] { return qk::globalJobsInFlight() == 0; })); };
    // The widget's copy follows each change on the worker pool. Without a copy to write the row
    // into in place, it is made whole by plain file writes, which the faulty disk under SQLite
    // does not count: every write counted is the store's own.
    auto prepare = [&] {
        settlePool();
        fixture::createUserDatabase(path, fixture::Shape::Columns37);
        EXPECT_TRUE(BmemoStore::insert(memo(7, "kept")).saved());
        settlePool();
        std::filesystem::remove(WidgetHandOver::sharedDatabasePath());
        changes.reset();
        return fixture::dump(path);
    };
    fixture::FaultyDisk disk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = prepare();
        disk.arm(0);
        ASSERT_TRUE(c.change().saved());
        int writes = disk.writes();
        auto after = fixture::dump(path);
        ASSERT_NE(before, after);
        for (int failAt = 1; failAt <= writes; ++failAt) {
            SCOPED_TRACE(failAt);
            prepare();
            disk.arm(failAt);
            auto result = c.change();
            disk.disarm();
            EXPECT_EQ(fixture::integrityCheck(path), "ok");
            auto now = fixture::dump(path);
            if (result.saved()) {
                EXPECT_EQ(now, after);
                EXPECT_EQ(changes.count(), 1);
            } else {
                EXPECT_EQ(now, before);
                EXPECT_EQ(changes.count(), 0);
                // SQLite's own words reach the caller.
                EXPECT_NE(result.reason.find("disk I/O error"), std::string::npos) << result.reason;
            }
        }
    }
}

} // namespace
