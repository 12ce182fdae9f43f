#include "userdata/WidgetHandOver.h"

#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/SQLiteDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace WidgetHandOver {

namespace {

using Version = DatabaseFile::Version;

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

// The files one change concerns, named where it happened: work left for the worker pool writes
// into the home it was made in, also when a test's sandbox has moved on meanwhile.
struct Paths {
    std::string user;
    std::string copy;
    bool operator==(const Paths&) const = default;
};

Paths currentPaths()
{
    return { QKGlobal::UserDatabasePath(), sharedDatabasePath() };
}

// Which state of the user database the copy holds, kept beside the copy: a launch that finds both
// files as they were left writes the next change into the copy in place, and one that finds the
// user database moved on (the process ended between a commit and its copy) copies it anew.
std::string recordPathOf(const std::string& copy)
{
    return copy + ".source";
}

constexpr std::size_t kMostRecordBytes = 512;

std::string textOf(const Version& version)
{
    std::ostringstream out;
    out << version.device << ' ' << version.inode << ' ' << version.size << ' ' << version.modified << ' '
        << version.changeCounter;
    return out.str();
}

bool readVersion(std::istream& in, const char* name, Version& version)
{
    std::string word;
    return in >> word && word == name
        && in >> version.device >> version.inode >> version.size >> version.modified >> version.changeCounter;
}

void writeRecord(const Paths& paths, const Version& user, const Version& copy)
{
    // Lost or cut short, the record only costs the next launch a whole copy.
    if (!qk::files::writeAtomically(recordPathOf(paths.copy), "user " + textOf(user) + "\ncopy " + textOf(copy) + "\n",
            qk::files::Keep::AsCache))
        qk::NSLog("widget copy: cannot write " + recordPathOf(paths.copy));
}

struct Recorded {
    Version user;
    Version copy;
};

std::optional<Recorded> readRecord(const Paths& paths)
{
    auto text = qk::files::read(recordPathOf(paths.copy), kMostRecordBytes);
    if (!text)
        return std::nullopt;
    std::istringstream in(*text);
    Recorded recorded;
    std::string rest;
    if (!readVersion(in, "user", recorded.user) || !readVersion(in, "copy", recorded.copy) || in >> rest)
        return std::nullopt;
    return recorded;
}

// What the container's copy holds as this process last left it: the user database as it stood at
// one commit, and the copy's own file right after. A change of one memo row is then written into
// the copy alone instead of copying the whole database again; a copy made or touched by anyone
// else, or a user database that moved on by more than the changes written, is copied whole.
struct Mirror {
    Paths paths;
    std::optional<Version> user;
    std::optional<Version> copy;
    // A connection to the copy, kept from one change to the next.
    std::unique_ptr<SQLiteDatabase> connection;
};

// Held for the whole of a copy or a mirrored change, so that they never overlap. Only the worker
// pool takes it, and the program's own waits at the background and the end: the main loop's
// changes wait in the queue below, never for a copy under way.
std::mutex s_mirrorLock;
Mirror s_mirror;

// Changes that landed and wait to be followed: the user database's version right after the first
// and the last of them, and whether each was the one commit after the one before, so that writing
// their rows is all the copy misses when it held the state right before the first.
struct Pending {
    Paths paths;
    std::vector<std::int64_t> seconds;
    std::optional<Version> first;
    std::optional<Version> last;
    bool started = false; // a commit is in the chain: `first` is the version right after it
    bool chained = true;
    bool whole = false; // a change that its rows cannot tell: copy the database whole
    // A launch or a background: find out from its record what the copy holds, and make it anew
    // when the user database moved on by a commit it was not told of.
    bool verify = false;
    // The bundle's daily words and where they go, when they go along.
    std::optional<std::pair<std::string, std::string>> dailyWords;
};

// What waits, and who follows it: one follower at a time, on the worker pool or a thread that
// must see the copy finished; a change that comes meanwhile is taken by the follower in hand.
struct Queue {
    std::mutex lock;
    std::condition_variable idle;
    std::optional<Pending> pending;
    bool scheduled = false; // a job of the pool will follow what waits
    bool following = false;
    bool lastFollowed = true; // the last follow brought the copy up to date
};

Queue& queue()
{
    // Never destroyed: a job of the pool may still hold it while the program ends.
    static Queue& shared = *new Queue;
    return shared;
}

bool oneCommitOn(const Version& before, const Version& after)
{
    return before.device == after.device && before.inode == after.inode
        && before.changeCounter + 1 == after.changeCounter;
}

// The user database's bytes as one read transaction sees them, and its version then. The read
// takes its turn in the file's line of writes and goes through a connection of its own, beside
// the file's lock: the main loop's reads go on while the pages of a large book are copied into
// memory, a save waits in the line for that (never for the disk writes of the copy), and none
// meets the read's lock and gives up.
struct Snapshot {
    std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes { nullptr, &sqlite3_free };
    sqlite3_int64 size = 0;
    std::optional<Version> version;
};

std::optional<Snapshot> snapshotOf(const std::string& user)
{
    Snapshot snapshot;
    DatabaseFile& file = DatabaseFile::at(user);
    qk::Result<qk::Done> read { qk::Error {} };
    file.writes().sync([&] { read = file.useAside(
        SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) -> qk::Result<qk::Done> {
            if (auto begun = connection.run("BEGIN"); !begun)
                return begun.error();
            // The read lock is taken here; no commit can fall between the version and the bytes.
            auto locked = connection.execute("select count(*) from sqlite_master");
            if (locked) {
                snapshot.version = file.version();
                snapshot.bytes.reset(sqlite3_serialize(connection.handle(), "main", &snapshot.size, 0));
            }
            qk::Error error = connection.lastError();
            sqlite3_exec(connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
            if (!locked)
                return locked.error();
            if (!snapshot.bytes)
                return error;
            return qk::Done {};
        }); });
    if (!read) {
        qk::logWarning("copy failed: " + (read.error().message.empty() ? "cannot read " + user : read.error().message));
        return std::nullopt;
    }
    return snapshot;
}

// Makes what lies beside the old copy fit the new one, before the new one is written. A side file
// that is no regular file (a FIFO, a socket, a folder, a link) is none of SQLite's: the widget
// could never open the copy beside it, so it goes, as does a folder in the copy's place. A journal that a change cut
// short left belongs to the old copy and undoes that change: SQLite plays it back into the old copy here, so that the
// old copy is whole again whatever becomes of the new one (a full disk, a kill) until the rename. Beside the new copy
// it must not stay, for it would be played back into it. False, with the old copy and its journal left as they are,
// when the journal cannot be played back now.
bool settleBesideOldCopy(const std::string& copy)
{
    for (const char* suffix : { "", "-journal", "-wal", "-shm" }) {
        std::string side = copy + suffix;
        struct stat status { };
        if (::lstat(side.c_str(), &status) != 0 || S_ISREG(status.st_mode))
            continue;
        // In the copy's own place the rename replaces any other kind; a folder it cannot, and every
        // copy after it failed.
        if (!*suffix && !S_ISDIR(status.st_mode))
            continue;
        std::error_code error;
        // A link goes, never what it names; a folder here is one of ours to clear.
        std::filesystem::remove_all(side, error);
        if (error) {
            qk::logWarning("copy failed: cannot remove " + side + ": " + error.message());
            return false;
        }
        qk::NSLog("widget copy: removed " + side + ", which is not a file");
    }
    std::string journal = copy + "-journal", log = copy + "-wal";
    if (!qk::files::exists(journal) && !qk::files::exists(log))
        return true;
    std::error_code error;
    if (std::filesystem::is_regular_file(copy, error)) {
        sqlite3* db = nullptr;
        int code = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (code == SQLITE_OK) {
            // A widget reading the copy right now lets go within a moment.
            sqlite3_busy_timeout(db, 1000);
            code = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
            code = code == SQLITE_OK ? code : sqlite3_extended_errcode(db);
        }
        sqlite3_close(db);
        // The first read plays a journal back before it reads a page; a copy that is no database
        // after that has nothing left to undo.
        if (code != SQLITE_OK && (code & 0xff) != SQLITE_NOTADB && (code & 0xff) != SQLITE_CORRUPT) {
            qk::logWarning(
                "copy failed: the copy's journal cannot be played back: " + std::string(sqlite3_errstr(code)));
            return false;
        }
    }
    // A log that its last reader checkpoints into the old copy as it closes is gone by now; one
    // still there would be read as part of the new copy.
    if (qk::files::exists(log) && std::filesystem::is_regular_file(copy, error)) {
        qk::logWarning("copy failed: " + log + " is still in use");
        return false;
    }
    // What is left is not hot (or has no copy to undo): nothing plays it back into the new copy.
    std::filesystem::remove(journal, error);
    std::filesystem::remove(log, error);
    return true;
}

// Replaces the copy whole and remembers what it holds. Under s_mirrorLock.
bool copyWhole(const Paths& paths)
{
    s_mirror = {};
    auto snapshot = snapshotOf(paths.user);
    if (!snapshot)
        return false;
    if (!settleBesideOldCopy(paths.copy))
        return false;
    // Through a file beside it and a rename: the widget only ever sees a whole file appear.
    if (!qk::files::writeAtomically(paths.copy,
            std::string_view(reinterpret_cast<const char*>(snapshot->bytes.get()), std::size_t(snapshot->size)))) {
        qk::logWarning("copy failed: cannot write " + paths.copy);
        return false;
    }
    auto copy = DatabaseFile::at(paths.copy).version();
    if (snapshot->version && copy) {
        s_mirror = { paths, snapshot->version, copy, nullptr };
        writeRecord(paths, *snapshot->version, *copy);
    }
    qk::NSLog("copy success.");
    return true;
}

// Takes what the record says the copy holds when both files are still as it names them. Under
// s_mirrorLock.
bool restoreRecorded(const Paths& paths)
{
    auto recorded = readRecord(paths);
    if (!recorded)
        return false;
    auto user = DatabaseFile::at(paths.user).version();
    auto copy = DatabaseFile::at(paths.copy).version();
    if (!user || !copy || !(*user == recorded->user) || !(*copy == recorded->copy))
        return false;
    // A file put beside the copy since keeps the widget from opening it: the copy is made anew.
    if (!SQLiteDatabase::isOpenable(paths.copy))
        return false;
    if (!(s_mirror.paths == paths && s_mirror.user == user && s_mirror.copy == copy))
        s_mirror = { paths, user, copy, nullptr };
    return true;
}

// One memo row as the user database holds it: every column under its name, with its type.
using Value = std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>;
struct RowsRead {
    std::vector<std::string> columns; // rowid first
    std::vector<std::pair<std::int64_t, std::vector<std::vector<Value>>>> rowsOfSecond;
};

std::string quotedName(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// Reads the rows of those creation seconds as the user database holds them now: at `last`, the
// version the last of their changes left, or later, when more changes landed meanwhile (they wait
// to be written next, and write their rows again) or another connection committed (which the next
// change or launch finds and copies whole). Empty when the file is another one than `last`'s.
std::optional<RowsRead> readRows(const std::string& user, const std::vector<std::int64_t>& seconds, const Version& last)
{
    RowsRead read;
    DatabaseFile& file = DatabaseFile::at(user);
    bool sameFile = false;
    bool whole = true; // every value could be kept
    auto done = file.withConnection<qk::Done>(
        SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) -> qk::Result<qk::Done> {
            if (auto begun = connection.run("BEGIN"); !begun)
                return begun.error();
            qk::Result<qk::Done> result = connection.execute("select count(*) from sqlite_master");
            auto now = result ? file.version() : std::nullopt;
            sameFile = now && now->device == last.device && now->inode == last.inode
                && now->changeCounter >= last.changeCounter;
            for (std::size_t i = 0; result && sameFile && i < seconds.size(); ++i) {
                // A row changed twice is written once.
                if (std::find(seconds.begin(), seconds.begin() + std::ptrdiff_t(i), seconds[i])
                    != seconds.begin() + std::ptrdiff_t(i))
                    continue;
                auto& rows = read.rowsOfSecond.emplace_back(seconds[i], std::vector<std::vector<Value>> {}).second;
                result = connection.eachRow(std::string("select rowid, * from bmemo where ") + BmemoStore::kRowOfSecond,
                    { seconds[i] }, [&](sqlite3_stmt* statement) {
                        int count = sqlite3_column_count(statement);
                        if (read.columns.empty()) {
                            for (int c = 0; c < count; ++c)
                                read.columns.emplace_back(sqlite3_column_name(statement, c));
                        }
                        auto& row = rows.emplace_back();
                        for (int c = 0; c < count; ++c) {
                            row.emplace_back(
                                sqlite3_value_dup(sqlite3_column_value(statement, c)), &sqlite3_value_free);
                            whole = whole && row.back();
                        }
                    });
            }
            sqlite3_exec(connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
            return result;
        });
    if (!done || !sameFile || !whole)
        return std::nullopt;
    return read;
}

// Writes the rows read into the copy in one transaction, each under its own rowid, so that scans
// without an order read the copy in the order they read the user database.
bool writeRows(SQLiteDatabase& copy, const RowsRead& read)
{
    return bool(copy.transaction([&](SQLiteDatabase& db) {
        for (const auto& [second, rows] : read.rowsOfSecond) {
            if (!db.run(std::string("delete from bmemo where ") + BmemoStore::kRowOfSecond, { second }))
                return false;
            if (rows.empty())
                continue;
            std::string names, values;
            for (std::size_t c = 0; c < read.columns.size(); ++c) {
                names += (c ? "," : "") + (c ? quotedName(read.columns[c]) : std::string("rowid"));
                values += (c ? ",?" : "?") + std::to_string(c + 1);
            }
            sqlite3_stmt* insert = nullptr;
            if (sqlite3_prepare_v2(db.handle(), ("insert into bmemo(" + names + ") values(" + values + ")").c_str(), -1,
                    &insert, nullptr)
                != SQLITE_OK) {
                sqlite3_finalize(insert);
                return false;
            }
            bool inserted = true;
            for (const auto& row : rows) {
                for (std::size_t c = 0; c < row.size(); ++c)
                    sqlite3_bind_value(insert, int(c + 1), row[c].get());
                inserted = sqlite3_step(insert) == SQLITE_DONE && inserted;
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            if (!inserted)
                return false;
        }
        return true;
    }));
}

// Writes the rows of the changes waiting into the copy, when the copy is as we left it and holds
// the user database as it stood before the first of them or later: every commit between what it
// holds and the last of them is then one of these changes, whose rows are written again. Under
// s_mirrorLock.
bool mirrorRows(const Pending& pending)
{
    if (!pending.chained || !pending.first || !pending.last || !s_mirror.user || !s_mirror.copy
        || !(s_mirror.paths == pending.paths))
        return false;
    DatabaseFile& copyFile = DatabaseFile::at(pending.paths.copy);
    auto copyVersion = copyFile.version();
    if (!copyVersion || !(*copyVersion == *s_mirror.copy))
        return false;
    const Version& held = *s_mirror.user;
    if (held.device != pending.first->device || held.inode != pending.first->inode
        || held.changeCounter + 1 < pending.first->changeCounter)
        return false;
    // A whole copy taken meanwhile holds them already.
    if (held.changeCounter >= pending.last->changeCounter)
        return true;
    if (pending.seconds.empty()) {
        // Commits that wrote nothing the widget reads: the copy holds what it needs already.
        s_mirror.user = pending.last;
        writeRecord(pending.paths, *s_mirror.user, *s_mirror.copy);
        return true;
    }
    auto read = readRows(pending.paths.user, pending.seconds, *pending.last);
    if (!read)
        return false;
    if (!s_mirror.connection)
        s_mirror.connection = SQLiteDatabase::open(pending.paths.copy, SQLiteDatabase::Access::ReadWrite);
    if (!s_mirror.connection || !writeRows(*s_mirror.connection, *read)) {
        s_mirror = {};
        return false;
    }
    s_mirror.user = pending.last;
    s_mirror.copy = copyFile.version();
    if (s_mirror.copy)
        writeRecord(pending.paths, *s_mirror.user, *s_mirror.copy);
    return true;
}

bool copyDailyWords(const std::string& source, const std::string& target)
{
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

bool follow(const Pending& pending)
{
    if (pending.dailyWords)
        copyDailyWords(pending.dailyWords->first, pending.dailyWords->second);
    std::lock_guard guard(s_mirrorLock);
    bool known = pending.verify && restoreRecorded(pending.paths);
    // A run that ended before the launch made the user database (a script that cannot be read)
    // has nothing to hand over.
    if (!pending.whole && pending.seconds.empty() && (known || !qk::files::exists(pending.paths.user)))
        return true;
    if (!pending.whole && mirrorRows(pending))
        return true;
    return copyWhole(pending.paths);
}

// Follows what waits until nothing does, as the one follower. `held` locks the queue on entry and
// on exit.
void followWaiting(std::unique_lock<std::mutex>& held)
{
    Queue& q = queue();
    q.idle.wait(held, [&] { return !q.following; });
    q.following = true;
    while (q.pending) {
        Pending pending = std::move(*q.pending);
        q.pending.reset();
        held.unlock();
        bool followed = follow(pending);
        held.lock();
        q.lastFollowed = followed;
    }
    q.following = false;
    q.idle.notify_all();
}

// What waits in this home. Under the queue's lock.
Pending& waitingIn(Queue& q, const Paths& paths)
{
    // Changes of another home (a test's earlier sandbox) are no longer anyone's.
    if (!q.pending || !(q.pending->paths == paths))
        q.pending = Pending { paths };
    return *q.pending;
}

// Adds a change to what waits and sees that a follower comes; the main loop never waits here for
// a copy under way.
void enqueue(const std::function<void(Pending&)>& add)
{
    Queue& q = queue();
    Paths paths = currentPaths();
    std::unique_lock held(q.lock);
    add(waitingIn(q, paths));
    if (q.scheduled || q.following)
        return;
    q.scheduled = true;
    held.unlock();
    bool taken = qk::dispatchGlobal([] {
        Queue& waiting = queue();
        std::unique_lock locked(waiting.lock);
        waiting.scheduled = false;
        if (!waiting.following)
            followWaiting(locked);
    });
    if (taken)
        return;
    // The pool has shut down (the program ending): the copy follows at once.
    held.lock();
    q.scheduled = false;
    followWaiting(held);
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
    return copyDailyWords(qk::Sandbox::pathForResource("ExtensionData", "sqlite3"), sharedDailyWordsPath());
}

void copyDataBaseFromMainBundleToAppGroupApp()
{
    auto& shared = qk::UserDefaults::suite(kAppGroup);
    shared.setObject("COUNTRY", countryString());

    // The daily words go with the first copy, and once more at the next launch.
    auto& defaults = qk::UserDefaults::standard();
    bool copied = std::filesystem::exists(sharedDatabasePath());
    bool dailyWords = !copied || defaults.stringForKey("DailyWords").empty();
    if (copied && dailyWords) {
        defaults.setObject("DailyWords", "1");
        defaults.synchronize();
    }
    // The copy may be missing or damaged, or miss changes of an earlier run that ended before
    // their copy was made: the worker pool finds out at once and catches it up.
    std::pair<std::string, std::string> words { qk::Sandbox::pathForResource("ExtensionData", "sqlite3"),
        sharedDailyWordsPath() };
    enqueue([&](Pending& pending) {
        pending.verify = true;
        if (dailyWords)
            pending.dailyWords = words;
    });
}

namespace {

// Adds the commit that left the user database at `version` to the chain of those waiting. A commit
// that changed nothing (a table created if missing, an update that found no row) leaves the
// version as it was, which keeps the chain.
void chain(Pending& pending, const std::optional<Version>& version)
{
    if (!pending.started) {
        pending.first = version;
        pending.started = true;
    } else {
        pending.chained = pending.chained && pending.last && version
            && (oneCommitOn(*pending.last, *version) || *pending.last == *version);
    }
    pending.chained = pending.chained && version.has_value();
    pending.last = version;
}

} // namespace

void followRowChange(std::int64_t createSecond)
{
    auto version = DatabaseFile::at(QKGlobal::UserDatabasePath()).version();
    enqueue([&](Pending& pending) {
        chain(pending, version);
        pending.seconds.push_back(createSecond);
    });
}

void followUnreadCommit()
{
    auto version = DatabaseFile::at(QKGlobal::UserDatabasePath()).version();
    Queue& q = queue();
    Paths paths = currentPaths();
    // No follower is called for it: it has nothing to write, and the committer may still hold the
    // user database, which a follower on this thread would wait for. The next change or the
    // background takes it along.
    std::lock_guard held(q.lock);
    chain(waitingIn(q, paths), version);
}

void followChange()
{
    enqueue([](Pending& pending) { pending.whole = true; });
}

bool followPendingChanges()
{
    Queue& q = queue();
    Paths paths = currentPaths();
    std::unique_lock held(q.lock);
    // Also with nothing waiting: a commit that came by another way, or a run that ended before its
    // copy, shows only in the copy's record.
    waitingIn(q, paths).verify = true;
    followWaiting(held);
    return q.lastFollowed;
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
    using namespace WidgetHandOver;
    Paths paths = currentPaths();
    {
        // The whole copy holds every change waiting in this home.
        Queue& q = queue();
        std::lock_guard held(q.lock);
        if (q.pending && q.pending->paths == paths)
            q.pending.reset();
    }
    std::lock_guard guard(s_mirrorLock);
    return copyWhole(paths);
}

} // namespace QKGlobal
