#pragma once

#include "engine/QKGlobalRows.h"
#include "engine/ReferenceData.h"
#include "platform/foundation/Result.h"
#include "userdata/SQLiteDatabase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DatabaseFile;

// The one gateway to the application's SQLite databases: the user database in Documents, its
// copy in the widget's app-group container, and the read-only reference database of the bundle.
// Calls on one file never overlap (calls on different files do); connections and compiled
// statements are kept between calls, and every write to a file waits its turn in that file's one
// write queue. A file removed or replaced on disk is opened afresh at the next call.
namespace QKGlobal {

// YES when the statement ran to completion on the user database; a statement that yields a
// row (a SELECT) counts as a failure.
bool SaveTovazodezadDataBase(const std::string& sql);
bool SaveTovazodezadDataBase(const std::string& sql, const SqlParameters& parameters);

struct TransactionResult {
    bool committed { false };
    // How many statements ran to completion, in order; all of them when committed.
    std::size_t completedStatements { 0 };
    // Why the changes were not committed, in SQLite's words and code.
    qk::Error error;
};

// Runs the statements in order on the user database inside one transaction: at the first that
// fails the transaction is rolled back, so the database holds all of their changes or none.
TransactionResult SaveTovazodezadDataBaseInTransaction(const std::vector<SqlStatement>& statements);

// As SaveTovazodezadDataBase, on the reference database.
bool SaveToDataBase(const std::string& sql);

Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount);
Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters);
Rows SelectShareDataBaseBySql(const std::string& sql, int fieldCount);
Rows SelectShareDataBaseBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters);
// The reference database's reads (SelectDataBySql, SelectZRDataBySql) are those of
// engine/ReferenceData.h.

// The first row of each statement on the user database, keyed "1", "2", … by position; a
// statement without a row has no entry.
std::map<std::string, Row> SelectVireCalendarBySqlArray(const std::vector<std::string>& sqls, int fieldCount);

// A background read that nothing in the application starts: on a worker it runs each statement on
// the user database with a random number bound to ?1 and keeps its first row (34 fields) under
// the statement's index ("0", "1", …). Then, on the main loop, `dic` gets those rows and they go
// to the month grid's festival writer (flag 1, writing into `texts`) or else to `monthMarkers`.
using RowsByKey = std::map<std::string, Row>;
void readData(std::vector<std::string> sqls, std::shared_ptr<std::vector<std::string>> texts, int month,
    std::shared_ptr<RowsByKey> dic, int flag, std::function<void(const RowsByKey&)> monthMarkers = {});

// Closes the connections kept between calls; the next call opens its file afresh.
void CloseDataBase();

// The files behind the calls above, for work that needs a connection of its own for a while
// (transactions, probes): use DatabaseFile::withConnection, and its writes() for every change.
enum class Database { User, Share, Reference };
DatabaseFile& DatabaseFileOf(Database database);

// The forms the calls above wrap: each tells a query that finds nothing from one that failed,
// and a query that fails after some rows fails as a whole.
qk::Result<Rows> SelectRows(
    Database database, const std::string& sql, int fieldCount, const SqlParameters& parameters = {});
// Runs through the file's write queue and waits for it.
qk::Result<qk::Done> WriteStatement(Database database, const std::string& sql, const SqlParameters& parameters = {});
// Compiles the statements on the connection the calls above run on, for the calls to come (see
// SQLiteDatabase::prepare): work for the worker pool, so that the first of those calls, on the
// main loop, finds them compiled. The first that does not compile ends it, with a line in the log
// file: the call that runs it says what fails.
void PrepareStatements(Database database, const std::vector<std::string>& sqls);
// What every commit through the calls above runs after it, to follow it (its look for triggers).
std::vector<std::string> StatementsAfterACommit();

// Festival rows of the user database (memo_type 5) are read once and kept by the festival
// writers; every change to such a row calls this so that the next redraw reads them again.
// Changes the gateway itself writes, or another connection commits, are noticed without it.
void FestivalRowsChanged();
std::uint64_t FestivalRowsGeneration();

// Where the user database and its widget copy live (the reference database: ReferenceDatabasePath).
std::string UserDatabasePath();
std::string ShareDatabasePath();

} // namespace QKGlobal
