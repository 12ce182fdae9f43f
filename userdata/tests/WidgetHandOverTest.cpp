#include "userdata/WidgetHandOver.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using Rows = std::vector<std::vector<std::string>>;

using qk::builtBundle;

// Lets the worker pool finish what the changes so far left it.
void settlePool()
{
    ASSERT_TRUE(qk::testing::pumpUntil([] { return qk::globalJobsInFlight() == 0; }));
}

BmemoRow memoRow(std::int64_t second, const char* title)
{
    MemoInput input;
    input.createSecond = second;
    input.start = input.end = qk::dateFrom(2026, 3, 1, 9, 0);
    input.reminder = ReminderOffset::AtStart;
    input.title = title;
    input.savedAt = qk::Date(double(second));
    return BmemoRow::derive(input);
}

std::uint64_t inodeOf(const std::string& path)
{
    struct stat status { };
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

// SQLite's count of the commits to the file, in its header.
std::uint32_t commitsOf(const std::string& path)
{
    auto version = DatabaseFile::at(path).version();
    return version ? version->changeCounter : 0;
}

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
    settlePool();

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
    settlePool();
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("DailyWords"), "");

    // A copy without its memo table is replaced.
    qk::files::remove(sharedDatabase);
    qk::files::write(sharedDatabase, "");
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    settlePool();
    EXPECT_EQ(fixture::query(sharedDatabase, "select count(*) from bmemo"), (Rows { { "1" } }));

    // Second launch with a good copy: the daily words once more, then never again.
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("DailyWords"), "1");
    qk::files::remove(sharedDailyWords);
    WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
    settlePool();
    EXPECT_FALSE(qk::files::exists(sharedDailyWords));
}

// A FIFO, a link to /dev/zero or a folder where the copy belongs is a damaged copy: replaced by a
// whole one, at the launch and at the refresh of a background. Looking at the first two used to
// wait at SQLite's open for ever, on the main loop; the folder was never cleared, and every
// background failed to copy.
TEST_F(WidgetHandOverTest, ACopyThatIsNoFileIsReplacedAsADamagedOne)
{
    for (auto kind : qk::HostileFiles::kNotAFile) {
        for (bool launch : { true, false }) {
            SCOPED_TRACE(std::string(qk::HostileFiles::describe(kind)) + (launch ? ", at the launch" : ", later"));
            std::filesystem::remove_all(sharedDatabase);
            ASSERT_TRUE(qk::HostileFiles::putInPlaceOfAFile(sharedDatabase, kind));
            if (kind == qk::HostileFiles::NotAFile::Folder) {
                ASSERT_TRUE(qk::files::write(sharedDatabase + "/left", "x"));
            }
            if (launch) {
                WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
                settlePool();
            } else {
                EXPECT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
            }
            EXPECT_EQ(fixture::query(sharedDatabase, "select count(*) from bmemo"), (Rows { { "1" } }));
        }
    }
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
// the worker pool, however many landed before it came to them; a commit by anyone else, to either
// file, makes the copy follow by a whole copy. Once the pool settles the copy holds the user's
// rows, under the same rowids.
TEST_F(WidgetHandOverTest, TheCopyFollowsEachChangeOfTheStoreAndEveryOtherCommit)
{
    std::string user = QKGlobal::UserDatabasePath();
    auto copyIsTheUsers = [&](const char* step) {
        SCOPED_TRACE(step);
        settlePool();
        EXPECT_EQ(fixture::query(sharedDatabase, "select rowid, * from bmemo"),
            fixture::query(user, "select rowid, * from bmemo"));
        EXPECT_EQ(fixture::integrityCheck(sharedDatabase), "ok");
    };
    auto inode = [&] { return inodeOf(sharedDatabase); };
    auto memo = memoRow;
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

    // Several changes at once: the copy takes them all in place.
    auto before = inode();
    ASSERT_TRUE(BmemoStore::insert(memo(1700000000, "one")).saved());
    ASSERT_TRUE(BmemoStore::insert(memo(1700000100, "two")).saved());
    ASSERT_TRUE(BmemoStore::update(memo(1700000000, "one changed")).saved());
    ASSERT_TRUE(BmemoStore::remove(1600000000).saved());
    copyIsTheUsers("several changes in one pass");
    EXPECT_EQ(inode(), before);

    // Another connection's commit between two waiting changes is not skipped over.
    ASSERT_TRUE(BmemoStore::insert(memo(1700000200, "three")).saved());
    fixture::execute(user, "insert into bmemo(createtime,title) values(1400000001000,'between them')");
    ASSERT_TRUE(BmemoStore::update(memo(1700000200, "three changed")).saved());
    copyIsTheUsers("another commit between waiting changes");

    // Going to the background finishes what waits, on the thread that asks.
    ASSERT_TRUE(BmemoStore::remove(1700000100).saved());
    EXPECT_TRUE(WidgetHandOver::followPendingChanges());
    EXPECT_EQ(fixture::query(sharedDatabase, "select rowid, * from bmemo"),
        fixture::query(user, "select rowid, * from bmemo"));
}

// The widget in the middle of a read of its copy: a write into the copy waits until it is done.
// Saves made meanwhile go on at once on the main loop; the copy waits on the worker pool, takes the
// saves that came while it waited in one commit of its own, and holds them all once the pool
// settles.
TEST_F(WidgetHandOverTest, SavesNeverWaitForTheWidgetReadingItsCopy)
{
    std::string user = QKGlobal::UserDatabasePath();
    ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
    auto inode = inodeOf(sharedDatabase);
    auto commits = commitsOf(sharedDatabase);
    sqlite3* widget = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sharedDatabase.c_str(), &widget, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(widget, "BEGIN; select count(*) from bmemo;", nullptr, nullptr, nullptr), SQLITE_OK);

    // Each wait for another connection's lock: counted on the main loop, held on the pool until
    // the widget is done.
    std::atomic<int> mainLoopWaits { 0 }, poolWaits { 0 };
    std::mutex lock;
    std::condition_variable done;
    bool widgetDone = false;
    auto previous = SQLiteDatabase::setBusyWait([&](std::chrono::milliseconds) {
        if (qk::RunLoop::main().isMainThread()) {
            ++mainLoopWaits;
            return;
        }
        ++poolWaits;
        std::unique_lock held(lock);
        done.wait(held, [&] { return widgetDone; });
    });
    auto letTheWidgetGo = [&] {
        if (widget) {
            sqlite3_exec(widget, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(widget);
            widget = nullptr;
        }
        std::lock_guard held(lock);
        widgetDone = true;
        done.notify_all();
    };

    ASSERT_TRUE(BmemoStore::insert(memoRow(1500000000, "first")).saved());
    bool met = qk::testing::pumpUntil([&] { return poolWaits > 0 || mainLoopWaits > 0; });
    EXPECT_TRUE(met);
    ASSERT_TRUE(BmemoStore::insert(memoRow(1500000100, "second")).saved());
    ASSERT_TRUE(BmemoStore::update(memoRow(1500000000, "first changed")).saved());
    ASSERT_TRUE(BmemoStore::insert(memoRow(1500000200, "third")).saved());
    for (int pass = 0; pass < 3; ++pass)
        qk::RunLoop::main().pumpOnce();
    EXPECT_EQ(mainLoopWaits, 0);
    letTheWidgetGo();
    settlePool();
    SQLiteDatabase::setBusyWait(std::move(previous));

    EXPECT_EQ(fixture::query(sharedDatabase, "select rowid, * from bmemo"),
        fixture::query(user, "select rowid, * from bmemo"));
    EXPECT_EQ(fixture::integrityCheck(sharedDatabase), "ok");
    EXPECT_EQ(inodeOf(sharedDatabase), inode) << "written in place";
    EXPECT_EQ(commitsOf(sharedDatabase), commits + 2) << "the first save, then the three that came while it waited";
    EXPECT_EQ(mainLoopWaits, 0);
}

// What a launch finds of the copy: both files as the last run left them, and the copy keeps
// following in place; a user database that moved on after the copy (the run ended between a commit
// and its copy, or another program wrote), a copy changed by anyone else or a record of them that
// cannot be read, and the copy is made anew. Each launch is a run in a home of its own after the
// copy was made, as a process that starts knows nothing of the copy but the files.
TEST_F(WidgetHandOverTest, ALaunchFindsWhatTheCopyMissesFromAnEarlierRun)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& user, const std::string& copy)> betweenRuns;
        bool copiedAnew;
    } cases[] = {
        { "nothing happened", [](const std::string&, const std::string&) {}, false },
        { "a memo committed, the run killed before its copy",
            [](const std::string& user, const std::string&) {
                fixture::execute(user, "insert into bmemo(createtime,title) values(1400000000000,'killed before')");
            },
            true },
        { "the copy changed by someone else",
            [](const std::string&, const std::string& copy) { fixture::execute(copy, "delete from bmemo"); }, true },
        { "the record of the copy damaged",
            [](const std::string&, const std::string& copy) { qk::files::write(copy + ".source", "user 1 2"); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qk::SandboxGuard home { { builtBundle() } };
        std::string user = QKGlobal::UserDatabasePath();
        std::string copy = WidgetHandOver::sharedDatabasePath();
        fixture::createUserDatabase(user, fixture::Shape::Columns37);
        ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
        ASSERT_TRUE(BmemoStore::insert(memoRow(1500000000, "saved")).saved());
        settlePool();
        c.betweenRuns(user, copy);
        {
            // This process's own run elsewhere meanwhile: all it knew of the copy above is gone.
            qk::SandboxGuard elsewhere { { builtBundle() } };
            fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
            ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
        }
        auto inode = inodeOf(copy);

        WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
        settlePool();
        EXPECT_EQ(
            fixture::query(copy, "select rowid, * from bmemo"), fixture::query(user, "select rowid, * from bmemo"));
        EXPECT_EQ(inodeOf(copy) != inode, c.copiedAnew);

        // The next save follows in place.
        inode = inodeOf(copy);
        ASSERT_TRUE(BmemoStore::update(memoRow(1500000000, "saved again")).saved());
        settlePool();
        EXPECT_EQ(
            fixture::query(copy, "select rowid, * from bmemo"), fixture::query(user, "select rowid, * from bmemo"));
        EXPECT_EQ(inodeOf(copy), inode);
    }
}

// The copy follows what the widget reads, its memos: a commit of this process that wrote other
// tables alone (the information page's history of today and its cards) is no reason to copy the
// whole database at the next change of a memo, nor when the program goes to the background, nor at
// the next launch. A commit that wrote memos past the store, or one that may have through a
// trigger, still makes the copy follow whole.
TEST_F(WidgetHandOverTest, ACommitToTablesTheWidgetNeverReadsLeavesTheCopyFollowingInPlace)
{
    auto save = [](const std::string& sql) { ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(sql)); };
    struct Case {
        const char* name;
        std::function<void()> before; // before the copy is made
        std::function<void()> commit;
        bool copiedAnew;
    } cases[] = {
        { "the history of today and the cards", [] {},
            [] {
                ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBaseInTransaction(
                    { { "create table if not exists HistoryDataBase(ID integer primary key, title text)", {} },
                        { "insert into HistoryDataBase(title) values(?1)", { std::string("今天") } } })
                                .committed);
                ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
                    "create table if not exists TabTable(ID integer primary key, TabName varchar)"));
            },
            false },
        { "a table made if missing, already there", [&] { save("create table TabTable(ID integer)"); },
            [&] { save("create table if not exists TabTable(ID integer)"); }, false },
        { "a memo written past the store", [] {},
            [&] { save("insert or replace into bmemo(createtime,title) values(1400000000000,'past the store')"); },
            true },
        { "a trigger that writes memos",
            [&] {
                save("create table Cards(ID integer)");
                save("create trigger cardMemo after insert on Cards begin "
                     "insert or replace into bmemo(createtime,title) values(1400000001000,'by a trigger'); end");
            },
            [&] { save("insert into Cards values(1)"); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qk::SandboxGuard home { { builtBundle() } };
        std::string user = QKGlobal::UserDatabasePath();
        std::string copy = WidgetHandOver::sharedDatabasePath();
        fixture::createUserDatabase(user, fixture::Shape::Columns37);
        c.before();
        ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
        auto inode = inodeOf(copy);
        c.commit();
        ASSERT_TRUE(BmemoStore::insert(memoRow(1500000000, "saved")).saved());
        settlePool();
        EXPECT_EQ(
            fixture::query(copy, "select rowid, * from bmemo"), fixture::query(user, "select rowid, * from bmemo"));
        EXPECT_EQ(inodeOf(copy) != inode, c.copiedAnew);

        // Such a commit last of all: the background and the next launch find the copy current.
        inode = inodeOf(copy);
        c.commit();
        EXPECT_TRUE(WidgetHandOver::followPendingChanges());
        WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp();
        settlePool();
        EXPECT_EQ(
            fixture::query(copy, "select rowid, * from bmemo"), fixture::query(user, "select rowid, * from bmemo"));
        EXPECT_EQ(inodeOf(copy) != inode, c.copiedAnew);
    }
}

} // namespace
