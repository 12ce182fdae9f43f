#include "userdata/UserDatabaseProbe.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/BmemoRow.h"
#include "userdata/DatabaseDamage.h"
#include "userdata/DatabaseFile.h"
#include "userdata/SQLiteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace UserDatabaseProbe {

namespace {

std::mutex& waitMutex()
{
    static std::mutex mutex;
    return mutex;
}

Wait& installedWait()
{
    static Wait wait;
    return wait;
}

void sleepFor(std::chrono::milliseconds duration)
{
    Wait wait;
    {
        std::lock_guard lock(waitMutex());
        wait = installedWait();
    }
    if (wait)
        wait(duration);
    else
        qk::Clock::current()->sleep(duration);
}

// What SQLite keeps beside a database file while it writes.
constexpr const char* kSideFiles[] = { "-journal", "-wal", "-shm" };

State fromCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return State::Usable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return State::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return State::Damaged;
    default:
        return State::Unreadable;
    }
}

} // namespace

const char* describe(State state)
{
    switch (state) {
    case State::Usable:
        return "usable";
    case State::Missing:
        return "missing";
    case State::Locked:
        return "locked";
    case State::Unreadable:
        return "unreadable";
    case State::Damaged:
        return "damaged";
    }
    return "";
}

namespace {

// The file begins as every SQLite database does.
bool hasDatabaseHeader(const std::string& path)
{
    static constexpr char kHeader[] = "SQLite format 3";
    std::ifstream file(path, std::ios::binary);
    char start[sizeof kHeader] = {};
    return file.read(start, sizeof kHeader) && std::equal(start, start + sizeof kHeader, kHeader);
}

// Runs one query of the look; the step's code, and its rows through `row`.
int query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        if (code == SQLITE_DONE)
            code = SQLITE_OK;
    }
    if (code != SQLITE_OK)
        code = sqlite3_extended_errcode(db);
    sqlite3_finalize(statement);
    return code;
}

enum class Pages { Checked, KnownSound };

// Reads the whole file once: its pages check out, and bmemo has every column the memo pages read
// (those the launch's repair cannot add). Pages known sound are not read again; the columns are
// still asked, which also meets a lock as the whole look does.
State look(sqlite3* db, int& code, Pages pages)
{
    if (pages == Pages::Checked) {
        std::string check;
        code = query(db, "pragma quick_check(1)", [&](sqlite3_stmt* statement) {
            auto text = sqlite3_column_text(statement, 0);
            check = text ? reinterpret_cast<const char*>(text) : "";
        });
        if (code != SQLITE_OK)
            return fromCode(code);
        if (check != "ok") {
            qk::NSLog("用户数据库损坏: " + check);
            return State::Damaged;
        }
    }
    std::vector<std::string> columns;
    code = query(db, "pragma table_info(bmemo)", [&](sqlite3_stmt* statement) {
        auto name = sqlite3_column_text(statement, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    });
    if (code != SQLITE_OK)
        return fromCode(code);
    for (auto name : std::span(BmemoColumn::names).first(BmemoColumn::modifytime)) {
        if (std::ranges::find(columns, name) == columns.end()) {
            qk::NSLog(columns.empty() ? std::string("用户数据库没有 bmemo 表")
                                      : "用户数据库的 bmemo 表缺少栏目 " + std::string(name));
            return State::Damaged;
        }
    }
    return State::Usable;
}

// The whole look reads every page of the file, at every launch. Its outcome follows from the
// file's bytes alone, so a file that a whole look found sound and that has not changed since needs
// no other. What SQLite and the file system keep tell that without reading the bytes: SQLite raises
// the change counter in the header at every commit, any write moves the time of change, and
// another file in its place has another inode. The stamp of the file a whole look last found sound
// is kept among the caches, under the file's name. A journal beside the file may change its bytes
// at the first read, so then the whole look runs.
std::string recordPath(const std::string& path)
{
    if (qk::Sandbox::home().empty())
        return {};
    return qk::files::join(qk::Sandbox::caches(), std::filesystem::path(path).filename().string() + ".sound");
}

// The file as DatabaseFile sees it, with the time of its inode's change, which no program can set
// back: the time of modification can be (touch -r, cp -p), and neither moves when the storage
// itself damages the file.
struct Version {
    DatabaseFile::Version file;
    std::int64_t changed = -1;
    bool operator==(const Version&) const = default;
};

std::string stampText(const Version& version)
{
    const auto& file = version.file;
    return "stamp " + std::to_string(file.device) + " " + std::to_string(file.inode) + " " + std::to_string(file.size)
        + " " + std::to_string(file.modified) + " " + std::to_string(version.changed) + " "
        + std::to_string(file.changeCounter);
}

// What the record says of a file found damaged after the launch began (by a look or by a
// statement): the next look at it, this run's or the next launch's, looks at it whole before
// anything reads it, whatever its size. With the stamp of the very file SQLite called damaged,
// that look reads nothing: it would only hear the same again.
constexpr std::string_view kFoundDamaged = "damaged";

std::string damagedText(const std::optional<Version>& version)
{
    return std::string(kFoundDamaged) + (version ? " " + stampText(*version) : std::string());
}

bool isDamagedMark(const std::optional<std::string>& recorded)
{
    return recorded && recorded->starts_with(kFoundDamaged);
}

// The version of a file about to be looked at; none when a journal lies beside it, since playing
// that back changes the file without SQLite's commit.
std::optional<Version> versionBeforeLook(const std::string& path)
{
    if (hasSideFiles(path))
        return std::nullopt;
    // Asked first: whatever changes the file after it moves what DatabaseFile sees too.
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    auto file = DatabaseFile::at(path).version();
    if (!file)
        return std::nullopt;
    return Version { *file, static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec };
}

// Writes `text` as the record when the file is still as `version` describes it: no journal beside
// it, and no change since the look began.
void recordIfStill(const std::string& path, const std::string& record, const Version& version, const std::string& text)
{
    if (versionBeforeLook(path) == version
        && qk::files::createDirectories(std::filesystem::path(record).parent_path().string()))
        qk::files::writeAtomically(record, text);
}

std::mutex& largeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::int64_t& largeFromBytes()
{
    static std::int64_t bytes = kLargeBookBytes;
    return bytes;
}

UserDatabaseProbe::LaterStart& laterStart()
{
    static UserDatabaseProbe::LaterStart start;
    return start;
}

bool isLarge(const Version& version)
{
    std::lock_guard lock(largeMutex());
    return version.file.size >= largeFromBytes();
}

// What this process knows of the files it looked at: the one looked at last (checked again as the
// program ends), and the one last found sound, as DatabaseFile saw it on disk just before that
// look. While the file stays as it was then, a later look need not read its pages again; any
// change to it (a commit, a byte written by another program, another file in its place) shows in
// that version and makes the next look read them all.
struct Known {
    std::string lookedAt;
    std::string record;
    std::string soundPath;
    std::optional<Version> soundVersion;
    // The large file whose pages a look after the launch reads, as it was when that began.
    std::string deferredPath;
    std::optional<Version> deferredVersion;
    // The file last found damaged after the launch (its device and inode), which the program
    // has been told of.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> damaged;
    WhenDamaged whenDamaged;
};

std::mutex& knownMutex()
{
    static std::mutex mutex;
    return mutex;
}

Known& known()
{
    static Known files;
    return files;
}

// True the first time a look after the launch is asked for the file as it is: once is enough.
bool firstDeferral(const std::string& path, const Version& version)
{
    std::lock_guard lock(knownMutex());
    if (known().deferredPath == path && known().deferredVersion == version)
        return false;
    known().deferredPath = path;
    known().deferredVersion = version;
    return true;
}

bool foundSoundAsItIs(const std::string& path, const std::optional<Version>& version)
{
    std::lock_guard lock(knownMutex());
    return version && known().soundPath == path && known().soundVersion == version;
}

// Remembers what a look found, with the version from before it: only a file that the look left
// as it found it counts as found sound.
void remember(const std::string& path, const std::string& record, const std::optional<Version>& before, State state)
{
    bool unchanged = before && versionBeforeLook(path) == before;
    std::lock_guard lock(knownMutex());
    auto& files = known();
    files.lookedAt = path;
    files.record = record;
    // A book in use again (another file, maybe under an inode number a damaged one had) is told of
    // again when it is found damaged.
    if (state == State::Usable)
        files.damaged.reset();
    if (state == State::Usable && unchanged) {
        files.soundPath = path;
        files.soundVersion = before;
    } else if (files.soundPath == path) {
        files.soundVersion.reset();
    }
}

void writeRecord(const std::string& record, const std::string& text)
{
    if (!record.empty() && qk::files::createDirectories(std::filesystem::path(record).parent_path().string()))
        qk::files::writeAtomically(record, text);
}

// The book found damaged after the launch began (the file with that device and inode): nothing
// more goes into it, the mark makes the next look at it (this run's or the next launch's) find it
// damaged without reading it again, and the program is told, once for each file, so that it sets
// the book aside as a launch would. Damage stays whatever was committed since it was found: the
// mark names the file as it is now.
void foundDamaged(const std::string& path, std::uint64_t device, std::uint64_t inode)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) == 0
        && (std::uint64_t(status.st_dev) != device || std::uint64_t(status.st_ino) != inode)) {
        return; // set aside already (a look that began before found it too): the book there now is another
    }
    std::string record;
    WhenDamaged tell;
    {
        std::lock_guard lock(knownMutex());
        auto& files = known();
        if (path.empty() || files.lookedAt != path)
            return; // not the user's book
        record = files.record;
        if (files.soundPath == path)
            files.soundVersion.reset();
        if (files.damaged != std::pair(device, inode)) {
            files.damaged = std::pair(device, inode);
            tell = files.whenDamaged;
        }
    }
    qk::logError("用户数据库损坏");
    DatabaseDamage::mark(path, device, inode);
    auto version = versionBeforeLook(path);
    if (version && (version->file.device != device || version->file.inode != inode))
        version.reset();
    writeRecord(record, damagedText(version));
    if (tell)
        tell();
}

// The whole look of a large book, left by the launch for the worker pool: its stamp is recorded
// when it is sound, so that later launches skip it; when it is not, the mark makes the next launch
// look at it whole before anything reads it, and keep it aside then. It stops as the program ends.
void lookAfterTheLaunch(const std::string& path, const std::string& record, const Version& version)
{
    if (record.empty())
        return;
    std::function<void()> whole = [path, record, version] {
        sqlite3* db = nullptr;
        State state = State::Unreadable;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_progress_handler(
                db, 1000, [](void*) { return qk::globalQueueStopping() ? 1 : 0; }, nullptr);
            int code = SQLITE_OK;
            state = look(db, code, Pages::Checked);
        }
        sqlite3_close(db);
        if (state == State::Usable) {
            recordIfStill(path, record, version, stampText(version));
        } else if (state == State::Damaged) {
            // Damage stays whatever is committed meanwhile: the mark goes in whether or not the
            // file changed since.
            foundDamaged(path, version.file.device, version.file.inode);
        }
    };
    LaterStart start;
    {
        std::lock_guard lock(largeMutex());
        start = laterStart();
    }
    if (start)
        start(std::move(whole));
    else
        qk::dispatchGlobal(std::move(whole));
}

} // namespace

State probeOnce(const std::string& path)
{
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return error && error != std::errc::no_such_file_or_directory ? State::Unreadable : State::Missing;
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, error) == 0 && !error)
        return State::Missing;
    if (std::filesystem::is_directory(status))
        return State::Unreadable;
    // A FIFO or a device where the database belongs, or beside it as its journal, is no database
    // and holds none of the user's rows: SQLite's open or read of it would wait for ever.
    if (!SQLiteDatabase::isOpenable(path)) {
        qk::NSLog("用户数据库不是文件");
        return State::Damaged;
    }

    std::string record = recordPath(path);
    auto before = versionBeforeLook(path);
    Pages pages = Pages::Checked;
    bool afterTheLaunch = false;
    bool deferred = false; // the pages are left unread
    auto recorded = !record.empty() && before ? qk::files::read(record) : std::nullopt;
    if (recorded && before && *recorded == damagedText(before)) {
        qk::NSLog("用户数据库损坏 (已查明)");
        remember(path, record, std::nullopt, State::Damaged);
        return State::Damaged;
    }
    if (foundSoundAsItIs(path, before)) {
        pages = Pages::KnownSound;
    } else if (!record.empty() && before) {
        if (recorded == stampText(*before)) {
            pages = Pages::KnownSound;
        } else if (isLarge(*before) && !isDamagedMark(recorded) && hasDatabaseHeader(path)) {
            // Reading every page of a large book held its first frame for a second: its columns
            // are asked now, its pages read after the launch.
            pages = Pages::KnownSound;
            afterTheLaunch = firstDeferral(path, *before);
            deferred = true;
        }
    }

    State state = State::Unreadable;
    for (int pass = 0; pass < 2; ++pass) {
        sqlite3* db = nullptr;
        int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        state = code == SQLITE_OK ? look(db, code, pages) : fromCode(code);
        bool interrupted = code == SQLITE_READONLY_ROLLBACK;
        sqlite3_close(db);
        if (!interrupted)
            break;
        // A write that a crash cut short left its journal: SQLite plays it back into the file at
        // the first read, as it must. Only into a file that is a database, though: beside any
        // other file the journal is kept aside with it, never written into it.
        if (!hasDatabaseHeader(path))
            return State::Damaged;
        pages = Pages::Checked;
        afterTheLaunch = deferred = false;
        before.reset();
        if (pass == 0) {
            qk::NSLog("用户数据库有中断的写入，恢复");
            sqlite3* writer = nullptr;
            if (sqlite3_open_v2(path.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
                query(writer, "select count(*) from sqlite_master", [](sqlite3_stmt*) {});
            sqlite3_close(writer);
        }
    }
    // Recorded only when the file looked at is still the one stamped: no other writer came between.
    if (state == State::Usable && pages == Pages::Checked && before && !record.empty())
        recordIfStill(path, record, *before, stampText(*before));
    if (state == State::Usable && afterTheLaunch)
        lookAfterTheLaunch(path, record, *before);
    // Pages left unread were not found sound.
    remember(path, record, deferred ? std::nullopt : before, state);
    return state;
}

std::string stamp(const std::string& path)
{
    auto version = versionBeforeLook(path);
    return version ? stampText(*version) : std::string();
}

WhenDamaged setWhenDamaged(WhenDamaged whenDamaged)
{
    bool listening = static_cast<bool>(whenDamaged);
    WhenDamaged replaced;
    {
        std::lock_guard lock(knownMutex());
        replaced = std::exchange(known().whenDamaged, std::move(whenDamaged));
    }
    // Any statement on any file may meet damage; only the user's book is acted on.
    if (listening)
        DatabaseDamage::setFound(foundDamaged);
    else
        DatabaseDamage::setFound({});
    return replaced;
}

LaterStart setLaterStart(LaterStart start)
{
    std::lock_guard lock(largeMutex());
    return std::exchange(laterStart(), std::move(start));
}

std::int64_t setLargeBook(std::int64_t bytes)
{
    std::lock_guard lock(largeMutex());
    return std::exchange(largeFromBytes(), bytes);
}

State probe(const std::string& path, const Patience& patience)
{
    std::chrono::milliseconds waited { 0 };
    State state = probeOnce(path);
    while (state == State::Locked && waited < patience.budget) {
        if (waited.count() == 0)
            qk::NSLog("用户数据库被占用，等待");
        sleepFor(patience.step);
        waited += patience.step;
        state = probeOnce(path);
    }
    if (waited.count() > 0)
        qk::NSLog(std::string("用户数据库等待 ") + std::to_string(waited.count()) + " ms: " + describe(state));
    if (state == State::Locked)
        DatabaseFile::at(path).markHeldElsewhere();
    return state;
}

void checkAsLeft(std::chrono::milliseconds budget)
{
    std::string path, record;
    {
        std::lock_guard lock(knownMutex());
        path = known().lookedAt;
        record = known().record;
    }
    if (path.empty() || record.empty())
        return;
    auto before = versionBeforeLook(path);
    if (!before)
        return;
    // A file found damaged after a launch keeps its mark for the next one.
    auto recorded = qk::files::read(record);
    if (recorded == stampText(*before) || isDamagedMark(recorded))
        return;
    sqlite3* db = nullptr;
    State state = State::Unreadable;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The program is ending: a large file is left for the next launch rather than holding it up.
        auto deadline = std::chrono::steady_clock::now() + budget;
        sqlite3_progress_handler(
            db, 1000,
            [](void* end) {
                return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(end) ? 1
                                                                                                                    : 0;
            },
            &deadline);
        int code = SQLITE_OK;
        state = look(db, code, Pages::Checked);
    }
    sqlite3_close(db);
    if (state == State::Usable)
        recordIfStill(path, record, *before, stampText(*before));
    else if (state == State::Damaged)
        foundDamaged(path, before->file.device, before->file.inode);
}

Wait setWait(Wait wait)
{
    std::lock_guard lock(waitMutex());
    std::swap(installedWait(), wait);
    return wait;
}

namespace {

std::string unusableName(const std::string& path)
{
    return path + ".unusable-" + qk::DateFormatter("yyyyMMdd-HHmmss").stringFromDate(qk::Date(qk::now()));
}

// What SQLite could write as a side file: a regular file, not a link to one.
bool isOddSideFile(const std::string& side)
{
    struct stat status { };
    return ::lstat(side.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

} // namespace

std::vector<KeptSide> keepOddSideFilesAside(const std::string& path)
{
    std::vector<KeptSide> kept;
    for (const char* suffix : kSideFiles) {
        std::string side = path + suffix;
        if (!isOddSideFile(side))
            continue;
        std::string base = unusableName(side);
        std::string moved;
        for (int copy = 1; copy < 1000 && moved.empty(); ++copy) {
            std::string name = copy == 1 ? base : base + "-" + std::to_string(copy);
            // Never over an earlier one; a rename moves a link, a FIFO or a folder as it is.
            if (::renameat2(AT_FDCWD, side.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
                moved = name;
            else if (errno != EEXIST)
                break;
        }
        if (moved.empty()) {
            qk::logError("用户数据库旁的 " + side + " 不是文件，无法移开: " + std::strerror(errno));
            continue;
        }
        qk::NSLog("用户数据库旁的 " + side + " 不是文件，已保留为 " + moved);
        kept.push_back({ side, moved });
    }
    return kept;
}

std::string keepAside(const std::string& path)
{
    std::string base = unusableName(path);
    std::error_code error;
    bool fileThere = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    for (int copy = 1; copy < 1000; ++copy) {
        std::string name = copy == 1 ? base : base + "-" + std::to_string(copy);
        if (std::filesystem::exists(name, error) || std::filesystem::exists(name + "-journal", error))
            continue;
        if (fileThere) {
            // A hard link never replaces an existing name, so two launches cannot pick the same one.
            std::filesystem::create_hard_link(path, name, error);
            if (error == std::errc::file_exists)
                continue;
            if (error) {
                qk::logError("保留损坏的数据库失败: " + error.message());
                return {};
            }
            std::filesystem::remove(path, error);
            if (error) {
                qk::logError("保留损坏的数据库失败: " + error.message());
                std::filesystem::remove(name, error);
                return {};
            }
        }
        // A journal left beside the damaged file belongs to it; beside the seed it would be
        // played back into the wrong database.
        for (const char* suffix : kSideFiles) {
            if (std::filesystem::exists(path + suffix, error))
                std::filesystem::rename(path + suffix, name + suffix, error);
        }
        qk::NSLog((fileThere ? "损坏的数据库已保留为 " : "遗留的日志已保留为 ") + name);
        return name;
    }
    return {};
}

bool hasSideFiles(const std::string& path)
{
    std::error_code error;
    return std::ranges::any_of(
        kSideFiles, [&](const char* suffix) { return std::filesystem::exists(path + suffix, error); });
}

} // namespace UserDatabaseProbe
