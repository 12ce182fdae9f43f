#pragma once

#include "engine/QKGlobalDatabase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SQLiteDatabase;

// The user database's second way in, beside the gateway: column probes of table bmemo, and
// lists of statements that run on a serial queue of their own, each list in one transaction
// on a connection of its own.
namespace DBManager {

// One statement of a list, its values bound to ?1, ?2, … in order.
struct Statement {
    std::string sql;
    QKGlobal::SqlParameters parameters;
};

// What a failing statement does to its list. PassOver: a statement that fails by its own
// content (a row or column that exists) is logged and passed over, as the migration's and the
// upgrades' lists expect; a failure of the environment (disk, lock, memory) still rolls the whole
// list back. RollBack: any failure rolls the list back (a table rebuild must never stop halfway).
enum class OnFailure { PassOver, RollBack };

// A connection to Documents/vazodezad.db; empty when there is no such file.
std::unique_ptr<SQLiteDatabase> createDataBase();

// The number of result columns of the query while it yields rows; 0 when the database cannot be
// opened or the query yields no row.
int getTablcolumnCount(const std::string& query);
// YES when a row of the query has 36 columns, the last named "lastTimeSet".
bool returnBoolFormodifytime(const std::string& query);

// Runs the list in order inside one transaction on a connection of its own, on the caller's
// thread. True when the transaction committed.
bool runInTransaction(const std::vector<Statement>& statements, OnFailure onFailure);

// Returns at once; the list runs later on a serial queue of its own (see runInTransaction), and
// `done` then learns whether it committed, on that queue.
void multithread(const std::vector<std::string>& statements);
void multithread(std::vector<Statement> statements, OnFailure onFailure, std::function<void(bool committed)> done = {});

} // namespace DBManager
