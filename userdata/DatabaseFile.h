#pragma once

#include "platform/foundation/Result.h"
#include "userdata/DatabaseWriteQueue.h"
#include "userdata/SQLiteDatabase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One database file of the application, as every caller in the process shares it: a lock that
// keeps the gateway's calls on this file from overlapping (and no other file's), the connections
// kept open between calls, and the one queue its writes wait in.
class DatabaseFile {
public:
    // The file at `path`, the same object for the life of the process.
    static DatabaseFile& at(const std::string& path);

    const std::string& path() const { return m_path; }

    // Runs `work` on a connection of this file while holding its lock; a kept connection when the
    // file on disk is still the one it opened, else a fresh one. Fails when the file cannot be
    // opened (a missing file is never created).
    template <typename T>
    qk::Result<T> withConnection(
        SQLiteDatabase::Access access, const std::function<qk::Result<T>(SQLiteDatabase&)>& work)
    {
        qk::Result<T> result { qk::Error {} };
        auto opened = use(access, [&](SQLiteDatabase& database) { result = work(database); });
        if (!opened)
            return opened.error();
        return result;
    }

    // Runs `work` on a connection of its own, opened for this call and closed after it, without
    // holding this file's lock: a long read (the widget's copy of a whole book) that the main
    // loop's own reads of the file must not wait for. SQLite's locks still keep a commit out of a
    // read transaction `work` holds. The file and its side files are looked at first, as for any
    // other call.
    qk::Result<qk::Done> useAside(
        SQLiteDatabase::Access access, const std::function<qk::Result<qk::Done>(SQLiteDatabase&)>& work);

    // The queue every write to this file goes through.
    DatabaseWriteQueue& writes() { return m_writes; }

    // Another program holds the file locked, as a whole wait for it found: statements on the file
    // fail at once, on every thread, until one gets through. The launch's look at the user
    // database says so too, so that no statement after it waits again.
    void markHeldElsewhere() { m_heldElsewhere = true; }
    bool heldElsewhere() const { return m_heldElsewhere; }

    // Closes the connections no call is using, of every file.
    static void closeIdleConnections();

    // What the file holds at one moment, cheap enough to ask before every look-up into rows kept
    // in memory: SQLite raises the change counter in the file's header at every commit, whichever
    // connection or process makes it, and a file replaced on disk has another inode. The file is
    // looked at again only once something happened to it (FileChangeWatch); until then asking
    // costs one read of the kernel's queue of notes.
    struct Version {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modified = -1;
        std::uint32_t changeCounter = 0;
        bool operator==(const Version&) const = default;
    };
    // Empty when the file is missing or not a database (yet).
    std::optional<Version> version();

    // While one lives on a thread, that thread looks at each file's version once: a pass that only
    // reads (the month the grid shows) asks several indexes kept of one file, and a commit landing
    // in the middle of it shows at the next pass, as it would had it landed right after. A call
    // on a file's connections from the thread makes its next ask look again.
    class LookOnce {
    public:
        LookOnce();
        ~LookOnce();
        LookOnce(const LookOnce&) = delete;
        LookOnce& operator=(const LookOnce&) = delete;

    private:
        friend class DatabaseFile;
        LookOnce* m_outer = nullptr;
        std::vector<std::pair<const DatabaseFile*, std::optional<Version>>> m_seen;
    };

private:
    explicit DatabaseFile(std::string path);

    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Kept {
        std::unique_ptr<SQLiteDatabase> database;
        Identity identity;
    };
    static bool identityOf(const std::string& path, Identity& identity);

    qk::Result<qk::Done> use(SQLiteDatabase::Access access, const std::function<void(SQLiteDatabase&)>& work);
    // What `use` refuses before it opens the file: the file gone, or something odd beside it; else
    // the file's identity, in `identity`.
    qk::Result<qk::Done> refusal(Identity& identity);
    std::unique_ptr<SQLiteDatabase> checkOut(SQLiteDatabase::Access access, const Identity& identity);
    void checkIn(std::unique_ptr<SQLiteDatabase> database, const Identity& identity);
    // Closes kept connections whose file was removed or replaced on disk.
    void dropStale();
    std::optional<Version> lookedAt();

    std::string m_path;
    std::mutex m_lock; // held for the whole of a call, but not while SQLite waits for another connection
    std::mutex m_keptLock;
    std::vector<Kept> m_kept;
    std::atomic<bool> m_heldElsewhere { false };
    std::atomic<bool> m_refusedOdd { false }; // the last use met something odd beside the file
    DatabaseWriteQueue m_writes;
    // The file the change counter is read from, kept open while it is the file at the path. It is
    // closed only once another file has taken that path: closing a descriptor drops every POSIX
    // lock the process holds on the file, SQLite's own included.
    std::mutex m_headerLock;
    int m_header = -1;
    std::uint64_t m_headerInode = 0;
    std::optional<Version> m_seen; // the last version read, while the file is watched
};
