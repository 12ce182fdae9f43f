#pragma once

#include "engine/QKGlobalRows.h"
#include "platform/foundation/Result.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;

// One connection to a database file. Statements it runs are compiled once and kept, so that a
// query asked again (the grid's per-month reads, the day page's rows) skips SQLite's parser. A
// connection is for one thread at a time: SQLite does not lock it (SQLITE_OPEN_NOMUTEX).
class SQLiteDatabase {
public:
    // A row holds exactly the requested number of fields; NULL and missing columns read as "".
    using Row = QKGlobal::Row;
    using Rows = QKGlobal::Rows;
    // A value bound to a statement's parameters ?1, ?2, … in order.
    using Value = QKGlobal::SqlValue;
    using Values = QKGlobal::SqlParameters;

    enum class Access { ReadOnly, ReadWrite, Create };
    // Empty when the file cannot be opened. Without Access::Create a missing file stays missing:
    // an empty file where the user database belongs would pass for a database without its seed.
    // Nor is anything opened but a regular file (isOpenable), and SQLite's own opens of the file
    // and its side files refuse anything else too (RegularFileVfs).
    static std::unique_ptr<SQLiteDatabase> open(const std::string& path, Access access = Access::ReadWrite);
    // Whether what SQLite would open at `path`, the file and the journal or log beside it, is each a
    // regular file or nothing yet (the file itself may be reached through a link, its side files
    // not). Anything else there would hold SQLite's open or its first read for ever (a FIFO), feed
    // it without end (a device), or make every statement fail (a link to a file it cannot write).
    // The launch sets such a side file aside (UserDatabaseProbe::keepOddSideFilesAside), the
    // widget's copy removes it; a database that is itself no file counts as a damaged one. Looks
    // without opening anything.
    static bool isOpenable(const std::string& path);
    // The first of those that is not a regular file (the file itself, or one of its side files),
    // empty when there is none. Looks with lstat only: nothing is opened.
    static std::string notAFile(const std::string& path);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    sqlite3* handle() const { return m_db; }
    Access access() const { return m_access; }
    // Tells this connection from every other the process opened, also one opened at the same address.
    std::uint64_t serial() const { return m_serial; }

    // A failure that lies in the statement and this database's contents (a key that exists, a
    // column that exists or is missing), as against one of the environment (disk, lock, memory).
    static bool isStatementFailure(const qk::Error& error);
    // Compiles the statement and keeps it for the calls that will run it, running nothing: what a
    // first call would pay for its text is paid ahead, off the path of whoever waits for it. A
    // statement compiled ahead stays kept for as long as the connection lives: the many one-off
    // texts a long list of writes runs (an upgrade's inserts) never push it out.
    qk::Result<qk::Done> prepare(const std::string& sql);
    // Runs one statement with its values bound to ?1, ?2, …; rows it yields are passed over.
    qk::Result<qk::Done> execute(const std::string& sql, const Values& parameters = {});

    // Runs one statement that must finish without yielding a row: a SELECT that finds one fails.
    qk::Result<qk::Done> run(const std::string& sql, const Values& parameters = {});
    // Every row of the query, or the error that stopped it, also when it stops after some rows.
    qk::Result<Rows> select(const std::string& sql, int fieldCount, const Values& parameters = {});
    // Hands each row to `row` while stepping; the error that stopped the query, if one did.
    qk::Result<qk::Done> eachRow(
        const std::string& sql, const Values& parameters, const std::function<void(sqlite3_stmt*)>& row);
    // As eachRow, stopping at the first row `row` answers false for (a search that has found
    // what it needs leaves the rest unread).
    qk::Result<qk::Done> eachRowWhile(
        const std::string& sql, const Values& parameters, const std::function<bool(sqlite3_stmt*)>& row);

    // Runs `body` inside one transaction that takes the write lock at its start, so that a list
    // meeting another writer waits before its first change, never halfway. Commits when `body`
    // answers true, else rolls back and answers the error `body` left.
    qk::Result<qk::Done> transaction(const std::function<bool(SQLiteDatabase&)>& body);

    bool hasTable(const std::string& name);
    // PRAGMA data_version: changes when another connection has committed to the file.
    std::int64_t dataVersion();
    // Rows this connection has changed since it opened.
    std::int64_t totalChanges() const;
    // The last failure as a result error.
    qk::Error lastError() const;

    // How long a statement waits for another connection's lock before it fails. On the main loop
    // the wait is short: a lock another process holds for minutes must not freeze the screen, and
    // a statement that fails says why (SQLITE_BUSY) to its caller, who can try again later.
    static constexpr int kBusyTimeoutMilliseconds = 5000;
    static constexpr int kMainLoopBusyTimeoutMilliseconds = 250;
    // The wait is made of steps of this length.
    static constexpr int kBusyStepMilliseconds = 5;
    // Once a lock has outlasted a whole wait on the main loop, the main loop's statements fail at
    // once, without waiting, until the clock has moved on this long: a launch runs many statements,
    // and each waiting its time made the first screen wait for half a minute.
    static constexpr int kMainLoopBusyRestMilliseconds = 2000;
    // One step of the wait; by default the thread sleeps. Tests install their own to count or move
    // their clock instead. An empty one restores the sleep; answers the one it replaces.
    using BusyWait = std::function<void(std::chrono::milliseconds step)>;
    static BusyWait setBusyWait(BusyWait wait);
    // The `attempt`-th step (from 0) of a wait for another connection's lock on this thread: false
    // once the wait has lasted its time (on the main loop: also while it rests after a wait that
    // ran out) and once the program is ending, else waits one step and answers true.
    static bool waitWhileBusy(int attempt);

    // What the calling thread's waits for another connection's lock share with the file it runs
    // statements on. While SQLite waits, the thread lets go of the file's lock, so that callers on
    // other threads are not frozen behind a wait that may last seconds. Once a wait has run out,
    // the file counts as held by another program: every statement on it, on any thread, then fails
    // at once instead of waiting its time again, until one gets through. A program that holds the
    // file for minutes so costs the first wait and no other.
    struct LockWait {
        std::mutex* released = nullptr;
        std::atomic<bool>* heldElsewhere = nullptr;
        int gaveUp = 0; // statements of this thread that met the lock and failed
        int gotThrough = 0; // statements of this thread that ran to a row or to their end
    };
    // Answers the one set before.
    static LockWait* setLockWait(LockWait* wait);

    // Binds the values to a prepared statement's parameters ?1, ?2, … in order; the first SQLite
    // result that is not SQLITE_OK, else SQLITE_OK.
    static int bind(sqlite3_stmt* statement, const Values& parameters);
    // The current row of a stepped statement as `fieldCount` texts.
    static Row rowOf(sqlite3_stmt* statement, int fieldCount);
    // A LIKE pattern that finds `text` anywhere, taken literally: its "%", "_" and "\" match only
    // themselves. For "… like ?N escape '\'".
    static std::string containsPattern(const std::string& text);

private:
    explicit SQLiteDatabase(sqlite3* db, Access access);

    class Prepared;
    // The compiled statement of `sql`, kept for the next call (for good when `ahead`); a failure to
    // compile leaves its code and message on the connection.
    sqlite3_stmt* prepared(const std::string& sql, int& code, bool ahead = false);

    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool ahead = false; // compiled ahead by prepare(): never dropped to make room
    };

    sqlite3* m_db { nullptr };
    Access m_access { Access::ReadWrite };
    std::uint64_t m_serial { 0 };
    std::unordered_map<std::string, Kept> m_statements;
};
