#pragma once

#include "engine/QKGlobalRows.h"
#include "platform/foundation/Result.h"

#include <string>

typedef struct sqlite3_stmt sqlite3_stmt;

// Reads of the bundle's reference database (data.sqlite3): captions, almanac days, festival
// descriptions and the other tables the application ships. The file is opened read-only and
// kept open with its compiled statements; a file replaced on disk, or another bundle, is opened
// afresh at the next read. Reads from several threads take turns.
namespace QKGlobal {

// Where the reference database lives.
std::string ReferenceDatabasePath();

// Every row of the query, or why it failed (SQLite's code and message), also when it stops after
// some rows. A query that finds nothing answers no rows.
qk::Result<Rows> SelectReferenceRows(const std::string& sql, int fieldCount, const SqlParameters& parameters = {});

// The same with a failure logged and read as no rows.
Rows SelectDataBySql(const std::string& sql, int fieldCount);
Rows SelectDataBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters);

// Days of the reference database whose column 1 contains `zrKey`: one-field rows holding
// column 0. An empty key matches nothing.
Rows SelectZRDataBySql(const std::string& sql, const std::string& zrKey);

// Closes the kept connection; the next read opens the file afresh.
void CloseReferenceDatabase();

// Binds the values to a prepared statement's parameters ?1, ?2, … in order; the first SQLite
// result that is not SQLITE_OK, else SQLITE_OK. For every connection that binds these values.
int BindSqlParameters(sqlite3_stmt* statement, const SqlParameters& parameters);
// The current row of a stepped statement as `fieldCount` texts; integers in SQLite's decimal form.
Row SqlRowOf(sqlite3_stmt* statement, int fieldCount);

} // namespace QKGlobal
