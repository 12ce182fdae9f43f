#include "userdata/DatabaseFile.h"

#include "platform/foundation/Log.h"
#include "userdata/DatabaseDamage.h"
#include "userdata/FileChangeWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sqlite3.h>

namespace {

std::mutex s_registryLock;

thread_local DatabaseFile::LookOnce* t_look = nullptr;

std::map<std::string, std::unique_ptr<DatabaseFile>>& registry()
{
    static std::map<std::string, std::unique_ptr<DatabaseFile>> files;
    return files;
}

// The thread's hold on a file's lock, given up while SQLite waits for another connection.
class FileLockHold {
public:
    FileLockHold(std::mutex& lock, std::atomic<bool>& heldElsewhere)
        : m_lock(lock)
    {
        m_lock.lock();
        m_wait.released = &m_lock;
        m_wait.heldElsewhere = &heldElsewhere;
        m_outer = SQLiteDatabase::setLockWait(&m_wait);
    }
    ~FileLockHold()
    {
        SQLiteDatabase::setLockWait(m_outer);
        m_lock.unlock();
    }
    FileLockHold(const FileLockHold&) = delete;
    FileLockHold& operator=(const FileLockHold&) = delete;

    // Statements of the hold that met another connection's lock and failed.
    int gaveUp() const { return m_wait.gaveUp; }
    // Statements of the hold that ran to a row or to their end.
    int gotThrough() const { return m_wait.gotThrough; }

private:
    std::mutex& m_lock;
    SQLiteDatabase::LockWait m_wait;
    SQLiteDatabase::LockWait* m_outer = nullptr;
};

} // namespace

DatabaseFile::DatabaseFile(std::string path)
    : m_path(std::move(path))
{
}

DatabaseFile& DatabaseFile::at(const std::string& path)
{
    std::lock_guard guard(s_registryLock);
    auto& file = registry()[path];
    if (!file)
        file.reset(new DatabaseFile(path));
    return *file;
}

void DatabaseFile::closeIdleConnections()
{
    std::vector<Kept> closing;
    std::lock_guard guard(s_registryLock);
    for (auto& [path, file] : registry()) {
        std::lock_guard kept(file->m_keptLock);
        for (auto& each : file->m_kept)
            closing.push_back(std::move(each));
        file->m_kept.clear();
    }
}

bool DatabaseFile::identityOf(const std::string& path, Identity& identity)
{
    struct stat status { };
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return false;
    identity = { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
    return true;
}

qk::Result<qk::Done> DatabaseFile::refusal(Identity& identity)
{
    if (!identityOf(m_path, identity)) {
        // Removed: what is kept reads a file that is gone.
        std::lock_guard kept(m_keptLock);
        m_kept.clear();
        return qk::Error { "cannot open " + m_path, SQLITE_CANTOPEN };
    }
    if (DatabaseDamage::isMarked(m_path, identity.device, identity.inode))
        return qk::Error { "database disk image is malformed", SQLITE_CORRUPT };
    // The launch set aside what was odd beside the file; anything made there since (a FIFO as its
    // journal) would hold SQLite's next write or read of it for ever, a folder or a link fail it
    // halfway. So each use looks first, and refuses without touching the file; it says so once.
    if (std::string odd = SQLiteDatabase::notAFile(m_path); !odd.empty()) {
        if (!m_refusedOdd.exchange(true))
            qk::logError(odd + " 不是文件，数据库暂不能读写");
        return qk::Error { odd + " 不是文件", SQLITE_IOERR };
    }
    m_refusedOdd = false;
    return qk::Done {};
}

qk::Result<qk::Done> DatabaseFile::useAside(
    SQLiteDatabase::Access access, const std::function<qk::Result<qk::Done>(SQLiteDatabase&)>& work)
{
    Identity identity;
    if (auto refused = refusal(identity); !refused)
        return refused;
    auto database = SQLiteDatabase::open(m_path, access);
    if (!database)
        return qk::Error { "cannot open " + m_path, SQLITE_CANTOPEN };
    int met = DatabaseDamage::metOnThisThread();
    auto result = work(*database);
    if (DatabaseDamage::metOnThisThread() != met || DatabaseDamage::isDamage(sqlite3_errcode(database->handle())))
        DatabaseDamage::met(m_path, identity.device, identity.inode);
    return result;
}

qk::Result<qk::Done> DatabaseFile::use(SQLiteDatabase::Access access, const std::function<void(SQLiteDatabase&)>& work)
{
    Identity identity;
    bool damaged = false;
    {
        FileLockHold hold(m_lock, m_heldElsewhere);
        if (auto refused = refusal(identity); !refused)
            return refused;
        auto database = checkOut(access, identity);
        if (!database)
            return qk::Error { "cannot open " + m_path, SQLITE_CANTOPEN };
        int met = DatabaseDamage::metOnThisThread();
        work(*database);
        // A statement through without meeting the lock: whoever held the file has let go of it. Work
        // that ran no statement (an answer kept from before) says nothing of the lock.
        if (hold.gaveUp() == 0 && hold.gotThrough() > 0)
            m_heldElsewhere = false;
        // Work that stepped the handle itself leaves its last code there.
        damaged
            = DatabaseDamage::metOnThisThread() != met || DatabaseDamage::isDamage(sqlite3_errcode(database->handle()));
        if (!damaged)
            checkIn(std::move(database), identity);
        for (auto* look = t_look; look; look = look->m_outer)
            std::erase_if(look->m_seen, [this](const auto& seen) { return seen.first == this; });
    }
    // Told without the file's lock: what hears of it may want the file's calls.
    if (damaged)
        DatabaseDamage::met(m_path, identity.device, identity.inode);
    return qk::Done {};
}

std::unique_ptr<SQLiteDatabase> DatabaseFile::checkOut(SQLiteDatabase::Access access, const Identity& identity)
{
    {
        std::lock_guard kept(m_keptLock);
        for (auto each = m_kept.begin(); each != m_kept.end();) {
            if (!(each->identity == identity)) {
                each = m_kept.erase(each);
                continue;
            }
            if (each->database->access() == access) {
                auto database = std::move(each->database);
                m_kept.erase(each);
                return database;
            }
            ++each;
        }
    }
    // Opening is rare: the moment to let go of connections to files that tests or a restore
    // removed or replaced.
    {
        std::lock_guard guard(s_registryLock);
        for (auto& [path, file] : registry()) {
            if (file.get() != this)
                file->dropStale();
        }
    }
    return SQLiteDatabase::open(m_path, access);
}

void DatabaseFile::checkIn(std::unique_ptr<SQLiteDatabase> database, const Identity& identity)
{
    std::lock_guard kept(m_keptLock);
    m_kept.push_back({ std::move(database), identity });
}

void DatabaseFile::dropStale()
{
    std::lock_guard kept(m_keptLock);
    if (m_kept.empty())
        return;
    Identity identity;
    bool present = identityOf(m_path, identity);
    std::erase_if(m_kept, [&](const Kept& each) { return !present || !(each.identity == identity); });
}

DatabaseFile::LookOnce::LookOnce()
    : m_outer(t_look)
{
    t_look = this;
}

DatabaseFile::LookOnce::~LookOnce()
{
    t_look = m_outer;
}

std::optional<DatabaseFile::Version> DatabaseFile::version()
{
    if (!t_look)
        return lookedAt();
    for (const auto& [file, seen] : t_look->m_seen) {
        if (file == this)
            return seen;
    }
    auto seen = lookedAt();
    t_look->m_seen.emplace_back(this, seen);
    return seen;
}

std::optional<DatabaseFile::Version> DatabaseFile::lookedAt()
{
    std::lock_guard guard(m_headerLock);
    if (m_seen && FileChangeWatch::unchangedSince(m_path))
        return m_seen;
    m_seen.reset();
    // Armed before looking: whatever happens to the file from here on makes the next call look again.
    bool watched = !m_path.empty() && FileChangeWatch::arm(m_path);
    struct stat status { };
    // A FIFO or a device in the file's place is no database: its open or its read would wait.
    if (m_path.empty() || ::stat(m_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (m_header < 0 || m_headerInode != static_cast<std::uint64_t>(status.st_ino)) {
        if (m_header >= 0)
            ::close(m_header);
        m_headerInode = 0;
        m_header = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat opened { };
        if (m_header >= 0 && (::fstat(m_header, &opened) != 0 || !S_ISREG(opened.st_mode))) {
            ::close(m_header);
            m_header = -1;
        }
        if (m_header < 0)
            return std::nullopt;
        m_headerInode = static_cast<std::uint64_t>(status.st_ino);
    }
    unsigned char counter[4] {};
    if (::pread(m_header, counter, sizeof counter, 24) != static_cast<ssize_t>(sizeof counter))
        return std::nullopt;
    Version version { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
        std::uint32_t(counter[0]) << 24 | std::uint32_t(counter[1]) << 16 | std::uint32_t(counter[2]) << 8
            | std::uint32_t(counter[3]) };
    if (watched)
        m_seen = version;
    return version;
}
