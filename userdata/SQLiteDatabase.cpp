#include "userdata/SQLiteDatabase.h"

#include "engine/ReferenceData.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "userdata/DatabaseDamage.h"
#include "userdata/RegularFileVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

thread_local SQLiteDatabase::LockWait* t_lockWait = nullptr;

// So many compiled statements are kept per connection; queries whose text changes with every
// call (a month or a day spliced in) would otherwise pile up.
constexpr std::size_t kKeptStatements = 64;

std::mutex s_busyWaitLock;
SQLiteDatabase::BusyWait s_busyWait;
// When the main loop last gave up waiting for a lock; only the main thread reads and writes it.
qk::Time s_mainLoopGaveUpAt {};

// Waits out another connection's lock in small steps, without the file's lock. The first wait
// of a statement is logged, so that a stalled write can be told from a slow one.
int busyHandler(void*, int attempt)
{
    SQLiteDatabase::LockWait* context = t_lockWait;
    if (context && context->heldElsewhere && context->heldElsewhere->load()) {
        ++context->gaveUp;
        return 0;
    }
    if (attempt == 0)
        qk::NSLog("数据库忙，等待");
    std::mutex* released = context ? context->released : nullptr;
    if (released)
        released->unlock();
    bool again = SQLiteDatabase::waitWhileBusy(attempt);
    if (released)
        released->lock();
    if (!again && context) {
        ++context->gaveUp;
        if (context->heldElsewhere)
            context->heldElsewhere->store(true);
    }
    return again ? 1 : 0;
}

// A statement that ran to a row or to its end: the file was not held against it. One that met
// damage is counted for the file's call (DatabaseDamage).
int steppedThrough(int code)
{
    if ((code == SQLITE_ROW || code == SQLITE_DONE) && t_lockWait)
        ++t_lockWait->gotThrough;
    DatabaseDamage::note(code);
    return code;
}

} // namespace

// A kept statement in use: reset when done, so that it holds no read lock between calls.
class SQLiteDatabase::Prepared {
public:
    Prepared(SQLiteDatabase& database, const std::string& sql, bool ahead = false)
        : m_statement(database.prepared(sql, m_code, ahead))
    {
    }
    ~Prepared()
    {
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    int code() const { return m_code; }

private:
    int m_code = SQLITE_OK;
    sqlite3_stmt* m_statement = nullptr;
};

bool SQLiteDatabase::isOpenable(const std::string& path)
{
    return notAFile(path).empty();
}

std::string SQLiteDatabase::notAFile(const std::string& path)
{
    // The database may be reached through a link (SQLite follows it); what SQLite writes beside it
    // never is one, so a link there, even to a readable file, is nothing it could play back.
    for (const char* suffix : { "", "-journal", "-wal", "-shm" }) {
        struct stat status { };
        int found = *suffix ? ::lstat((path + suffix).c_str(), &status) : ::stat(path.c_str(), &status);
        if (found == 0 && !S_ISREG(status.st_mode))
            return path + suffix;
    }
    return {};
}

std::unique_ptr<SQLiteDatabase> SQLiteDatabase::open(const std::string& path, Access access)
{
    if (path.empty())
        return nullptr;
    if (!isOpenable(path)) {
        qk::logWarning("数据库不是文件，不能打开: " + path);
        return nullptr;
    }
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
        : access == Access::ReadWrite      ? SQLITE_OPEN_READWRITE
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // A connection is used by one thread at a time (the file's kept connections are checked out
    // whole), so SQLite need not lock it at every call: reading a row's columns took a lock each.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    RegularFileVfs::install();
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_handler(db, busyHandler, nullptr);
    // A statement that goes through much of a file (a day's reminders over every rule of a book
    // of thousands, on a worker at launch) would fill SQLite's usual two megabytes of page cache
    // and keep them with the connection. Half a megabyte holds what the pages' look-ups ask
    // again; the rest stays in the system's file cache, a read away.
    sqlite3_exec(db, "PRAGMA cache_size=-512", nullptr, nullptr, nullptr);
    return std::unique_ptr<SQLiteDatabase>(new SQLiteDatabase(db, access));
}

SQLiteDatabase::SQLiteDatabase(sqlite3* db, Access access)
    : m_db(db)
    , m_access(access)
{
    static std::atomic<std::uint64_t> opened { 0 };
    m_serial = ++opened;
}

SQLiteDatabase::~SQLiteDatabase()
{
    for (auto& [sql, kept] : m_statements)
        sqlite3_finalize(kept.statement);
    sqlite3_close(m_db);
}

bool SQLiteDatabase::waitWhileBusy(int attempt)
{
    // A worker still waiting as the program ends would hold up its end, and outlive what it uses.
    if (qk::globalQueueStopping())
        return false;
    bool mainLoop = qk::RunLoop::main().isMainThread();
    if (mainLoop && attempt == 0) {
        auto since = qk::now() - s_mainLoopGaveUpAt;
        if (since >= qk::Seconds::zero() && since < std::chrono::milliseconds(kMainLoopBusyRestMilliseconds))
            return false;
    }
    int budget = mainLoop ? kMainLoopBusyTimeoutMilliseconds : kBusyTimeoutMilliseconds;
    if (attempt >= budget / kBusyStepMilliseconds) {
        if (mainLoop)
            s_mainLoopGaveUpAt = qk::now();
        return false;
    }
    BusyWait wait;
    {
        std::lock_guard guard(s_busyWaitLock);
        wait = s_busyWait;
    }
    auto step = std::chrono::milliseconds(kBusyStepMilliseconds);
    if (wait)
        wait(step);
    else
        std::this_thread::sleep_for(step);
    return true;
}

SQLiteDatabase::BusyWait SQLiteDatabase::setBusyWait(BusyWait wait)
{
    std::lock_guard guard(s_busyWaitLock);
    return std::exchange(s_busyWait, std::move(wait));
}

SQLiteDatabase::LockWait* SQLiteDatabase::setLockWait(LockWait* wait)
{
    return std::exchange(t_lockWait, wait);
}

sqlite3_stmt* SQLiteDatabase::prepared(const std::string& sql, int& code, bool ahead)
{
    if (auto found = m_statements.find(sql); found != m_statements.end()) {
        found->second.ahead = found->second.ahead || ahead;
        code = SQLITE_OK;
        return found->second.statement;
    }
    sqlite3_stmt* statement = nullptr;
    // The text ends at its first NUL, and only its first statement is compiled.
    code = sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    DatabaseDamage::note(code);
    if (code != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        if (code == SQLITE_OK)
            code = SQLITE_MISUSE; // nothing but blanks or a comment
        return nullptr;
    }
    // Only what was compiled on demand makes room; what was compiled ahead is few and stays.
    if (m_statements.size() >= kKeptStatements) {
        std::erase_if(m_statements, [](const auto& entry) {
            if (entry.second.ahead)
                return false;
            sqlite3_finalize(entry.second.statement);
            return true;
        });
    }
    m_statements.emplace(sql, Kept { statement, ahead });
    return statement;
}

qk::Error SQLiteDatabase::lastError() const
{
    return { sqlite3_errmsg(m_db), sqlite3_extended_errcode(m_db) };
}

bool SQLiteDatabase::isStatementFailure(const qk::Error& error)
{
    switch (error.code & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
        return true;
    default:
        return false;
    }
}

qk::Result<qk::Done> SQLiteDatabase::prepare(const std::string& sql)
{
    Prepared statement(*this, sql, true);
    if (statement.code() == SQLITE_OK)
        return qk::Done {};
    return qk::Error { sqlite3_errmsg(m_db), statement.code() };
}

qk::Result<qk::Done> SQLiteDatabase::execute(const std::string& sql, const Values& parameters)
{
    int code;
    {
        Prepared statement(*this, sql);
        code = statement.code();
        if (code == SQLITE_OK) {
            code = bind(statement.get(), parameters);
            if (code == SQLITE_OK) {
                while ((code = steppedThrough(sqlite3_step(statement.get()))) == SQLITE_ROW) { }
                if (code == SQLITE_DONE)
                    code = SQLITE_OK;
            }
        }
    }
    if (code == SQLITE_OK)
        return qk::Done {};
    int extended = sqlite3_extended_errcode(m_db);
    return qk::Error { sqlite3_errmsg(m_db), (extended & 0xff) == (code & 0xff) ? extended : code };
}

qk::Result<qk::Done> SQLiteDatabase::run(const std::string& sql, const Values& parameters)
{
    Prepared statement(*this, sql);
    if (!statement.get())
        return lastError();
    if (bind(statement.get(), parameters) != SQLITE_OK)
        return lastError();
    int step = steppedThrough(sqlite3_step(statement.get()));
    if (step == SQLITE_DONE)
        return qk::Done {};
    if (step == SQLITE_ROW)
        return qk::Error { "the statement yields rows", SQLITE_ROW };
    return lastError();
}

qk::Result<qk::Done> SQLiteDatabase::eachRow(
    const std::string& sql, const Values& parameters, const std::function<void(sqlite3_stmt*)>& row)
{
    return eachRowWhile(sql, parameters, [&](sqlite3_stmt* statement) {
        row(statement);
        return true;
    });
}

qk::Result<qk::Done> SQLiteDatabase::eachRowWhile(
    const std::string& sql, const Values& parameters, const std::function<bool(sqlite3_stmt*)>& row)
{
    Prepared statement(*this, sql);
    if (!statement.get())
        return lastError();
    if (bind(statement.get(), parameters) != SQLITE_OK)
        return lastError();
    int step;
    while ((step = steppedThrough(sqlite3_step(statement.get()))) == SQLITE_ROW) {
        if (!row(statement.get()))
            return qk::Done {};
    }
    if (step != SQLITE_DONE)
        return lastError();
    return qk::Done {};
}

qk::Result<SQLiteDatabase::Rows> SQLiteDatabase::select(
    const std::string& sql, int fieldCount, const Values& parameters)
{
    Rows rows;
    auto stepped
        = eachRow(sql, parameters, [&](sqlite3_stmt* statement) { rows.push_back(rowOf(statement, fieldCount)); });
    if (!stepped)
        return stepped.error();
    return rows;
}

qk::Result<qk::Done> SQLiteDatabase::transaction(const std::function<bool(SQLiteDatabase&)>& body)
{
    if (auto begun = run("BEGIN IMMEDIATE"); !begun)
        return begun.error();
    if (body(*this)) {
        if (auto committed = run("COMMIT"); committed)
            return qk::Done {};
    }
    qk::Error error = lastError();
    // A failure of the environment may already have ended the transaction.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

bool SQLiteDatabase::hasTable(const std::string& name)
{
    bool found = false;
    // SQLite's names do not heed ASCII case: a table spelt BMEMO answers to bmemo.
    eachRow("select count(*) from sqlite_master where type ='table' and name = ? collate nocase", { name },
        [&](sqlite3_stmt* statement) { found = sqlite3_column_int(statement, 0) > 0; });
    return found;
}

std::int64_t SQLiteDatabase::dataVersion()
{
    std::int64_t version = -1;
    eachRow("PRAGMA data_version", {}, [&](sqlite3_stmt* statement) { version = sqlite3_column_int64(statement, 0); });
    return version;
}

std::int64_t SQLiteDatabase::totalChanges() const
{
    return sqlite3_total_changes64(m_db);
}

SQLiteDatabase::Row SQLiteDatabase::rowOf(sqlite3_stmt* statement, int fieldCount)
{
    return QKGlobal::SqlRowOf(statement, fieldCount);
}

int SQLiteDatabase::bind(sqlite3_stmt* statement, const Values& parameters)
{
    return QKGlobal::BindSqlParameters(statement, parameters);
}

std::string SQLiteDatabase::containsPattern(const std::string& text)
{
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}
