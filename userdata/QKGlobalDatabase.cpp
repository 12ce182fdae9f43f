#include "userdata/QKGlobalDatabase.h"

#include "engine/QKGlobalFestivals.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/DatabaseFile.h"
#include "userdata/KeptRows.h"
#include "userdata/UserFestivalIndex.h"
#include "userdata/WidgetHandOver.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <random>

namespace QKGlobal {

namespace {

constexpr const char* kAppGroup = "group.quillfen.QKCanlendarRurEdurExtension";

std::atomic<std::uint64_t> s_festivalGeneration { 0 };

std::string pathOf(Database database)
{
    switch (database) {
    case Database::User:
        return UserDatabasePath();
    case Database::Share:
        return ShareDatabasePath();
    case Database::Reference:
        return ReferenceDatabasePath();
    }
    return {};
}

// The widget copy is only read here; opening it read-only never creates a file where the
// hand-over copy will be placed. (Reads of the reference database go to its own reader.)
SQLiteDatabase::Access readAccessOf(Database database)
{
    return database == Database::User ? SQLiteDatabase::Access::ReadWrite : SQLiteDatabase::Access::ReadOnly;
}

// A statement turned away because another program holds the file (the user database's notice has
// told the user so): its line goes to the log file, not to the terminal once per statement.
bool heldByAnotherProgram(Database database, const qk::Error& error)
{
    int primary = error.code & 0xff;
    return (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && DatabaseFileOf(database).heldElsewhere();
}

void logFailure(const char* what, const qk::Error& error, Database database = Database::User)
{
    std::string line = std::string(what) + ": " + error.message;
    if (heldByAnotherProgram(database, error))
        qk::NSLog(line);
    else
        qk::logWarning(line);
}

Rows rowsOrLogged(qk::Result<Rows> result, Database database)
{
    if (!result) {
        logFailure("SQL", result.error(), database);
        return {};
    }
    return std::move(result.value());
}

enum class FailureLog { Plain, WithCode };

constexpr const char* kAnyTrigger = "select 1 from sqlite_master where type='trigger' limit 1";

// Whether the statement names a table the widget reads from its copy, in any case (also inside a
// longer name, which only makes the copy follow more often than it needs).
bool namesATableOfTheWidget(std::string_view statement)
{
    std::string lower(statement);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::ranges::any_of(WidgetHandOver::kTablesReadByTheWidget,
        [&](std::string_view table) { return lower.find(table) != std::string::npos; });
}

// After a commit to the user database through `connection`: the rows kept in memory of tables
// these statements left alone stay current (a day's history of today leaves the memo book as read),
// and so does the widget's copy when they left its tables alone.
void followCommit(SQLiteDatabase& connection, std::span<const std::string_view> statements)
{
    bool triggers = false;
    auto asked = connection.eachRow(kAnyTrigger, {}, [&](sqlite3_stmt*) { triggers = true; });
    KeptRowsOfTable::followCommitOf(statements, triggers || !asked);
    // A trigger may write any table.
    if (asked && !triggers && std::ranges::none_of(statements, namesATableOfTheWidget))
        WidgetHandOver::followUnreadCommit();
}

bool exec(Database database, const std::string& sql, const SqlParameters& parameters, FailureLog failureLog)
{
    auto written = WriteStatement(database, sql, parameters);
    if (written)
        return true;
    const qk::Error& error = written.error();
    if (error.code == SQLITE_CANTOPEN) {
        qk::logError("打开数据库失败");
        return false;
    }
    // Why it failed (a read-only file, a full disk, a lock) goes into the log after the usual line.
    std::string line
        = (failureLog == FailureLog::WithCode ? std::to_string(error.code) + "保存失败" : std::string("保存失败"))
        + ": " + error.message;
    if (heldByAnotherProgram(database, error))
        qk::NSLog(line);
    else
        qk::logError(line);
    return false;
}

} // namespace

std::string UserDatabasePath()
{
    if (qk::Sandbox::home().empty())
        return {};
    return qk::files::join(qk::Sandbox::documents(), "vazodezad.db");
}

std::string ShareDatabasePath()
{
    if (qk::Sandbox::home().empty())
        return {};
    return qk::Sandbox::appGroupContainer(kAppGroup) + "/Library/Caches/vazodezad.db";
}

DatabaseFile& DatabaseFileOf(Database database)
{
    if (database != Database::User)
        return DatabaseFile::at(pathOf(database));
    // Asked before every look-up into the kept rows of the user database: found again only when
    // the sandbox moved. A file of the registry lives as long as the process.
    thread_local std::string home;
    thread_local DatabaseFile* user = nullptr;
    if (!user || home != qk::Sandbox::home()) {
        home = qk::Sandbox::home();
        user = &DatabaseFile::at(UserDatabasePath());
    }
    return *user;
}

qk::Result<Rows> SelectRows(Database database, const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    if (database == Database::Reference)
        return SelectReferenceRows(sql, fieldCount, parameters);
    return DatabaseFileOf(database).withConnection<Rows>(readAccessOf(database),
        [&](SQLiteDatabase& connection) { return connection.select(sql, fieldCount, parameters); });
}

qk::Result<qk::Done> WriteStatement(Database database, const std::string& sql, const SqlParameters& parameters)
{
    DatabaseFile& file = DatabaseFileOf(database);
    qk::Result<qk::Done> result { qk::Error {} };
    file.writes().sync([&] {
        result = file.withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) {
            auto ran = connection.run(sql, parameters);
            if (ran && database == Database::User) {
                std::string_view statement = sql;
                followCommit(connection, { &statement, 1 });
            }
            return ran;
        });
    });
    return result;
}

void PrepareStatements(Database database, const std::vector<std::string>& sqls)
{
    if (database == Database::Reference)
        return; // its rows are read through a connection of their own
    DatabaseFileOf(database).withConnection<qk::Done>(readAccessOf(database), [&](SQLiteDatabase& connection) {
        for (const auto& sql : sqls) {
            // The call that runs it compiles it then, and says what fails: the log file hears of
            // it once (another program holding the file fails every one).
            if (auto compiled = connection.prepare(sql); !compiled) {
                qk::NSLog("SQL, compiled ahead: " + compiled.error().message);
                break;
            }
        }
        return qk::Done {};
    });
}

std::vector<std::string> StatementsAfterACommit()
{
    return { kAnyTrigger };
}

void FestivalRowsChanged()
{
    ++s_festivalGeneration;
}

std::uint64_t FestivalRowsGeneration()
{
    return s_festivalGeneration.load();
}

bool SaveTovazodezadDataBase(const std::string& sql)
{
    return SaveTovazodezadDataBase(sql, {});
}

bool SaveTovazodezadDataBase(const std::string& sql, const SqlParameters& parameters)
{
    return exec(Database::User, sql, parameters, FailureLog::Plain);
}

TransactionResult SaveTovazodezadDataBaseInTransaction(const std::vector<SqlStatement>& statements)
{
    TransactionResult result;
    DatabaseFile& file = DatabaseFileOf(Database::User);
    qk::Result<qk::Done> outcome { qk::Done {} };
    file.writes().sync([&] {
        outcome = file.withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) {
            result.completedStatements = 0;
            auto committed = connection.transaction([&](SQLiteDatabase& db) {
                for (const SqlStatement& each : statements) {
                    if (auto ran = db.run(each.sql, each.parameters); !ran) {
                        logFailure("保存失败", ran.error());
                        result.error = ran.error();
                        return false;
                    }
                    ++result.completedStatements;
                }
                return true;
            });
            if (committed) {
                std::vector<std::string_view> texts;
                texts.reserve(statements.size());
                for (const SqlStatement& each : statements)
                    texts.push_back(each.sql);
                followCommit(connection, texts);
            }
            return committed;
        });
    });
    if (!outcome) {
        if (result.error.message.empty())
            result.error = outcome.error();
        if (outcome.error().code == SQLITE_CANTOPEN)
            qk::logError("打开数据库失败");
        else if (result.completedStatements == statements.size())
            logFailure("事务失败", outcome.error()); // a failing statement has said why already
        return result;
    }
    result.committed = true;
    return result;
}

bool SaveToDataBase(const std::string& sql)
{
    return exec(Database::Reference, sql, {}, FailureLog::WithCode);
}

Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount)
{
    return SelectVireCalendarBySql(sql, fieldCount, {});
}

Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return rowsOrLogged(SelectRows(Database::User, sql, fieldCount, parameters), Database::User);
}

Rows SelectShareDataBaseBySql(const std::string& sql, int fieldCount)
{
    return SelectShareDataBaseBySql(sql, fieldCount, {});
}

Rows SelectShareDataBaseBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return rowsOrLogged(SelectRows(Database::Share, sql, fieldCount, parameters), Database::Share);
}

std::map<std::string, Row> SelectVireCalendarBySqlArray(const std::vector<std::string>& sqls, int fieldCount)
{
    std::map<std::string, Row> firstRows;
    auto read = DatabaseFileOf(Database::User)
                    .withConnection<qk::Done>(
                        SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) -> qk::Result<qk::Done> {
                            // One read transaction: every statement sees the same state of the file.
                            connection.execute("begin");
                            for (size_t i = 0; i < sqls.size(); ++i) {
                                bool first = true;
                                connection.eachRow(sqls[i], {}, [&](sqlite3_stmt* statement) {
                                    if (!first)
                                        return;
                                    first = false;
                                    firstRows[std::to_string(i + 1)] = SQLiteDatabase::rowOf(statement, fieldCount);
                                });
                            }
                            connection.execute("commit");
                            return qk::Done {};
                        });
    if (!read)
        qk::logError("打开数据库失败");
    return firstRows;
}

void readData(std::vector<std::string> sqls, std::shared_ptr<std::vector<std::string>> texts, int month,
    std::shared_ptr<RowsByKey> dic, int flag, std::function<void(const RowsByKey&)> monthMarkers)
{
    qk::dispatchGlobal([sqls = std::move(sqls), texts = std::move(texts), month, dic = std::move(dic), flag,
                           monthMarkers = std::move(monthMarkers)]() mutable {
        RowsByKey rows;
        auto read
            = DatabaseFileOf(Database::User)
                  .withConnection<qk::Done>(
                      SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& connection) -> qk::Result<qk::Done> {
                          std::mt19937 random { std::random_device {}() };
                          for (std::size_t i = 0; i < sqls.size(); ++i) {
                              sqlite3_stmt* statement = nullptr;
                              if (sqlite3_prepare_v2(connection.handle(), sqls[i].c_str(), -1, &statement, nullptr)
                                      == SQLITE_OK
                                  && statement) {
                                  // A statement without parameters refuses the value, which changes nothing.
                                  sqlite3_bind_int64(statement, 1, static_cast<std::int64_t>(random()));
                                  if (sqlite3_step(statement) == SQLITE_ROW) {
                                      rows[std::to_string(i)] = SQLiteDatabase::rowOf(statement, 34);
                                      sqlite3_finalize(statement);
                                      continue;
                                  }
                              }
                              sqlite3_finalize(statement);
                              qk::logError(
                                  std::string("Failed to prepare statement: ") + sqlite3_errmsg(connection.handle()));
                          }
                          return qk::Done {};
                      });
        if (!read)
            qk::logError("Failed to open database: unable to open database file");
        qk::dispatchMain({},
            [rows = std::move(rows), texts = std::move(texts), month, dic = std::move(dic), flag,
                monthMarkers = std::move(monthMarkers)] {
                if (dic)
                    *dic = rows;
                if (flag == 1) {
                    if (texts)
                        setJieRiToArray(rows, *texts, month);
                } else if (monthMarkers) {
                    monthMarkers(rows);
                }
            });
    });
}

void CloseDataBase()
{
    DatabaseFile::closeIdleConnections();
    CloseReferenceDatabase();
    UserFestivalIndex::forget();
}

} // namespace QKGlobal
