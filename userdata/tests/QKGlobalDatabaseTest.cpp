/*
 * Drives the database gateway against real SQLite files and checks what its callers get back: rows
 * as lists of texts, a success flag for writes, and an empty result where a plain read fails.
 * Before each test the fixture fills a user database with two memos and a reference database with
 * four dated rows. Most tests go through the gateway's free functions; those that need a
 * connection or the write queue itself take them from DatabaseFileOf. A second, direct SQLite
 * connection plays the other program where locks and outside changes matter. Settings that outlive
 * a test, such as the terminal log level and SQLite's automatic extensions, are put back by the
 * test that changed them.
 */
#include "userdata/QKGlobalDatabase.h"

#include "userdata/DatabaseFile.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "testing/RunSql.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

using namespace QKGlobal;

namespace {

using qk::testing::runSql;

// Resolves each descriptor link in Linux's /proc/self/fd and keeps the targets that begin with the
// folder's path. Pipes and sockets resolve to names that are no paths, so they drop out by
// themselves. A link that cannot be read is skipped through the error code instead of throwing.
std::vector<std::string> openFilesUnder(const std::string& folder)
{
    std::vector<std::string> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        auto target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(folder))
            open.push_back(target);
    }
    return open;
}

class QKGlobalDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The NULL note and the integer country are there for the conversion checks: a NULL has to
        // come back as an empty text and a number as its digits.
        runSql(UserDatabasePath(),
            "CREATE TABLE bmemo (createtime TEXT, title TEXT, country INTEGER, note TEXT);"
            "INSERT INTO bmemo VALUES ('1', '春节', 1, NULL), ('2', '生日', 0, 'x');");
        // Two of the codes share the character 8, one stands alone and one is NULL, which gives
        // the marked-day search a double match, a single match and a row to pass over.
        runSql(referencePath(),
            "CREATE TABLE JYDATA (JYDATE TEXT, YI TEXT);"
            "INSERT INTO JYDATA VALUES ('20240101', 'AB8'), ('20240102', NULL), ('20240103', 'C8V'), ('20240104', "
            "'D');");
    }

    std::string referencePath() const { return sandbox.bundle() + "/data.sqlite3"; }

    // Reads through the gateway, not through a connection of its own, so it shows what the program
    // would see. A failed read looks the same as an empty table here.
    std::vector<std::string> titles()
    {
        std::vector<std::string> result;
        for (const auto& row : SelectVireCalendarBySql("select title from bmemo order by createtime", 1))
            result.push_back(row[0]);
        return result;
    }

    // Built together with the fixture, so it exists before SetUp asks for the database paths.
    qk::SandboxGuard sandbox;
};

// A row always has the width asked for: one selected column with a count of 3 is filled up to {
// "1", "", "" }, and three columns with a count of 1 are cut to the first. SQL that does not
// compile gives the same empty list as a query that finds nothing.
TEST_F(QKGlobalDatabaseTest, RowsHoldExactlyTheRequestedFields)
{
    struct Case {
        const char* sql;
        int fieldCount;
        Rows expected;
    };
    const Case cases[] {
        { "select createtime, title, note from bmemo order by createtime", 3,
            { { "1", "春节", "" }, { "2", "生日", "x" } } },
        { "select country from bmemo order by createtime", 3, { { "1", "", "" }, { "0", "", "" } } },
        { "select createtime, title, country from bmemo where createtime = '2'", 1, { { "2" } } },
        { "select title from bmemo where 0", 2, {} },
        { "selec title from bmemo", 1, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectVireCalendarBySql(c.sql, c.fieldCount), c.expected) << c.sql;
}

// Success means that the statement ran to its end, not that it changed something: the update that
// matches no row counts as success. A select fails because it yields a row, and an empty text
// because there is no statement to run.
TEST_F(QKGlobalDatabaseTest, ExecSucceedsOnlyWhenTheStatementRunsToCompletion)
{
    struct Case {
        const char* sql;
        bool expected;
    };
    const Case cases[] {
        { "update bmemo set title = 'x' where createtime = 'none'", true },
        { "select title from bmemo", false },
        { "insert into nowhere values (1)", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveTovazodezadDataBase(c.sql), c.expected) << c.sql;
    EXPECT_EQ(titles(), (std::vector<std::string> { "春节", "生日" }));
}

TEST_F(QKGlobalDatabaseTest, AFailedWriteLogsWhy)
{
    // The line must carry SQLite's own message after the gateway's prefix, since the caller gets
    // no more than false.
    EXPECT_FALSE(SaveTovazodezadDataBase("insert into nowhere values(1)"));
    auto lines = sandbox.logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
        [](const std::string& line) { return line.find("保存失败: no such table: nowhere") != std::string::npos; }));
}

// Statements turned away by another program's lock, which the launch's notice has told the user
// of, leave the terminal quiet; the log file keeps why each failed. Other failures still show.
TEST_F(QKGlobalDatabaseTest, StatementsTurnedAwayByAnotherProgramsLockStayOffTheTerminal)
{
    sqlite3* other = nullptr;
    // An exclusive transaction keeps readers out as well as writers, so both the select and the
    // update below are turned away.
    ASSERT_EQ(sqlite3_open(UserDatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    DatabaseFileOf(Database::User).markHeldElsewhere();
    qk::setTerminalLog(qk::TerminalLog::WarningsAndErrors);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SelectVireCalendarBySql("select title from bmemo", 1).empty());
    EXPECT_FALSE(SaveTovazodezadDataBase("update bmemo set title = '元宵' where createtime = '1'"));
    std::string held = ::testing::internal::GetCapturedStderr();
    // The lock has to go before the second capture, or the insert would fail for the lock and not
    // for its missing table. The test does not take the mark of being held elsewhere back, so this
    // also shows that the mark silences lock failures alone.
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveTovazodezadDataBase("insert into nowhere values(1)"));
    std::string unrelated = ::testing::internal::GetCapturedStderr();
    qk::setTerminalLog(qk::TerminalLog::Everything);

    EXPECT_EQ(held, "");
    EXPECT_NE(unrelated.find("error: 保存失败: no such table: nowhere"), std::string::npos) << unrelated;
    auto lines = sandbox.logLines();
    // One line for the select and one for the update.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("database is locked") != std::string::npos; }),
        2);
}

TEST_F(QKGlobalDatabaseTest, OnlyTheFirstOfSeveralStatementsRuns)
{
    // SQLite compiles one statement at a time and leaves the rest of the text alone. The second
    // update must therefore change nothing, and the call still reports success for the first.
    EXPECT_TRUE(SaveTovazodezadDataBase("update bmemo set title = 'a' where createtime = '1'; "
                                        "update bmemo set title = 'b' where createtime = '2'"));
    EXPECT_EQ(titles(), (std::vector<std::string> { "a", "生日" }));
    // The same holds for reads: had the trailing delete run, the count of 2 below would be 0.
    EXPECT_EQ(
        SelectVireCalendarBySql("select title from bmemo where createtime = '1'; delete from bmemo", 1).size(), 1u);
    EXPECT_EQ(titles().size(), 2u);
}

TEST_F(QKGlobalDatabaseTest, BoundTextsPassThroughUnchanged)
{
    // Pasted into the SQL, this title would end the literal and drop the table; as a bound value
    // it has to come back character for character.
    const std::string title = "Valentine's Day'); drop table bmemo; --";
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo (createtime, title) values (?1, ?2)", { "3", title }));
    EXPECT_EQ(SelectVireCalendarBySql("select title from bmemo where title = ?1", 1, { title }), (Rows { { title } }));
    // In SQL "= NULL" matches no row, so the query uses "is". The single match is the row just
    // inserted, which was given no country.
    EXPECT_EQ(
        SelectVireCalendarBySql("select count(*) from bmemo where country is ?1", 1, { nullptr }), (Rows { { "1" } }));
    EXPECT_EQ(SelectDataBySql("select JYDATE from JYDATA where YI = ?1", 1, { "AB8" }), (Rows { { "20240101" } }));
}

// The key is looked for inside the second column and only the date is returned: "8" is in AB8 and
// C8V, hence the 1st and the 3rd. An empty key must match nothing, although a plain substring
// search would find it in every text.
TEST_F(QKGlobalDatabaseTest, MarkedDaysAreTheRowsWhoseCodesHoldTheKey)
{
    const char* sql = "select JYDATE, YI from JYDATA order by JYDATE";
    EXPECT_EQ(SelectZRDataBySql(sql, "8"), (Rows { { "20240101" }, { "20240103" } }));
    EXPECT_EQ(SelectZRDataBySql(sql, "D"), (Rows { { "20240104" } }));
    EXPECT_TRUE(SelectZRDataBySql(sql, "").empty());
    EXPECT_TRUE(SelectZRDataBySql(sql, "Z").empty());
}

TEST_F(QKGlobalDatabaseTest, BatchSelectKeepsTheFirstRowOfEachStatement)
{
    // Keys are the statements' positions counted from 1. The second statement finds no row, so "2"
    // is missing and the third keeps its "3". Short rows are filled up to the width here too.
    auto rows = SelectVireCalendarBySqlArray(
        { "select title from bmemo order by createtime", "select title from bmemo where 0", "select 7, 8" }, 2);
    EXPECT_EQ(rows, (std::map<std::string, Row> { { "1", { "春节", "" } }, { "3", { "7", "8" } } }));
}

TEST_F(QKGlobalDatabaseTest, BackgroundReadHandsTheFirstRowsToTheFestivalWriterOrTheMonthMarkers)
{
    // The festival writer reads the statement's index as the day and the fourth field as the title.
    const std::vector<std::string> sqls { "select createtime, '', '', title from bmemo where createtime = '2'",
        "select createtime, '', '', title from bmemo where createtime = '1'", "select * from nowhere",
        "select createtime, '', '', title from bmemo where createtime = ?1" };
    qk::testing::VirtualClockGuard clock;
    for (int flag : { 1, 2 }) {
        auto texts = std::make_shared<std::vector<std::string>>(3, "");
        auto dic = std::make_shared<RowsByKey>();
        std::optional<RowsByKey> markers;
        readData(sqls, texts, 1, dic, flag, [&](const RowsByKey& rows) { markers = rows; });
        // The results are looked at only after the clock has let the queued work run; no time
        // needs to pass for it.
        clock.advance(0);
        // Keys count from 0 here, unlike in the batch select. The fourth statement does compile,
        // but nothing is bound to its ?1, which then stands for NULL and equals no createtime.
        EXPECT_EQ(dic->size(), 2u) << "a statement without a row, or that does not compile, has no entry";
        // The width is fixed at 34, however few columns a statement selects.
        ASSERT_EQ(dic->at("1").size(), 34u);
        EXPECT_EQ(dic->at("1")[3], "春节");
        EXPECT_EQ(dic->at("0")[3], "生日");
        // Flag 1 fills the texts and leaves the callback uncalled; flag 2 does the reverse. In the
        // first case entry "1" lands in the first text, while entry "0" leaves no text behind.
        if (flag == 1) {
            EXPECT_EQ(*texts, (std::vector<std::string> { "春节1", "", "" }));
            EXPECT_FALSE(markers);
        } else {
            EXPECT_EQ(*texts, (std::vector<std::string> { "", "", "" }));
            EXPECT_EQ(markers, *dic);
        }
    }
}

// Goes through the read and write calls once, among them a write that fails because it yields a
// row and a read of a share database that was not created, so that early exits are covered as
// well.
TEST_F(QKGlobalDatabaseTest, NoDatabaseFileStaysOpenAfterClosing)
{
    SelectVireCalendarBySql("select * from bmemo", 2);
    SaveTovazodezadDataBase("update bmemo set note = 'y'");
    SaveTovazodezadDataBase("select 1");
    SelectDataBySql("select * from JYDATA", 2);
    SelectZRDataBySql("select JYDATE, YI from JYDATA", "A");
    SelectShareDataBaseBySql("select 1", 1);
    SelectVireCalendarBySqlArray({ "select 1" }, 1);
    CloseDataBase();
    // The log keeps its file open; no database file stays.
    auto open = openFilesUnder(sandbox.home());
    std::erase(open, sandbox.logFile());
    EXPECT_EQ(open, std::vector<std::string> {});
    EXPECT_EQ(openFilesUnder(sandbox.bundle()), std::vector<std::string> {});
}

TEST_F(QKGlobalDatabaseTest, MissingOrCorruptDatabasesGiveEmptyResultsAndCreateNothing)
{
    EXPECT_TRUE(SelectShareDataBaseBySql("select 1", 1).empty());
    EXPECT_FALSE(qk::files::exists(ShareDatabasePath()));

    ASSERT_TRUE(qk::files::remove(UserDatabasePath()));
    EXPECT_TRUE(SelectVireCalendarBySql("select 1", 1).empty());
    // A default SQLite open would create the file and let this statement succeed; the gateway must
    // fail and leave the path empty.
    EXPECT_FALSE(SaveTovazodezadDataBase("create table t (a)"));
    EXPECT_FALSE(qk::files::exists(UserDatabasePath()));

    // SQLite finds out that a file is no database only when it reads it, after the open. The text
    // must survive both reads unchanged.
    ASSERT_TRUE(qk::files::write(referencePath(), "not a database, only text"));
    EXPECT_TRUE(SelectDataBySql("select * from JYDATA", 2).empty());
    EXPECT_TRUE(SelectZRDataBySql("select JYDATE, YI from JYDATA", "A").empty());
    EXPECT_EQ(qk::files::read(referencePath()), "not a database, only text");
    EXPECT_FALSE(sandbox.logLines().empty());
}

TEST_F(QKGlobalDatabaseTest, AQueryThatFailsAfterSomeRowsFailsAsAWhole)
{
    // abs() of the smallest integer overflows, on the second row only.
    const char* sql = "select title, case when createtime = '2' then abs(-9223372036854775808) else 0 end "
                      "from bmemo order by createtime";
    // SelectRows tells a failure from an empty answer, while SelectVireCalendarBySql turns both
    // into no rows. The first row was already read when the second overflowed, and it must not be
    // handed out.
    auto result = SelectRows(Database::User, sql, 2);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("overflow"), std::string::npos) << result.error().message;
    EXPECT_TRUE(SelectVireCalendarBySql(sql, 2).empty()) << "no half of an answer";

    auto nothing = SelectRows(Database::User, "select title from bmemo where 0", 1);
    ASSERT_TRUE(nothing.ok()) << "finding nothing is no failure";
    EXPECT_TRUE(nothing.value().empty());
    EXPECT_FALSE(SelectRows(Database::User, "select title from nowhere", 1).ok());
}

TEST_F(QKGlobalDatabaseTest, AFileReplacedOnDiskIsReadAfresh)
{
    // This first read leaves a connection open. A removed file stays readable through an open
    // descriptor, so without a look at the path the old rows would still come back.
    ASSERT_EQ(titles().size(), 2u);
    ASSERT_TRUE(qk::files::remove(UserDatabasePath()));
    EXPECT_TRUE(SelectVireCalendarBySql("select title from bmemo", 1).empty()) << "a removed file has no rows";
    runSql(
        UserDatabasePath(), "CREATE TABLE bmemo (createtime TEXT, title TEXT); INSERT INTO bmemo VALUES ('9', '新');");
    EXPECT_EQ(titles(), (std::vector<std::string> { "新" }));
    // A change another connection commits is seen by the kept connection too.
    runSql(UserDatabasePath(), "UPDATE bmemo SET title = '改'");
    EXPECT_EQ(titles(), (std::vector<std::string> { "改" }));
}

TEST_F(QKGlobalDatabaseTest, AWriteHeldOnOneFileLeavesReadsOfAnotherFree)
{
    DatabaseFile& user = DatabaseFileOf(Database::User);
    std::promise<void> open;
    std::promise<void> release;
    std::thread worker([&] {
        // The worker sits in the file's write queue, in its connection and in an open transaction
        // all at once, which is the most that a write can hold.
        user.writes().sync([&] {
            user.withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) {
                return connection.transaction([&](SQLiteDatabase& db) {
                    bool inserted = db.run("insert into bmemo (createtime, title) values ('3', '长')").ok();
                    // Signalled after the insert, so the transaction has already written when the
                    // main thread goes on.
                    open.set_value();
                    release.get_future().wait();
                    return inserted;
                });
            });
        });
    });
    open.get_future().wait();
    // The worker still holds its transaction: the read must not wait for it.
    EXPECT_EQ(SelectDataBySql("select JYDATE from JYDATA where YI = 'D'", 1), (Rows { { "20240104" } }));
    // Comes after the read on purpose: if the read needed anything the worker holds, the two would
    // wait for each other.
    release.set_value();
    worker.join();
    // The worker returned the insert's success, on which the transaction commits: the two memos of
    // the fixture and the new one.
    EXPECT_EQ(titles().size(), 3u);
}

TEST_F(QKGlobalDatabaseTest, AWriteWaitingForAnotherConnectionLeavesTheFileToOtherCallers)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(UserDatabasePath().c_str(), &other), SQLITE_OK);
    // The waiting write looks at the file now and then; the other program's commit may meet one of
    // those looks and waits it out, as a program with its own busy handler does.
    sqlite3_busy_timeout(other, 5000);
    // BEGIN IMMEDIATE takes the write lock at once but still lets others read, so the gateway's
    // write has to wait while the select below can go through.
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN IMMEDIATE; update bmemo set note = 'other'", nullptr, nullptr, nullptr), SQLITE_OK);
    auto write = std::async(std::launch::async,
        [] { return SaveTovazodezadDataBase("update bmemo set title = '后' where createtime = '1'"); });
    auto waiting = [&] {
        auto lines = sandbox.logLines();
        return std::any_of(lines.begin(), lines.end(),
            [](const std::string& line) { return line.find("数据库忙，等待") != std::string::npos; });
    };
    // The log line is the sign that the write has begun to wait. Reading earlier could pass before
    // the write had touched the file, and would prove nothing.
    while (!waiting())
        std::this_thread::yield();
    // The write cannot finish before the other connection commits, which happens after this read;
    // had it kept the file's lock through its wait, the read would wait out its time-out and the
    // write would fail.
    EXPECT_EQ(titles(), (std::vector<std::string> { "春节", "生日" }));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(write.get());
    // Neither update is lost: the other connection changed the notes and this one a title.
    EXPECT_EQ(titles(), (std::vector<std::string> { "后", "生日" }));
}

TEST_F(QKGlobalDatabaseTest, WritesQueuedFromManyThreadsLandInTheOrderQueued)
{
    runSql(UserDatabasePath(), "CREATE TABLE sequence (n INTEGER)");
    DatabaseFile& user = DatabaseFileOf(Database::User);
    std::mutex order;
    int next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                // Taking a number and queueing its write form one step under the lock. Otherwise a
                // thread could take 5, be overtaken by the one with 6, and queue its write second.
                std::lock_guard guard(order);
                std::int64_t n = next++;
                user.writes().async([n] { WriteStatement(Database::User, "insert into sequence values (?1)", { n }); });
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // A waiting write runs after every write queued before it.
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into sequence values (1000)"));
    Rows rows = SelectVireCalendarBySql("select n from sequence order by rowid", 1);
    // Four threads with 250 writes each give 0 to 999, and the waiting write adds 1000. Row i must
    // then hold i, as rowid follows the order of insertion.
    ASSERT_EQ(rows.size(), 1001u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i][0], std::to_string(i));
}

// Counts the statements running at once: every connection the gateway opens gets probe().
std::atomic<int> running { 0 };
std::atomic<int> mostAtOnce { 0 };

// Counts itself in, lingers through 2000 yields so that another statement has time to overlap, and
// counts itself out. It runs once for each row a statement visits.
void probe(sqlite3_context* context, int, sqlite3_value**)
{
    int now = ++running;
    mostAtOnce = std::max(mostAtOnce.load(), now);
    for (int i = 0; i < 2000; ++i)
        std::this_thread::yield();
    --running;
    sqlite3_result_int(context, 1);
}

// Has the signature SQLite expects of an extension's entry point; the returned code tells SQLite
// whether the registration worked.
int registerProbe(sqlite3* db, char**, const sqlite3_api_routines*)
{
    return sqlite3_create_function(db, "probe", 0, SQLITE_UTF8, nullptr, probe, nullptr, nullptr);
}

TEST_F(QKGlobalDatabaseTest, CallsFromTheWorkerPoolNeverOverlap)
{
    // SQLite's parameter type is a bare function pointer, hence the cast. It affects connections
    // opened from now on, so it has to come before the gateway opens the ones used here.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerProbe));
    qk::testing::VirtualClockGuard clock;
    std::atomic<int> failures { 0 };
    for (int i = 0; i < 24; ++i) {
        qk::dispatchGlobal([&, i] {
            // Updates and selects alternate, 12 of each, so reads are tried against writes too. A
            // select counts as good with its two rows.
            bool ok = i % 2 ? SaveTovazodezadDataBase("update bmemo set note = probe()")
                            : SelectVireCalendarBySql("select probe() from bmemo", 1).size() == 2;
            if (!ok)
                ++failures;
        });
    }
    // The main thread takes part too, as it does in the application.
    for (int i = 0; i < 4; ++i)
        SelectVireCalendarBySql("select probe()", 1);
    clock.advance(0);
    // The registration holds for the whole process; later tests should open plain connections.
    sqlite3_reset_auto_extension();
    EXPECT_EQ(failures, 0);
    // Exactly 1 also proves that the probe ran at all; 0 would mean that nothing was measured.
    EXPECT_EQ(mostAtOnce, 1);
}

} // namespace

// A read through a large file leaves its connection with a modest page cache, not the megabytes
// of pages it went through: the connections are kept between calls for the life of the program.
TEST_F(QKGlobalDatabaseTest, AReadThroughALargeFileKeepsFewOfItsPages)
{
    // 1000 random bytes become 2000 hex digits, and 2000 such rows make about four million bytes.
    ASSERT_TRUE(
        SaveTovazodezadDataBase("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                "insert into bmemo select i, 'row', 0, hex(randomblob(1000)) from n"));
    // Starts below zero, so that a measurement that never happened fails the check for a positive
    // size.
    int cacheBytes = -1;
    auto read = DatabaseFileOf(Database::User)
                    .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                        // The length of a text can only be counted by reading it, so the sum goes
                        // through the pages of every note.
                        auto scanned
                            = database.eachRow("select sum(length(note)) from bmemo", {}, [](sqlite3_stmt*) {});
                        int highest = 0;
                        // Measured while the connection is still lent out, on the same handle that
                        // did the scan.
                        sqlite3_db_status(database.handle(), SQLITE_DBSTATUS_CACHE_USED, &cacheBytes, &highest, 0);
                        return scanned;
                    });
    ASSERT_TRUE(read);
    EXPECT_GT(cacheBytes, 0);
    EXPECT_LT(cacheBytes, 768 * 1024); // the file holds four megabytes
}
