#include "userdata/DatabaseProvisioning.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/DamageInPlace.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/UserDatabaseProbe.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace {

using DatabaseProvisioning::Job;
using Rows = std::vector<std::vector<std::string>>;
using qk::Plist;

Plist array(std::initializer_list<Plist> items)
{
    return Plist::array(Plist::Items(items));
}

// A legacy record of `size` elements, all 0 but those given.
Plist record(size_t size, std::initializer_list<std::pair<size_t, Plist>> elements)
{
    auto items = Plist::Items(size, Plist(0));
    for (const auto& [index, value] : elements)
        items[index] = value;
    return Plist::array(items);
}

class DatabaseProvisioningTest : public qk::SandboxTest {
protected:
    qk::testing::VirtualClockGuard clock;

    std::string path() const { return QKGlobal::UserDatabasePath(); }
    std::string documents(const std::string& name) const { return qk::files::join(qk::Sandbox::documents(), name); }
    void installSeed()
    {
        fixture::createUserDatabase(qk::files::join(sandbox.bundle(), "vazodezad.db"), fixture::Shape::Columns37);
    }

    // Every stored format, with quotes and Chinese text, and the records the migration leaves out.
    void writeLegacyFiles()
    {
        auto records = Plist::dictionary();
        records.set("1400000000",
            record(44,
                { { 1, "老王's \"生日\"" }, { 2, "内容'); drop table bmemo; --" }, { 3, array({ "a.png", "b.png" }) },
                    { 5, 11 }, { 13, "公历2014年5月13日" }, { 22, array({ "r1.caf" }) }, { 23, "13800000000" },
                    { 43, "提前一天提醒" } }));
        records.set("1400000100", record(23, { { 1, "生日" }, { 3, "" }, { 5, 8 }, { 9, 1 }, { 22, "" } }));
        records.set("1400000200", record(20, { { 1, "每三周" }, { 4, 1 }, { 6, 7 }, { 7, 2 }, { 8, 1 } }));
        records.set("1400000300", record(8, { { 1, "月'初" }, { 6, 3 } }));
        records.set("1400000400", record(5, { { 1, "too short" } }));
        records.set("1400000500", record(30, { { 1, "no format" } }));
        records.set("1400000600", record(44, { { 1, "no start" }, { 13, "公历2014年5月13日" } }));
        records.writeFile(documents("record.plist"), Plist::Atomically::Yes);

        auto recordmrg = Plist::dictionary();
        recordmrg.set("1399960800", "1400000000");
        recordmrg.set("1400000100.25", "1400000100");
        recordmrg.set("1400000200", "1400000200");
        // Two starts for one record: the earlier counts.
        recordmrg.set("1400000500", "1400000300");
        recordmrg.set("1400000400", "1400000300");
        recordmrg.writeFile(documents("recordmrg.plist"), Plist::Atomically::Yes);

        auto categories = Plist::dictionary();
        categories.set("全部", array({ "1400000000", "1400000100" }));
        categories.set("工作", array({ "1400000000" }));
        categories.set("家'事", array({ "1400000000", "1400000100" }));
        categories.writeFile(documents("classification.plist"), Plist::Atomically::Yes);
    }

    // Runs the job and settles the worker pool on the virtual clock; what the job reported, false
    // when it never reported.
    bool wait(const std::function<void(DatabaseProvisioning::Done)>& job)
    {
        std::optional<bool> migrated;
        job([&](bool ok) { migrated = ok; });
        clock.advance(0);
        EXPECT_TRUE(migrated.has_value());
        return migrated.value_or(false);
    }
    std::string key(const char* name) { return qk::UserDefaults::standard().stringForKey(name); }

public:
    // Runs the job and settles the worker pool, whatever it reports.
    void settle(const std::function<void(DatabaseProvisioning::Done)>& job)
    {
        bool reported = false;
        job([&](bool) { reported = true; });
        clock.advance(0);
        EXPECT_TRUE(reported);
    }

protected:
    // A sound user database of some hundred pages: 200 memos of 3,000 characters each.
    std::string databaseWithManyMemos(const std::string& file)
    {
        fixture::createUserDatabase(file, fixture::Shape::Columns37);
        fixture::execute(file,
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
            "insert into bmemo(createtime, memo_type, title, content) "
            "select 1500000000000 + i, 0, 'memo ' || i, substr(hex(zeroblob(1500)), 1, 3000) from n");
        return file;
    }

    // What another program writing into the file behind SQLite's back leaves: 1,500 bytes of noise
    // at the start of one of bmemo's leaf pages, in the same file.
    static void damageALeafPageOfBmemo(const std::string& file)
    {
        auto pages = fixture::query(file,
            "select pageno, (select page_size from pragma_page_size) from dbstat where name = 'bmemo' and pagetype = "
            "'leaf' order by pageno limit 1 offset 3");
        ASSERT_EQ(pages.size(), 1u);
        std::minstd_rand noise(20200523);
        std::string bytes(1500, '\0');
        for (auto& byte : bytes)
            byte = static_cast<char>(noise());
        int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        off_t at = (std::stoll(pages[0][0]) - 1) * std::stoll(pages[0][1]);
        EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // What a crash in the middle of a write leaves of `file`: the database with some of the new
    // pages written, and the journal that undoes them.
    struct Crashed {
        std::string database;
        std::string journal;
    };
    Crashed interruptedWrite(const std::string& file)
    {
        sqlite3* db = nullptr;
        Crashed crashed;
        std::string before = qk::files::read(file).value_or("");
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A small page cache spills the change into the file before the commit.
        EXPECT_EQ(sqlite3_exec(db,
                      "pragma cache_size = 10; begin; update bmemo set content = hex(randomblob(1500)), title = "
                      "'half written'",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        crashed.database = qk::files::read(file).value_or("");
        crashed.journal = qk::files::read(file + "-journal").value_or("");
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        EXPECT_FALSE(crashed.journal.empty());
        EXPECT_NE(crashed.database, before) << "some of the change reached the file";
        return crashed;
    }
};

TEST(DatabaseProvisioningDecision, KeysAndTheDatabaseChooseOneJob)
{
    struct Case {
        const char* copy;
        const char* old;
        bool exists;
        Job job;
    } cases[] = {
        { "", "", true, Job::CopyRecord },
        { "", "重新复制成功3", true, Job::CopyRecord },
        { "", "", false, Job::CopyDatabase },
        { "复制成功", "", true, Job::CopyOldRecord },
        { "复制成功", "重新复制成功", true, Job::CopyOldRecord },
        { "复制成功", "重新复制成功2", true, Job::CopyOldRecord },
        { "复制成功", "重新复制成功3", true, Job::None },
        { "复制成功", "other", true, Job::None },
        // A database that went missing is seeded again rather than never.
        { "复制成功", "重新复制成功3", false, Job::CopyDatabase },
        { "复制成功", "", false, Job::CopyDatabase },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseProvisioning::decide(c.copy, c.old, c.exists), c.job)
            << c.copy << "/" << c.old << "/" << c.exists;
}

TEST(DatabaseProvisioningDecision, WeekdaysTurnSundayFirst)
{
    for (auto [monday, sunday] : { std::pair { 1, 2 }, { 6, 7 }, { 7, 1 } })
        EXPECT_EQ(DatabaseProvisioning::getDayOfWeek(monday), sunday);
}

TEST_F(DatabaseProvisioningTest, AFreshSandboxIsSeededBeforeTheLaunchGoesOn)
{
    installSeed();
    EXPECT_TRUE(wait([](DatabaseProvisioning::Done done) {
        DatabaseProvisioning::dataBaseBeiFen(std::move(done));
        // Already in place when the decision returns: whatever opens the database next finds the seed.
        EXPECT_TRUE(DatabaseProvisioning::hasUserDatabase());
    }));
    EXPECT_EQ(key("copyDataBase"), "复制成功");
    EXPECT_EQ(key("oldDataBase"), "重新复制成功");
    EXPECT_EQ(fixture::query(path(), "select createtime from bmemo"), (Rows { { "2" } }));
}

TEST_F(DatabaseProvisioningTest, ADamagedDatabaseIsKeptAsideUnderANameOfItsOwnAndTheSeedTakesItsPlace)
{
    installSeed();
    std::string sound = documents("sound.db");
    fixture::createUserDatabase(sound, fixture::Shape::Columns37);
    std::string headerless = qk::files::read(sound).value_or("");
    headerless.replace(0, 16, "garbage garbage!");
    std::string withoutMemos = documents("other.db");
    fixture::createUserDatabase(withoutMemos, fixture::Shape::Columns37);
    fixture::execute(withoutMemos, "drop table bmemo");
    std::string otherSchema = documents("schema.db");
    fixture::createUserDatabase(otherSchema, fixture::Shape::Columns37);
    fixture::execute(otherSchema, "drop table bmemo");
    fixture::execute(otherSchema, "create table bmemo(createtime long primary key, title varchar, content varchar)");
    // Opens, and its first pages read, but a page of the memos is overwritten.
    std::string damagedPage = qk::files::read(databaseWithManyMemos(documents("many.db"))).value_or("");
    ASSERT_GT(damagedPage.size(), 16u * 4096);
    damagedPage.replace(damagedPage.size() - 2 * 4096, 4096, std::string(4096, '\x5a'));

    struct Case {
        const char* what;
        std::string contents;
        const char* keptAs; // empty: nothing to keep
    } cases[] = {
        { "empty file", "", "" },
        { "text", "not a database", "vazodezad.db.unusable-20200523-100000" },
        { "garbage header", headerless, "vazodezad.db.unusable-20200523-100000-2" },
        { "no memo table", qk::files::read(withoutMemos).value_or(""), "vazodezad.db.unusable-20200523-100000-3" },
        { "memo table of another schema", qk::files::read(otherSchema).value_or(""),
            "vazodezad.db.unusable-20200523-100000-4" },
        { "a damaged page among the memos", damagedPage, "vazodezad.db.unusable-20200523-100000-5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        qk::files::write(path(), c.contents);
        qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
        qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
        std::string kept;
        EXPECT_TRUE(wait([&](DatabaseProvisioning::Done done) {
            kept = DatabaseProvisioning::dataBaseBeiFen(std::move(done)).keptAside;
        }));
        EXPECT_TRUE(DatabaseProvisioning::hasUserDatabase());
        EXPECT_EQ(fixture::query(path(), "select createtime from bmemo"), (Rows { { "2" } }));
        if (*c.keptAs) {
            EXPECT_EQ(kept, documents(c.keptAs));
            EXPECT_EQ(qk::files::read(kept), c.contents);
        } else {
            EXPECT_EQ(kept, "");
        }
    }
    // Every earlier copy is still there, none overwritten by a later one.
    EXPECT_EQ(qk::files::read(documents("vazodezad.db.unusable-20200523-100000")), "not a database");
    EXPECT_EQ(qk::files::read(documents("vazodezad.db.unusable-20200523-100000-2")), headerless);
}

// Another connection, on a thread of its own, that takes a write lock on the database and keeps it
// until released. The lock is real; only the launch's waiting for it runs on virtual time.
class LockHolder {
public:
    enum class Writes { ARow, Nothing };
    LockHolder(const std::string& path, const char* begin, Writes writes = Writes::ARow)
        : m_thread([this, path, begin, writes] { hold(path, begin, writes); })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_state != State::Starting; });
    }
    ~LockHolder()
    {
        release(End::RollBack);
        m_thread.join();
    }
    bool holding() const { return m_state == State::Holding; }

    enum class End { Commit, RollBack };
    void release(End end)
    {
        std::unique_lock lock(m_mutex);
        if (m_state != State::Holding)
            return;
        m_end = end;
        m_state = State::Releasing;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_state == State::Released; });
    }

private:
    enum class State { Starting, Holding, Failed, Releasing, Released };

    void hold(const std::string& path, const char* begin, Writes writes)
    {
        sqlite3* db = nullptr;
        bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK
            && sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK
            && (writes == Writes::Nothing
                || sqlite3_exec(db,
                       "insert into bmemo(createtime, memo_type, title) values(1600000000000, 0, '另一个连接')",
                       nullptr, nullptr, nullptr)
                    == SQLITE_OK);
        std::unique_lock lock(m_mutex);
        m_state = held ? State::Holding : State::Failed;
        m_changed.notify_all();
        if (held) {
            m_changed.wait(lock, [&] { return m_state == State::Releasing; });
            sqlite3_exec(db, m_end == End::Commit ? "commit" : "rollback", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        m_state = State::Released;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state { State::Starting };
    End m_end { End::RollBack };
    std::thread m_thread;
};

class LockedDatabaseTest : public DatabaseProvisioningTest {
protected:
    void SetUp() override
    {
        installSeed();
        fixture::createUserDatabase(path(), fixture::Shape::Columns37);
        fixture::execute(
            path(), "insert into bmemo(createtime, memo_type, title) values(1500000000000, 0, '我的记事')");
        qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
        qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
    }
    void TearDown() override { UserDatabaseProbe::setWait({}); }
};

TEST_F(LockedDatabaseTest, ADatabaseLockedByAnotherConnectionIsWaitedForAMomentAndStaysTheUsersDatabase)
{
    using State = UserDatabaseProbe::State;
    struct Case {
        const char* what;
        const char* begin;
        std::optional<std::chrono::milliseconds> releasedAfter; // none: held through the whole launch
        State found;
        std::chrono::milliseconds waited;
    } cases[] = {
        { "write transaction released after a quarter of a second", "begin exclusive", std::chrono::milliseconds(250),
            State::Usable, std::chrono::milliseconds(250) },
        // The launch does not wait for minutes: it goes on and says the memos cannot be read now.
        { "write transaction held throughout", "begin exclusive", std::nullopt, State::Locked,
            std::chrono::milliseconds(500) },
        { "reserved for writing, readers still welcome", "begin immediate", std::nullopt, State::Usable,
            std::chrono::milliseconds(0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseProvisioning::Found found;
        std::chrono::milliseconds waited { 0 };
        {
            LockHolder holder(path(), c.begin);
            ASSERT_TRUE(holder.holding());
            UserDatabaseProbe::setWait([&](std::chrono::milliseconds step) {
                waited += step;
                if (c.releasedAfter && waited >= *c.releasedAfter)
                    holder.release(LockHolder::End::Commit);
            });
            found = DatabaseProvisioning::dataBaseBeiFen();
            UserDatabaseProbe::setWait({});
        }

        EXPECT_EQ(found.state, c.found);
        EXPECT_EQ(waited, c.waited);
        EXPECT_EQ(found.keptAside, "");
        for (const auto& name : qk::files::list(qk::Sandbox::documents()))
            EXPECT_EQ(name.find("unusable"), std::string::npos) << name;
        EXPECT_EQ(fixture::query(path(), "select title from bmemo where createtime = 1500000000000"),
            (Rows { { "我的记事" } }));
        EXPECT_EQ(fixture::integrityCheck(path()), "ok");
        if (c.releasedAfter) {
            EXPECT_EQ(fixture::query(path(), "select title from bmemo where createtime = 1600000000000"),
                (Rows { { "另一个连接" } }));
        }
        fixture::execute(path(), "delete from bmemo where createtime = 1600000000000");
    }
}

// A database the launch cannot read now, but that may hold every memo, is left exactly as it is:
// no seed in its place, nothing renamed, and the launch says what it found.
TEST_F(DatabaseProvisioningTest, ALaterLookSeesAPageDamagedSinceTheLaunchLooked)
{
    installSeed();
    databaseWithManyMemos(path());
    qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
    qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
    // Nothing left to move in: the job reports no migration.
    EXPECT_FALSE(wait([](DatabaseProvisioning::Done done) {
        EXPECT_EQ(DatabaseProvisioning::dataBaseBeiFen(std::move(done)).state, UserDatabaseProbe::State::Usable);
    }));
    // Looked at once by the launch, the file is not read again while it stays as it was.
    EXPECT_TRUE(DatabaseProvisioning::hasUserDatabase());

    // The same size, the header untouched, written within the same tick of the file clock.
    auto written = std::filesystem::last_write_time(path());
    std::string damaged = qk::files::read(path()).value_or("");
    ASSERT_GT(damaged.size(), 16u * 4096);
    damaged.replace(damaged.size() - 2 * 4096, 4096, std::string(4096, '\x5a'));
    ASSERT_TRUE(qk::files::write(path(), damaged));
    std::filesystem::last_write_time(path(), written + std::chrono::seconds(1));
    EXPECT_FALSE(DatabaseProvisioning::hasUserDatabase());
}

// A launch reads every page of the user database only when its bytes are not those a whole look
// last found sound; a file that changed in any way, or that another connection holds, is still
// found as it is.
TEST_F(DatabaseProvisioningTest, OnlyTheVeryBytesFoundSoundAreSparedTheWholeLook)
{
    using State = UserDatabaseProbe::State;
    const std::string sound = qk::files::read(databaseWithManyMemos(path())).value_or("");
    const std::string record = qk::files::join(qk::Sandbox::caches(), "vazodezad.db.sound");
    ASSERT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable);
    ASSERT_TRUE(qk::files::exists(record));
    std::string vouched = qk::files::read(record).value_or("");

    std::string damaged = sound;
    damaged.replace(damaged.size() - 2 * 4096, 4096, std::string(4096, '\x5a'));
    std::string withoutMemos = documents("other.db");
    fixture::createUserDatabase(withoutMemos, fixture::Shape::Columns37);
    fixture::execute(withoutMemos, "drop table bmemo");
    struct Case {
        const char* what;
        std::string bytes;
        State found;
    } cases[] = {
        { "the same bytes", sound, State::Usable },
        { "a page overwritten, the size kept", damaged, State::Damaged },
        { "another database without the memo table", qk::files::read(withoutMemos).value_or(""), State::Damaged },
        { "the sound bytes again, in a new file", sound, State::Usable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        ASSERT_TRUE(qk::files::write(path(), c.bytes));
        EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), c.found);
        if (c.found == State::Usable)
            vouched = UserDatabaseProbe::stamp(path());
        EXPECT_EQ(qk::files::read(record), vouched) << "only a file found sound is vouched for";
    }

    // Held by a writer that has not written yet: no journal tells of it, the bytes are the sound
    // ones, and still the launch waits for the lock as before.
    LockHolder holder(path(), "begin exclusive", LockHolder::Writes::Nothing);
    ASSERT_TRUE(holder.holding());
    ASSERT_FALSE(UserDatabaseProbe::hasSideFiles(path()));
    EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), State::Locked);
}

// A large book without a record: the launch asks only its columns, and its pages are read on the
// worker pool after it, once. Found sound, its stamp is recorded; found damaged, the next launch
// looks at it whole first and keeps it aside. Every launch read every page of it before its first
// frame.
TEST_F(DatabaseProvisioningTest, ALargeBooksPagesAreReadAfterItsLaunch)
{
    using State = UserDatabaseProbe::State;
    const std::string record = qk::files::join(qk::Sandbox::caches(), "vazodezad.db.sound");
    databaseWithManyMemos(path());
    auto large = UserDatabaseProbe::setLargeBook(std::int64_t(std::filesystem::file_size(path())));
    struct Case {
        const char* what;
        bool damaged;
        State next;
    } cases[] = { { "sound", false, State::Usable }, { "damaged", true, State::Damaged } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        qk::files::remove(record);
        databaseWithManyMemos(path());
        if (c.damaged)
            damageALeafPageOfBmemo(path());
        int jobs = qk::globalJobsInFlight();
        EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable) << "its columns are all there";
        EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable);
        EXPECT_LE(qk::globalJobsInFlight(), jobs + 1) << "one look after the launch";
        clock.advance(0);
        EXPECT_EQ(qk::files::read(record),
            c.damaged ? "damaged " + UserDatabaseProbe::stamp(path()) : UserDatabaseProbe::stamp(path()));
        EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), c.next);
    }
    UserDatabaseProbe::setLargeBook(large);
}

// The program starts that look itself, once its first frame is out: until it does, no job reads
// the pages, and the look it starts records the stamp as one from the pool does.
TEST_F(DatabaseProvisioningTest, TheProgramStartsALargeBooksLookWhenItChooses)
{
    using State = UserDatabaseProbe::State;
    const std::string record = qk::files::join(qk::Sandbox::caches(), "vazodezad.db.sound");
    databaseWithManyMemos(path());
    auto large = UserDatabaseProbe::setLargeBook(std::int64_t(std::filesystem::file_size(path())));
    std::vector<std::function<void()>> held;
    auto previous
        = UserDatabaseProbe::setLaterStart([&](std::function<void()> look) { held.push_back(std::move(look)); });
    int jobs = qk::globalJobsInFlight();
    EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable);
    EXPECT_EQ(qk::globalJobsInFlight(), jobs);
    clock.advance(0);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_FALSE(qk::files::read(record).has_value());
    held.front()();
    EXPECT_EQ(qk::files::read(record), UserDatabaseProbe::stamp(path()));
    UserDatabaseProbe::setLaterStart(previous);
    UserDatabaseProbe::setLargeBook(large);
}

// Damage in place that leaves the size, the inode, the header and the times as they were (failing
// storage, or another program's write with the times put back): a book whose stamp a whole look
// recorded is found damaged all the same, at the launch when it is small, by the look after the
// launch when it is large, which tells the program at once. The stamp trusted the time of
// modification, and such a book was never looked at again.
TEST_F(DatabaseProvisioningTest, DamageWithTheTimesPutBackIsFound)
{
    using State = UserDatabaseProbe::State;
    const std::string record = qk::files::join(qk::Sandbox::caches(), "vazodezad.db.sound");
    int told = 0;
    auto listening = UserDatabaseProbe::setWhenDamaged([&] { ++told; });
    struct Case {
        const char* what;
        bool large;
    } cases[] = { { "a small book", false }, { "a large book", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        qk::files::remove(record);
        databaseWithManyMemos(path());
        ASSERT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable);
        ASSERT_EQ(qk::files::read(record), UserDatabaseProbe::stamp(path())) << "a whole look vouched for it";
        auto large = UserDatabaseProbe::setLargeBook(
            c.large ? std::int64_t(std::filesystem::file_size(path())) : UserDatabaseProbe::kLargeBookBytes);
        qk::testing::damageInPlace(path(), "bmemo", qk::testing::TablePage::Leaf);
        told = 0;
        if (c.large) {
            EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable) << "its columns are all there";
            clock.advance(0);
            EXPECT_EQ(told, 1) << "the program hears of it in the run that found it";
            EXPECT_EQ(qk::files::read(record), "damaged " + UserDatabaseProbe::stamp(path()));
        }
        EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), State::Damaged);
        clock.advance(0);
        EXPECT_EQ(told, c.large ? 1 : 0);
        UserDatabaseProbe::setLargeBook(large);
    }
    UserDatabaseProbe::setWhenDamaged(listening);
}

// The record a previous version wrote (a stamp without the time of change) matches no stamp: the
// book is looked at whole once, as after any change, and its stamp recorded anew; a book damaged
// in place since that record was written is found so.
TEST_F(DatabaseProvisioningTest, AStampOfThePreviousVersionCostsOneLook)
{
    using State = UserDatabaseProbe::State;
    const std::string record = qk::files::join(qk::Sandbox::caches(), "vazodezad.db.sound");
    // What the previous version recorded for the file as it is now.
    auto previousStamp = [&] {
        struct stat status { };
        EXPECT_EQ(::stat(path().c_str(), &status), 0);
        std::string header = qk::files::read(path()).value_or("").substr(0, 100);
        std::uint32_t counter = 0;
        for (std::size_t i = 24; i < 28 && i < header.size(); ++i)
            counter = counter << 8 | static_cast<unsigned char>(header[i]);
        return "stamp " + std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " "
            + std::to_string(status.st_size) + " "
            + std::to_string(std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec) + " "
            + std::to_string(counter);
    };
    struct Case {
        const char* what;
        bool damaged;
        State found;
    } cases[] = { { "sound", false, State::Usable }, { "damaged in place since", true, State::Damaged } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        databaseWithManyMemos(path());
        ASSERT_TRUE(qk::files::createDirectories(qk::Sandbox::caches()));
        ASSERT_TRUE(qk::files::write(record, previousStamp()));
        if (c.damaged)
            qk::testing::damageInPlace(path(), "bmemo", qk::testing::TablePage::Leaf);
        EXPECT_EQ(UserDatabaseProbe::probeOnce(path()), c.found);
        if (!c.damaged) {
            EXPECT_EQ(qk::files::read(record), UserDatabaseProbe::stamp(path()));
        }
    }
}

// A statement of the program that SQLite answers with damage, in a book whose stamp vouches for
// it: the program is told at once, nothing more is written into that book, and the next look (the
// program's own, as the launch's) sets it aside without reading it again and puts the seed in its
// place. The damaged book took every memo saved after it, and a later launch set them aside with it.
TEST_F(DatabaseProvisioningTest, AStatementThatMeetsDamageStopsTheWritesIntoThatBook)
{
    installSeed();
    databaseWithManyMemos(path());
    qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
    qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
    int told = 0;
    auto listening = UserDatabaseProbe::setWhenDamaged([&] { ++told; });
    ASSERT_EQ(DatabaseProvisioning::dataBaseBeiFen().state, UserDatabaseProbe::State::Usable);
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime, memo_type, title) values(1600000000000, 0, '午饭')"));
    clock.advance(0); // the launch's migration has written its record
    qk::testing::damageInPlace(path(), "bmemo", qk::testing::TablePage::Root);
    const std::string damaged = qk::files::read(path()).value_or("");
    // Pages a connection holds in its cache are read from there while the file's change counter
    // stays: the damage is met once they are read from the file again.
    QKGlobal::CloseDataBase();

    EXPECT_FALSE(QKGlobal::SelectRows(QKGlobal::Database::User, "select title from bmemo", 1));
    EXPECT_EQ(told, 1);
    // Nothing more goes into it, not even into a table the damage left alone.
    EXPECT_FALSE(QKGlobal::SaveTovazodezadDataBase("insert into file(filename) values('工作')"));
    EXPECT_FALSE(QKGlobal::SelectRows(QKGlobal::Database::User, "select filename from file", 1));
    EXPECT_EQ(told, 1) << "once for each book";
    EXPECT_TRUE(qk::files::read(path()) == damaged);

    auto found = DatabaseProvisioning::dataBaseBeiFen();
    clock.advance(0);
    EXPECT_EQ(found.state, UserDatabaseProbe::State::Damaged);
    ASSERT_FALSE(found.keptAside.empty());
    EXPECT_TRUE(qk::files::read(found.keptAside) == damaged);
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime, memo_type, title) values(1600000000001, 0, '晚饭')"));
    EXPECT_EQ(fixture::query(path(), "select title from bmemo where createtime > 1000"), (Rows { { "晚饭" } }));
    EXPECT_EQ(DatabaseProvisioning::dataBaseBeiFen().state, UserDatabaseProbe::State::Usable) << "the next launch";
    UserDatabaseProbe::setWhenDamaged(listening);
}

// As the program ends, the file is checked as the program leaves it, and its bytes recorded as
// sound only when the check passes: the next launch skips the whole look only for bytes some
// check has read, whoever wrote them.
TEST_F(DatabaseProvisioningTest, AsTheProgramEndsOnlyBytesACheckFoundSoundAreRecorded)
{
    using State = UserDatabaseProbe::State;
    const std::string record = qk::files::join(qk::Sandbox::caches(), "vazodezad.db.sound");
    const std::string other = databaseWithManyMemos(documents("other.db"));
    fixture::execute(other, "insert into bmemo(createtime, memo_type, title) values(1700000000000, 0, '别处')");
    std::unique_ptr<LockHolder> holder;
    struct Case {
        const char* what;
        std::function<void()> since;
        bool recorded;
    } cases[] = {
        { "a memo saved",
            [&] {
                ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
                    "insert into bmemo(createtime, memo_type, title) values(1600000000000, 0, '午饭')"));
            },
            true },
        { "another sound file put in its place",
            [&] { ASSERT_TRUE(qk::files::writeAtomically(path(), qk::files::read(other).value_or(""))); }, true },
        { "a page written into by another program", [&] { damageALeafPageOfBmemo(path()); }, false },
        { "a journal left beside it",
            [&] {
                fixture::execute(path(), "update bmemo set title = '改' where createtime = 1500000000001");
                ASSERT_TRUE(qk::files::write(path() + "-journal", "journal"));
            },
            false },
        { "held by another connection, a memo written",
            [&] {
                fixture::execute(path(), "update bmemo set title = '改' where createtime = 1500000000001");
                holder = std::make_unique<LockHolder>(path(), "begin exclusive", LockHolder::Writes::Nothing);
                ASSERT_TRUE(holder->holding());
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        qk::files::remove(path() + "-journal");
        databaseWithManyMemos(path());
        ASSERT_EQ(UserDatabaseProbe::probeOnce(path()), State::Usable);
        ASSERT_EQ(qk::files::read(record), UserDatabaseProbe::stamp(path()));
        c.since();
        UserDatabaseProbe::checkAsLeft();
        EXPECT_EQ(qk::files::read(record) == UserDatabaseProbe::stamp(path()), c.recorded);
        holder.reset();
    }
    qk::files::remove(path() + "-journal");
}

// Another program writes into the user database while this one runs: the same file, no journal,
// no commit. The program's end must not vouch for those bytes; the next launch finds the damage
// and keeps the file aside, as it does for damage done while the program was closed.
TEST_F(DatabaseProvisioningTest, DamageWrittenWhileTheProgramRunsIsFoundAtTheNextLaunch)
{
    installSeed();
    databaseWithManyMemos(path());
    qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
    qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
    ASSERT_EQ(DatabaseProvisioning::dataBaseBeiFen().state, UserDatabaseProbe::State::Usable);
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime, memo_type, title) values(1600000000000, 0, '午饭')"));
    damageALeafPageOfBmemo(path());
    const std::string damaged = qk::files::read(path()).value_or("");
    ASSERT_NE(fixture::integrityCheck(path()), "ok");
    UserDatabaseProbe::checkAsLeft();
    QKGlobal::CloseDataBase();

    auto found = DatabaseProvisioning::dataBaseBeiFen();
    clock.advance(0);
    EXPECT_EQ(found.state, UserDatabaseProbe::State::Damaged);
    ASSERT_FALSE(found.keptAside.empty());
    EXPECT_EQ(qk::files::read(found.keptAside), damaged);
    EXPECT_EQ(fixture::integrityCheck(path()), "ok");
    EXPECT_EQ(fixture::query(path(), "select createtime from bmemo"), (Rows { { "2" } })) << "the seed";
}

TEST_F(DatabaseProvisioningTest, AnUnreadableDatabaseIsLeftAsItIs)
{
    installSeed();
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<bool()> unchanged;
    } cases[] = {
        { "a folder", [&] { qk::files::createDirectories(path() + "/inside"); },
            [&] { return std::filesystem::is_directory(path() + "/inside"); } },
        { "a link that leads to itself", [&] { std::filesystem::create_symlink(path(), path()); },
            [&] { return std::filesystem::is_symlink(path()); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path());
        c.plant();
        qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
        qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
        DatabaseProvisioning::Found found;
        EXPECT_FALSE(wait(
            [&](DatabaseProvisioning::Done done) { found = DatabaseProvisioning::dataBaseBeiFen(std::move(done)); }));
        EXPECT_EQ(found.state, UserDatabaseProbe::State::Unreadable);
        EXPECT_EQ(found.keptAside, "");
        EXPECT_TRUE(c.unchanged());
        for (const auto& name : qk::files::list(qk::Sandbox::documents()))
            EXPECT_EQ(name.find("unusable"), std::string::npos) << name;
    }
    std::filesystem::remove_all(path());
}

// A journal is played back only into the database it belongs to: beside a file that is no
// database, or beside no file at all, it goes aside, and the seed never sees it.
TEST_F(DatabaseProvisioningTest, AJournalIsPlayedBackOnlyIntoItsOwnDatabase)
{
    installSeed();
    Crashed crashed = interruptedWrite(databaseWithManyMemos(documents("many.db")));
    std::string garbage = crashed.database;
    garbage.replace(0, 16, "garbage garbage!");
    struct Case {
        const char* what;
        std::optional<std::string> database; // none: no file
        UserDatabaseProbe::State found;
        const char* keptAs; // empty: nothing goes aside
    } cases[] = {
        { "beside the database whose write it undoes", crashed.database, UserDatabaseProbe::State::Usable, "" },
        { "beside a file that is no database", garbage, UserDatabaseProbe::State::Damaged,
            "vazodezad.db.unusable-20200523-100000" },
        { "without its database", std::nullopt, UserDatabaseProbe::State::Missing,
            "vazodezad.db.unusable-20200523-100000-2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qk::files::remove(path());
        if (c.database) {
            ASSERT_TRUE(qk::files::write(path(), *c.database));
        }
        ASSERT_TRUE(qk::files::write(path() + "-journal", crashed.journal));
        qk::UserDefaults::standard().setObject("copyDataBase", "复制成功");
        qk::UserDefaults::standard().setObject("oldDataBase", "重新复制成功3");
        DatabaseProvisioning::Found found;
        wait([&](DatabaseProvisioning::Done done) { found = DatabaseProvisioning::dataBaseBeiFen(std::move(done)); });
        EXPECT_EQ(found.state, c.found);
        EXPECT_EQ(fixture::integrityCheck(path()), "ok");
        EXPECT_FALSE(qk::files::exists(path() + "-journal"));
        if (*c.keptAs) {
            EXPECT_EQ(qk::files::read(documents(std::string(c.keptAs) + "-journal")), crashed.journal);
            EXPECT_EQ(fixture::query(path(), "select createtime from bmemo"), (Rows { { "2" } })) << "the seed";
        } else {
            EXPECT_EQ(
                fixture::query(path(), "select count(*) from bmemo where title = 'half written'"), (Rows { { "0" } }));
            EXPECT_EQ(fixture::query(path(), "select count(*) from bmemo"), (Rows { { "201" } }));
        }
        if (c.database && *c.keptAs) {
            EXPECT_EQ(qk::files::read(documents(c.keptAs)), garbage);
        }
    }
}

TEST_F(DatabaseProvisioningTest, AFailedSeedCopyWritesNoKeys)
{
    EXPECT_FALSE(wait([](DatabaseProvisioning::Done done) { DatabaseProvisioning::dataBaseBeiFen(std::move(done)); }));
    EXPECT_FALSE(qk::files::exists(path()));
    EXPECT_EQ(key("copyDataBase"), "");
    EXPECT_EQ(key("oldDataBase"), "");
}

TEST_F(DatabaseProvisioningTest, LegacyRecordsOfEveryFormatBecomeMemoRows)
{
    installSeed();
    writeLegacyFiles();
    ASSERT_TRUE(wait(DatabaseProvisioning::CopyDatabaseToShaHeIfNeeded));

    const std::string columns = "select createtime,time,memo_type,title,content,icon,file,pictures,records,phone_num,"
                                "syear,smonth,sdate,rsyear,rsmonth,rsdate,nyear,nmonth,ndate,rnyear,rnmonth,rndate,"
                                "hour,minute,rhour,rminute,week_of_month,day_of_week,rday_of_week,weeks,rweeks,"
                                "interval,cycle,remind_type,country from bmemo where createtime > 2 order by 1";
    auto rows = fixture::query(path(), columns);
    ASSERT_EQ(rows.size(), 4u);
    // Format A, dated: the text of the day with the time of its start, a lead of one day by its text
    // (the choice 11 would give two), the last category that lists it.
    EXPECT_EQ(rows[0],
        (std::vector<std::string> { "1400000000000", "1399960800000", "0", "老王's \"生日\"",
            "内容'); drop table bmemo; --", "", "家'事", "a.png;b.png", "r1.caf", "13800000000", "2014", "4", "13",
            "2014", "4", "12", "2014", "4", "15", "2014", "4", "14", "14", "0", "14", "0", "2", "3", "2", "NULL",
            "NULL", "0", "0", "1", "0" }));
    // Format A birthday without a date text: its start, no category, yearly by the lunar calendar.
    EXPECT_EQ(rows[1],
        (std::vector<std::string> { "1400000100000", "1400000100000", "2", "生日", "0", "", "", "", "", "", "2014", "4",
            "14", "2014", "4", "13", "2014", "4", "16", "2014", "4", "15", "0", "55", "23", "55", "2", "4", "3", "NULL",
            "NULL", "0", "6", "1", "0" }));
    // Format B: every three weeks. Format C: its repeat kind as it stands, at its earlier start.
    auto b = fixture::query(
        path(), "select memo_type,file,cycle,interval,remind_type from bmemo where createtime = 1400000200000");
    EXPECT_EQ(b, (Rows { { "1", "随记", "9", "3", "0" } }));
    auto c = fixture::query(
        path(), "select title,time,file,cycle,interval,hour,minute from bmemo where createtime = 1400000300000");
    EXPECT_EQ(c, (Rows { { "月'初", "1400000400000", "随记", "3", "0", "1", "0" } }));
    EXPECT_EQ(fixture::query(path(), "select filename from file order by rowid"),
        (Rows { { "随记" }, { "工作" }, { "家'事" } }));

    // The second launch's migration adds nothing that exists, and does not fail on it: each record
    // used to print "UNIQUE constraint failed" on the terminal.
    auto once = fixture::dump(path());
    auto logged = sandbox.logLines().size();
    EXPECT_TRUE(
        wait([](DatabaseProvisioning::Done done) { DatabaseProvisioning::CopyOldRecordToShaHeIfNeeded(done); }));
    EXPECT_EQ(fixture::dump(path()), once);
    auto lines = sandbox.logLines();
    for (auto line = lines.begin() + std::ptrdiff_t(logged); line != lines.end(); ++line)
        EXPECT_EQ(line->find("constraint failed"), std::string::npos) << *line;
}

// A launch as the program makes it: the provisioning, then the main screen's one-time upgrades.
void launchAsTheProgram(DatabaseProvisioningTest& test)
{
    test.settle([](DatabaseProvisioning::Done done) { DatabaseProvisioning::dataBaseBeiFen(std::move(done)); });
    for (auto upgrade : { DatabaseUpgrades::OneTime::FestivalRows, DatabaseUpgrades::OneTime::Row770AndLastTimeSet }) {
        if (!DatabaseUpgrades::hasRun(upgrade))
            DatabaseUpgrades::runAndRecord(upgrade);
    }
}

// What a damaged preferences file leaves: it is kept aside, and the defaults start empty.
void losePreferences()
{
    ASSERT_TRUE(qk::UserDefaults::flushAll());
    std::string path = qk::files::join(qk::Sandbox::preferences(), qk::Sandbox::bundleIdentifier() + ".plist");
    ASSERT_TRUE(qk::files::write(path, std::string("bplist00\0\0 damaged", 18)));
    qk::UserDefaults::resetAll();
}

// The preferences lost after the first launches ran the migration and the upgrades: the next
// launch runs neither again, for the book records what ran on it. A legacy record the user had
// deleted came back, and his memo titled 中国警察日 was renamed 国际警察日.
TEST_F(DatabaseProvisioningTest, LostPreferencesRunNeitherTheMigrationNorTheUpgradesAgain)
{
    installSeed();
    writeLegacyFiles();
    launchAsTheProgram(*this);
    launchAsTheProgram(*this); // the second launch moves the legacy records in once more
    ASSERT_EQ(key("oldDataBase"), "重新复制成功3");
    ASSERT_EQ(fixture::query(path(), "select count(*) from bmemo where createtime=770"), (Rows { { "1" } }));
    fixture::execute(path(), "delete from bmemo where createtime=1400000000000");
    fixture::execute(path(),
        "insert into bmemo(createtime,time,memo_type,title,country) values(1700000000000,"
        "1700000000000,0,'中国警察日',0)");
    auto kept = fixture::dump(path());

    losePreferences();
    ASSERT_EQ(key("copyDataBase"), "");
    launchAsTheProgram(*this);
    EXPECT_EQ(fixture::dump(path()), kept);
    EXPECT_EQ(
        fixture::query(path(), "select title from bmemo where createtime=1700000000000"), (Rows { { "中国警察日" } }));
}

// A book from before the record, whose upgrades only the preferences remember, runs none of them
// again either: the preferences' keys are taken into the book at the next launch, and a later
// loss of the preferences finds them there.
TEST_F(DatabaseProvisioningTest, ABookFromBeforeTheRecordTakesItsKeysFromThePreferences)
{
    installSeed();
    writeLegacyFiles();
    fixture::createUserDatabase(path(), fixture::Shape::Columns37);
    auto& defaults = qk::UserDefaults::standard();
    const std::pair<const char*, const char*> keys[]
        = { { "copyDataBase", "复制成功" }, { "oldDataBase", "重新复制成功3" }, { "updateBaseFlag", "更新完成" },
              { "addDataAndColumn", "添加数据和栏目" } };
    for (const auto& [name, value] : keys)
        defaults.setObject(name, value);
    auto before = fixture::dump(path());
    launchAsTheProgram(*this);
    EXPECT_EQ(fixture::dump(path()), before);
    EXPECT_EQ(fixture::query(path(), "select name, value from upgradeRecord order by name"),
        (Rows { { "addDataAndColumn", "添加数据和栏目" }, { "copyDataBase", "复制成功" },
            { "oldDataBase", "重新复制成功3" }, { "updateBaseFlag", "更新完成" } }));

    losePreferences();
    launchAsTheProgram(*this);
    EXPECT_EQ(fixture::dump(path()), before);
}

// A damaged book is replaced by the seed, a new book: the upgrades that ran on the old one run on
// it, whatever the preferences remember of them. Its festival rows were missing for good.
TEST_F(DatabaseProvisioningTest, TheSeedThatReplacesADamagedBookRunsTheUpgradesAgain)
{
    installSeed();
    launchAsTheProgram(*this);
    const std::string festivalRows = "select count(*) from bmemo where createtime between 686 and 770";
    ASSERT_EQ(fixture::query(path(), festivalRows), (Rows { { "85" } }));
    ASSERT_EQ(key("updateBaseFlag"), "更新完成");

    ASSERT_TRUE(qk::files::write(path(), "not a database"));
    launchAsTheProgram(*this);
    EXPECT_EQ(fixture::query(path(), festivalRows), (Rows { { "85" } }));
    EXPECT_EQ(fixture::query(path(), "select name from upgradeRecord order by name"),
        (Rows { { "addDataAndColumn" }, { "copyDataBase" }, { "oldDataBase" }, { "updateBaseFlag" } }));
}

TEST_F(DatabaseProvisioningTest, AFailedWriteAtAnyStepOfTheMigrationLeavesTheMemosAllBeforeOrAllAfter)
{
    writeLegacyFiles();
    auto prepare = [&] {
        fixture::createUserDatabase(path(), fixture::Shape::Columns37);
        return fixture::dump(path());
    };
    auto migrate = [&] {
        return wait([](DatabaseProvisioning::Done done) { DatabaseProvisioning::CopyOldRecordToShaHeIfNeeded(done); });
    };
    fixture::FaultyDisk disk;
    auto before = prepare();
    ASSERT_TRUE(migrate());
    int writes = disk.writes();
    auto after = fixture::dump(path());
    ASSERT_NE(before, after);
    for (int failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        prepare();
        disk.arm(failAt);
        bool migrated = migrate();
        disk.disarm();
        EXPECT_EQ(fixture::integrityCheck(path()), "ok");
        auto now = fixture::dump(path());
        EXPECT_TRUE(now == before || now == after);
        // The keys follow the rows: a rolled-back migration is tried again at the next launch.
        if (now == before) {
            EXPECT_FALSE(migrated);
        }
    }
}

} // namespace
