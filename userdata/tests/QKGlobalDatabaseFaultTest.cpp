#include "userdata/QKGlobalDatabase.h"

#include "platform/foundation/Sandbox.h"
#include "testing/FaultyDisk.h"
#include "testing/SandboxTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace QKGlobal;

namespace {

// Read as the program's next connection would: one that may roll back a journal left behind.
std::vector<std::string> column(const std::string& path, const std::string& sql)
{
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                auto text = sqlite3_column_text(statement, 0);
                values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

class GatewayFaultTest : public qk::SandboxTest {
protected:
    std::string path() const { return UserDatabasePath(); }
    std::vector<std::string> titles() const { return column(path(), "select title from bmemo order by createtime"); }

    void seed()
    {
        qk::files::createDirectories(qk::Sandbox::documents());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                      "drop table if exists bmemo;"
                      "create table bmemo (createtime integer primary key, title text);"
                      "insert into bmemo values (1, '春节'), (2, '生日');",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
};

// A write that fails at any step of a transaction (a page write, the journal's sync, its deletion at
// the end) leaves the memo table as it was before or as it is after the whole change, never half of
// it, and the file stays sound.
TEST_F(GatewayFaultTest, AFailureAtAnyWriteStepLeavesTheMemosBeforeOrAfter)
{
    const std::vector<SqlStatement> change {
        { "insert into bmemo values (?1, ?2)", { std::int64_t(3), std::string("端午") } },
        { "update bmemo set title = ?1 where createtime = 1", { std::string("新春") } },
        { "delete from bmemo where createtime = ?1", { std::int64_t(2) } },
    };
    const std::vector<std::string> before { "春节", "生日" };
    const std::vector<std::string> after { "新春", "端午" };
    qk::testing::FaultyDisk disk;
    int failAt = 1;
    for (; failAt < 100; ++failAt) {
        SCOPED_TRACE(failAt);
        disk.disarm();
        seed();
        disk.arm(failAt);
        auto result = SaveTovazodezadDataBaseInTransaction(change);
        bool failed = disk.failed();
        disk.disarm();
        auto now = titles();
        EXPECT_TRUE(now == before || now == after) << now.size();
        EXPECT_EQ(column(path(), "pragma integrity_check"), std::vector<std::string> { "ok" });
        if (result.committed) {
            EXPECT_EQ(now, after) << "a commit that is reported holds";
        }
        if (!failed) {
            EXPECT_TRUE(result.committed);
            break;
        }
    }
    EXPECT_GT(failAt, 1) << "the change wrote nothing";
    EXPECT_LT(failAt, 100) << "the change never ran without a failure";
}

} // namespace

// Something other than a file made beside the database while the program runs, after the launch
// set aside what it found there: a FIFO as the journal held the next save for ever, a folder or a
// link failed it halfway. Each save and read looks first: the save fails at once with its word,
// the read comes back empty and the log says why, and once the thing is gone both work again.
TEST_F(GatewayFaultTest, AnOddSideFileMadeWhileTheProgramRunsRefusesSavesAndReadsAtOnce)
{
    seed();
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo values (3, '开学')"));
    struct Kind {
        const char* what;
        std::function<bool(const std::string&)> make;
    } kinds[] = {
        { "a FIFO", [](const std::string& side) { return ::mkfifo(side.c_str(), 0600) == 0; } },
        { "a folder", [](const std::string& side) { return qk::files::createDirectories(side); } },
        { "a link to a file", [](const std::string& side) { return ::symlink("/dev/null", side.c_str()) == 0; } },
    };
    for (const char* suffix : { "-journal", "-wal", "-shm" }) {
        for (const auto& kind : kinds) {
            const std::string side = path() + suffix;
            SCOPED_TRACE(std::string(kind.what) + " as " + suffix);
            ASSERT_TRUE(kind.make(side));
            auto logged = sandbox.logLines().size();
            EXPECT_FALSE(SaveTovazodezadDataBase("insert into bmemo values (4, '出差')"));
            EXPECT_FALSE(SelectRows(Database::User, "select title from bmemo", 1));
            auto lines = sandbox.logLines();
            EXPECT_TRUE(std::any_of(lines.begin() + std::ptrdiff_t(logged), lines.end(), [&](const std::string& line) {
                return line.find("保存失败") != std::string::npos && line.find(side) != std::string::npos;
            }));
            std::filesystem::remove_all(side);
            EXPECT_EQ(titles(), (std::vector<std::string> { "春节", "生日", "开学" }));
            ASSERT_TRUE(SelectRows(Database::User, "select title from bmemo", 1));
        }
    }
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo values (4, '出差')"));
    EXPECT_EQ(titles(), (std::vector<std::string> { "春节", "生日", "开学", "出差" }));
}

// A FIFO that comes and goes beside the database while memos are saved: the look before each save
// cannot see one made just after it, and SQLite's own open of it waited for ever, for a writer of
// the journal or for the log's first bytes, with the file's lock held. SQLite's own opens now refuse
// it, so every save lands or fails with its word, and none is held. The saves run on a thread of
// their own: one that is held fails the test instead of hanging it.
TEST_F(GatewayFaultTest, AFIFOComingAndGoingBesideTheDatabaseHoldsNoSave)
{
    constexpr int kToggles = 20000;
    seed();
    std::int64_t key = 100;
    std::vector<std::string> expected = titles();
    for (const char* suffix : { "-journal", "-wal", "-shm" }) {
        SCOPED_TRACE(suffix);
        const std::string side = path() + suffix;
        std::atomic<bool> toggled { false };
        // Only the FIFO goes: a journal or a log SQLite made in its place holds its saves.
        auto removeFifo = [&] {
            struct stat status { };
            if (::lstat(side.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
                ::unlink(side.c_str());
        };
        std::thread toggler([&] {
            for (int i = 0; i < kToggles; ++i) {
                if (::mkfifo(side.c_str(), 0600) == 0)
                    removeFifo();
            }
            toggled = true;
        });
        auto saves = std::async(std::launch::async, [&] {
            std::vector<std::string> saved;
            int refused = 0;
            do {
                std::string title = "备忘" + std::to_string(key);
                if (SaveTovazodezadDataBase("insert into bmemo values (?1, ?2)", { key++, title }))
                    saved.push_back(title);
                else
                    ++refused;
            } while (!toggled);
            return std::make_pair(saved, refused);
        });
        if (saves.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
            std::fprintf(stderr, "a save beside a FIFO at %s is held\n", side.c_str());
            std::_Exit(1);
        }
        toggler.join();
        auto [saved, refused] = saves.get();
        removeFifo();
        expected.insert(expected.end(), saved.begin(), saved.end());
        EXPECT_EQ(titles(), expected);
        EXPECT_EQ(column(path(), "pragma integrity_check"), std::vector<std::string> { "ok" });
        if (refused > 0) {
            auto lines = sandbox.logLines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                [](const std::string& line) { return line.find("保存失败") != std::string::npos; }));
        }
    }
    // Once it has gone, saves land again.
    ASSERT_TRUE(SaveTovazodezadDataBase("insert into bmemo values (9999, '出差')"));
}
