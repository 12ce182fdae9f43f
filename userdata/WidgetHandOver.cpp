#include "userdata/WidgetHandOver.h"

#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/SQLiteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace WidgetHandOver {

namespace {

std::string cachesOfGroup()
{
    return qk::Sandbox::appGroupContainer(kAppGroup) + "/Library/Caches";
}

// A name beside the final one, so that the widget only ever sees a whole file appear by rename.
std::string temporaryBeside(const std::string& path)
{
    return path + ".incoming";
}

bool replaceWith(const std::string& temporary, const std::string& path)
{
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        qk::logWarning("copy failed: " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// What the container's copy holds as this process last left it: the user database as it stood at
// one commit, and the copy's own file right after. A change of one memo row is then written into
// the copy alone instead of copying the whole database again; a copy made or touched by anyone
// else, or a user database that moved on by more than that one commit, is copied whole.
struct Mirror {
    std::string userPath;
    std::string copyPath;
    std::optional<DatabaseFile::Version> user;
    std::optional<DatabaseFile::Version> copy;
    // A connection to the copy with the user database attached as "userdb", and the statement
    // that copies a memo row over, kept from one change to the next.
    std::unique_ptr<SQLiteDatabase> connection;
    std::string insertSql;
};

// Held for the whole of a copy or a mirrored change, so that they never overlap (they share the
// temporary file and the mirror).
std::mutex s_mirrorLock;
Mirror s_mirror;

// SQLite's online backup: a consistent snapshot even while another connection writes, which a
// byte copy of the file cannot promise. The snapshot's version of the source is read while its
// read lock is held, so no commit can fall between the two.
bool backUpDatabase(const std::string& from, const std::string& to, std::optional<DatabaseFile::Version>& version)
{
    version.reset();
    auto source = SQLiteDatabase::open(from, SQLiteDatabase::Access::ReadOnly);
    if (!source) {
        qk::logWarning("copy failed: cannot open " + from);
        return false;
    }
    std::string temporary = temporaryBeside(to);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    bool copied = false;
    {
        auto target = SQLiteDatabase::open(temporary, SQLiteDatabase::Access::Create);
        if (!target) {
            qk::logWarning("copy failed: cannot create " + temporary);
            return false;
        }
        // The backup reads within this read transaction when one is open.
        bool snapshot = source->run("BEGIN").ok() && source->execute("select count(*) from sqlite_master").ok();
        if (snapshot)
            version = DatabaseFile::at(from).version();
        sqlite3_backup* backup = sqlite3_backup_init(target->handle(), "main", source->handle(), "main");
        if (backup) {
            int step;
            for (int attempt = 0; (step = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || step == SQLITE_LOCKED;
                 ++attempt) {
                if (!SQLiteDatabase::waitWhileBusy(attempt))
                    break;
            }
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE;
        }
        if (!copied)
            qk::logWarning(std::string("copy failed: ") + sqlite3_errmsg(target->handle()));
        if (!sqlite3_get_autocommit(source->handle()))
            sqlite3_exec(source->handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    if (!copied) {
        std::filesystem::remove(temporary, ignored);
        version.reset();
        return false;
    }
    // A journal left beside the old copy by a change cut short belongs to that file; beside the
    // new one it would be played back into it.
    std::filesystem::remove(to + "-journal", ignored);
    if (!replaceWith(temporary, to)) {
        version.reset();
        return false;
    }
    return true;
}

// Replaces the copy whole and remembers what it holds. Under s_mirrorLock.
bool copyWhole()
{
    s_mirror = {};
    std::string copy = sharedDatabasePath();
    std::optional<DatabaseFile::Version> user;
    if (!backUpDatabase(QKGlobal::UserDatabasePath(), copy, user))
        return false;
    if (user)
        s_mirror = { QKGlobal::UserDatabasePath(), copy, user, DatabaseFile::at(copy).version() };
    return true;
}

// The statement that copies the user database's rows of the creation second ?1 into the copy,
// each under its own rowid, so that scans without an order read the copy in the order they read
// the user database.
std::string insertSqlOf(SQLiteDatabase& copy)
{
    std::string columns = "rowid";
    copy.eachRow("select name from pragma_table_info('bmemo', 'main')", {}, [&](sqlite3_stmt* statement) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        columns += ",\"";
        for (char c : name)
            columns += c == '"' ? std::string("\"\"") : std::string(1, c);
        columns += '"';
    });
    return "insert into main.bmemo(" + columns + ") select " + columns + " from userdb.bmemo where "
        + BmemoStore::kRowOfSecond;
}

bool openMirror()
{
    auto connection = SQLiteDatabase::open(s_mirror.copyPath, SQLiteDatabase::Access::ReadWrite);
    if (!connection || !connection->run("ATTACH DATABASE ?1 AS userdb", { s_mirror.userPath }))
        return false;
    s_mirror.insertSql = insertSqlOf(*connection);
    s_mirror.connection = std::move(connection);
    return true;
}

bool oneCommitOn(const DatabaseFile::Version& before, const DatabaseFile::Version& after)
{
    return before.device == after.device && before.inode == after.inode
        && before.changeCounter + 1 == after.changeCounter;
}

// Row changes that landed and wait to be written into the copy: their creation seconds in the
// order they landed, and the user database's version right after the last of them. `chained`
// holds while each of them was the one commit after the one before (the first after what the
// copy holds): nobody else committed in between, so writing their rows is all the copy misses.
struct Pending {
    std::vector<std::int64_t> seconds;
    std::optional<DatabaseFile::Version> user;
    bool chained = true;
};
Pending s_pending; // under s_mirrorLock

// Writes the user database's rows of those creation seconds (none for a row deleted) into the
// copy in one transaction, when the copy is as we left it and the user database is still at
// `user`, the version the last of the changes left. Under s_mirrorLock.
bool mirrorRows(const std::vector<std::int64_t>& seconds, const DatabaseFile::Version& user)
{
    if (!s_mirror.user || !s_mirror.copy || s_mirror.userPath != QKGlobal::UserDatabasePath()
        || s_mirror.copyPath != sharedDatabasePath())
        return false;
    DatabaseFile& copyFile = DatabaseFile::at(s_mirror.copyPath);
    auto copyVersion = copyFile.version();
    if (!copyVersion || !(*copyVersion == *s_mirror.copy))
        return false;
    if (!s_mirror.connection && !openMirror())
        return false;
    SQLiteDatabase& copy = *s_mirror.connection;
    bool mirrored = false;
    // The read of the user database takes its read lock until the commit: the version read next
    // is that of the rows copied.
    if (copy.run("BEGIN") && copy.execute("select count(*) from userdb.sqlite_master")) {
        auto now = DatabaseFile::at(s_mirror.userPath).version();
        mirrored = now && *now == user;
        for (std::size_t i = 0; mirrored && i < seconds.size(); ++i) {
            // A row changed twice is written once.
            if (std::find(seconds.begin(), seconds.begin() + i, seconds[i]) != seconds.begin() + i)
                continue;
            mirrored = copy.run(std::string("delete from main.bmemo where ") + BmemoStore::kRowOfSecond, { seconds[i] })
                && copy.run(s_mirror.insertSql, { seconds[i] });
        }
        mirrored = mirrored && copy.run("COMMIT");
    }
    if (!sqlite3_get_autocommit(copy.handle()))
        sqlite3_exec(copy.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (!mirrored)
        return false;
    s_mirror.user = user;
    s_mirror.copy = copyFile.version();
    return true;
}

bool sharedCopyHasMemoTable()
{
    auto rows = QKGlobal::SelectShareDataBaseBySql(
        "select count(*) as 'count' from sqlite_master where type ='table' and name ='bmemo'", 1);
    return !rows.empty() && rows[0][0] != "0" && !rows[0][0].empty();
}

} // namespace

std::string sharedDatabasePath()
{
    return cachesOfGroup() + "/vazodezad.db";
}

std::string sharedDailyWordsPath()
{
    return cachesOfGroup() + "/ExtensionData.sqlite3";
}

std::string countryString()
{
    return QKGlobal::GetCountryString();
}

bool copyDailyWordFromMainBundleToAppGroup()
{
    std::string source = qk::Sandbox::pathForResource("ExtensionData", "sqlite3");
    std::string target = sharedDailyWordsPath();
    std::string temporary = temporaryBeside(target);
    std::error_code error;
    std::filesystem::remove(temporary, error);
    if (source.empty() || !std::filesystem::copy_file(source, temporary, error)) {
        qk::logWarning("copy failed: " + (source.empty() ? std::string("no ExtensionData.sqlite3") : error.message()));
        return false;
    }
    if (!replaceWith(temporary, target))
        return false;
    qk::NSLog("copy success.");
    return true;
}

void copyDataBaseFromMainBundleToAppGroupApp()
{
    auto& shared = qk::UserDefaults::suite(kAppGroup);
    shared.setObject("COUNTRY", countryString());

    if (std::filesystem::exists(sharedDatabasePath()) && sharedCopyHasMemoTable()) {
        auto& defaults = qk::UserDefaults::standard();
        if (!defaults.stringForKey("DailyWords").empty())
            return;
        copyDailyWordFromMainBundleToAppGroup();
        defaults.setObject("DailyWords", "1");
        defaults.synchronize();
        return;
    }
    // No copy yet, or one without its memo table: a fresh copy, then the daily words.
    if (!QKGlobal::copyDataBaseFromMainBundleToAppGroup())
        return;
    copyDailyWordFromMainBundleToAppGroup();
}

void followRowChange(std::int64_t createSecond)
{
    {
        std::lock_guard guard(s_mirrorLock);
        auto version = DatabaseFile::at(QKGlobal::UserDatabasePath()).version();
        const auto& before = s_pending.seconds.empty() ? s_mirror.user : s_pending.user;
        s_pending.chained
            = (s_pending.seconds.empty() || s_pending.chained) && before && version && oneCommitOn(*before, *version);
        s_pending.seconds.push_back(createSecond);
        s_pending.user = version;
    }
    // Every change posts; the first task to run writes them all, the others find nothing left.
    // Without a main loop to run it (the program ending) the copy follows at once.
    if (!qk::RunLoop::main().post(qk::Owner(), [] { followPendingChanges(); }))
        followPendingChanges();
}

bool followPendingChanges()
{
    {
        std::lock_guard guard(s_mirrorLock);
        if (s_pending.seconds.empty())
            return true;
        Pending pending = std::exchange(s_pending, {});
        if (pending.chained && pending.user && mirrorRows(pending.seconds, *pending.user))
            return true;
    }
    return QKGlobal::copyDataBaseFromMainBundleToAppGroup();
}

void writeSuiteKeys()
{
    auto& shared = qk::UserDefaults::suite(kAppGroup);
    shared.setObject("JTTYPE", std::to_string(QKGlobal::GetJTType()));
    shared.synchronize();
    shared.setObject("COUNTRY", countryString());
    shared.synchronize();
    shared.setObject("WeatherCity", QKGlobal::GetQKSettingsValue("QKSettings_CSXZ").at(2));
    shared.synchronize();
}

} // namespace WidgetHandOver

namespace QKGlobal {

bool copyDataBaseFromMainBundleToAppGroup()
{
    std::lock_guard guard(WidgetHandOver::s_mirrorLock);
    // The whole copy holds every change still waiting.
    WidgetHandOver::s_pending = {};
    if (!WidgetHandOver::copyWhole())
        return false;
    qk::NSLog("copy success.");
    return true;
}

} // namespace QKGlobal
