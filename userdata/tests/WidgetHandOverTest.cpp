#include "userdata/WidgetHandOver.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

using Rows = std::vector<std::vector<std::string>>;

using qk::builtBundle;

// The built bundle, for its ExtensionData.sqlite3.
class WidgetHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QKGlobal::ResetGlobalDictionaries();
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    }
    void TearDown() override { QKGlobal::ResetGlobalDictionaries(); }

    qk::SandboxGuard sandbox { { builtBundle() } };
    std::string sharedDatabase = WidgetHandOver::sharedDatabasePath();
    std::string sharedDailyWords = WidgetHandOver::sharedDailyWordsPath();
};

TEST_F(WidgetHandOverTest, TheContainerHoldsBothDatabasesAndTheSuiteKeys)
{
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    WidgetHandOver::writeSuiteKeys();

    EXPECT_EQ(fixture::query(sharedDatabase, "select createtime from bmemo"), (Rows { { "2" } }));
    EXPECT_EQ(fixture::query(sharedDailyWords, "select words from DailyWords where time = '0101'").size(), 1u);
    auto& suite = qk::UserDefaults::suite(WidgetHandOver::kAppGroup);
    EXPECT_EQ(suite.stringForKey("JTTYPE"), "0");
    EXPECT_EQ(suite.stringForKey("COUNTRY"), WidgetHandOver::countryString());
    EXPECT_EQ(suite.stringForKey("WeatherCity"), "101010100");
    // The suite lives in the container, where the widget reads it once the worker pool wrote it.
    ASSERT_TRUE(qk::testing::pumpUntil([] { return qk::globalJobsInFlight() == 0; }));
    EXPECT_TRUE(qk::files::exists(qk::Sandbox::appGroupContainer(WidgetHandOver::kAppGroup)
        + "/Library/Preferences/group.quillfen.QKCanlendarRurEdurExtension.plist"));
}

TEST_F(WidgetHandOverTest, CountryListsTheShownRegionsEachWithItsComma)
{
    struct Case {
        std::vector<std::string> shown;
        std::string country;
    } cases[] = {
        { { "0", "12" }, "1,100," },
        { {}, "1," },
    };
    for (const auto& c : cases) {
        auto list = qk::Plist::array();
        for (const auto& index : c.shown)
            list.append(index);
        QKGlobal::SetQKSettingsValue("QKSettings_RLJRXS", list);
        EXPECT_EQ(WidgetHandOver::countryString(), c.country);
    }
}

TEST_F(WidgetHandOverTest, ADamagedCopyIsReplacedAndTheDailyWordsAreCopiedOnceMore)
{
    // First launch: both copies, the daily words without the key.
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("DailyWords"), "");

    // A copy without its memo table is replaced.
    qk::files::remove(sharedDatabase);
    qk::files::write(sharedDatabase, "");
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    EXPECT_EQ(fixture::query(sharedDatabase, "select count(*) from bmemo"), (Rows { { "1" } }));

    // Second launch with a good copy: the daily words once more, then never again.
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("DailyWords"), "1");
    qk::files::remove(sharedDailyWords);
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    EXPECT_FALSE(qk::files::exists(sharedDailyWords));
}

TEST_F(WidgetHandOverTest, TheRefreshAfterAMemoChangeCopiesAlsoWhenNoCopyExists)
{
    ASSERT_FALSE(qk::files::exists(sharedDatabase));
    EXPECT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
    EXPECT_EQ(fixture::integrityCheck(sharedDatabase), "ok");
    fixture::execute(QKGlobal::UserDatabasePath(), "insert into bmemo(createtime,title) values(1500000000000,'新')");
    EXPECT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
    EXPECT_EQ(fixture::query(sharedDatabase, "select count(*) from bmemo"), (Rows { { "2" } }));
}

TEST_F(WidgetHandOverTest, ACopyTakenWhileAnotherConnectionWritesOpensCleanly)
{
    std::string user = QKGlobal::UserDatabasePath();
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        sqlite3* db = nullptr;
        sqlite3_open(user.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        // Each transaction adds a memo and its category together; a copy sees both or neither.
        for (long long id = 1500000000000; !stop; id += 1000) {
            std::string sql = "BEGIN IMMEDIATE; insert into bmemo(createtime,title,content) values("
                + std::to_string(id) + ",'t',zeroblob(3000)); insert into file(filename) values('c'); COMMIT;";
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    });
    for (int copy = 0; copy < 20; ++copy) {
        if (!QKGlobal::copyDataBaseFromMainBundleToAppGroup())
            continue;
        SCOPED_TRACE(copy);
        EXPECT_EQ(fixture::integrityCheck(sharedDatabase), "ok");
        auto memos = fixture::query(sharedDatabase, "select count(*) from bmemo");
        auto categories = fixture::query(sharedDatabase, "select count(*) from file");
        ASSERT_EQ(memos.size(), 1u);
        EXPECT_EQ(std::stoll(memos[0][0]), std::stoll(categories[0][0]));
    }
    stop = true;
    writer.join();
}

// After the first copy, the changes through the memo store are written into the copy in place on
// the main loop's next pass, however many landed before it; a commit by anyone else, to either
// file, makes the copy follow by a whole copy. After each pass the copy holds the user's rows,
// under the same rowids.
TEST_F(WidgetHandOverTest, TheCopyFollowsEachChangeOfTheStoreAndEveryOtherCommit)
{
    std::string user = QKGlobal::UserDatabasePath();
    auto copyIsTheUsers = [&](const char* step) {
        SCOPED_TRACE(step);
        qk::RunLoop::main().pumpOnce();
        EXPECT_EQ(fixture::query(sharedDatabase, "select rowid, * from bmemo"),
            fixture::query(user, "select rowid, * from bmemo"));
        EXPECT_EQ(fixture::integrityCheck(sharedDatabase), "ok");
    };
    auto inode = [&] {
        struct stat status { };
        ::stat(sharedDatabase.c_str(), &status);
        return status.st_ino;
    };
    auto memo = [](std::int64_t second, const char* title) {
        MemoInput input;
        input.createSecond = second;
        input.start = input.end = qk::dateFrom(2026, 3, 1, 9, 0);
        input.reminder = ReminderOffset::AtStart;
        input.title = title;
        input.savedAt = qk::Date(double(second));
        return BmemoRow::derive(input);
    };
    ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
    auto first = inode();

    ASSERT_TRUE(BmemoStore::insert(memo(1500000000, "new")).saved());
    copyIsTheUsers("inserted");
    ASSERT_TRUE(BmemoStore::update(memo(1500000000, "changed")).saved());
    copyIsTheUsers("updated");
    EXPECT_EQ(inode(), first);

    fixture::execute(user, "insert into bmemo(createtime,title) values(1400000000000,'by another connection')");
    ASSERT_TRUE(BmemoStore::insert(memo(1600000000, "after it")).saved());
    copyIsTheUsers("after another commit to the user's file");

    fixture::execute(sharedDatabase, "delete from bmemo");
    ASSERT_TRUE(BmemoStore::update(memo(1600000000, "changed after it")).saved());
    copyIsTheUsers("after a commit to the copy");

    ASSERT_TRUE(BmemoStore::remove(1500000000).saved());
    copyIsTheUsers("deleted");

    // Several changes before the loop passes: the copy waits, then takes them all in place.
    auto before = inode();
    auto rowsOfCopy = fixture::query(sharedDatabase, "select rowid, * from bmemo");
    ASSERT_TRUE(BmemoStore::insert(memo(1700000000, "one")).saved());
    ASSERT_TRUE(BmemoStore::insert(memo(1700000100, "two")).saved());
    ASSERT_TRUE(BmemoStore::update(memo(1700000000, "one changed")).saved());
    ASSERT_TRUE(BmemoStore::remove(1600000000).saved());
    EXPECT_EQ(fixture::query(sharedDatabase, "select rowid, * from bmemo"), rowsOfCopy);
    copyIsTheUsers("several changes in one pass");
    EXPECT_EQ(inode(), before);

    // Another connection's commit between two waiting changes is not skipped over.
    ASSERT_TRUE(BmemoStore::insert(memo(1700000200, "three")).saved());
    fixture::execute(user, "insert into bmemo(createtime,title) values(1400000001000,'between them')");
    ASSERT_TRUE(BmemoStore::update(memo(1700000200, "three changed")).saved());
    copyIsTheUsers("another commit between waiting changes");

    // Going to the background writes what waits without the loop.
    ASSERT_TRUE(BmemoStore::remove(1700000100).saved());
    EXPECT_TRUE(WidgetHandOver::followPendingChanges());
    EXPECT_EQ(fixture::query(sharedDatabase, "select rowid, * from bmemo"),
        fixture::query(user, "select rowid, * from bmemo"));
}

} // namespace
