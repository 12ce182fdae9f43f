#pragma once

#include "userdata/QKGlobalDatabase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SQLiteDatabase;

// The user database's second way in, beside the gateway: column probes of table bmemo, and
// lists of statements that run in the user database's one write queue, each list in one
// transaction.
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

// The column names of a table of the user database, in order; none when there is no such table,
// an error when the database cannot be read.
qk::Result<std::vector<std::string>> columnNames(const std::string& table);

// YES when the user database has a table of that name.
bool isTableExist(const std::string& name);
// Creates message_table when it is missing; YES when the table is there afterwards.
bool createTable();
// The gateway keeps and closes the connections; there is nothing of its own to close or delete.
void closeDataBase();
void deleteDataBase();
// The first column of the query's last row as text; empty when it yields none.
std::string getCreateTableSQL(const std::string& query);
// YES when a row of the query has 36 columns, the last named "modifytime".
bool returnBoolForlastTimeSet(const std::string& query);

// The 35 columns bmemo had first, in their order.
const std::vector<std::string>& bmemoColumns();
// Every row of the query, as the values of the 35 first bmemo columns read by name; NULL and a
// column the result lacks read as "".
std::vector<std::vector<std::string>> selectMessageByMessageId(const std::string& query);
// The last row of each query, in the same form, keyed "1", "2", … by position; a query without a
// row has no entry.
std::map<std::string, std::vector<std::string>> selectMessageByMessageIdArray(const std::vector<std::string>& queries);

// Runs the list in order inside one transaction, in its turn in the user database's write queue,
// and waits for it. True when the transaction committed.
bool runInTransaction(const std::vector<Statement>& statements, OnFailure onFailure);

// Returns at once; the list runs later in the user database's write queue (see runInTransaction),
// and `done` then learns whether it committed, on that queue.
void multithread(const std::vector<std::string>& statements);
void multithread(std::vector<Statement> statements, OnFailure onFailure, std::function<void(bool committed)> done = {});

} // namespace DBManager
