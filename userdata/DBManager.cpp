/*
 * Answers questions about the user database's tables, reads memo rows as plain text, and applies
 * lists of statements as single transactions. The row readers hand eachRow a callback that fills a
 * local result, so a query that fails before its first row looks the same as one that found
 * nothing; columnNames goes through the gateway instead and keeps the error apart. Lists of
 * statements meet in runInTransaction, which takes a turn in the file's write queue and waits,
 * while multithread queues the same work and returns.
 */
#include "userdata/DBManager.h"

#include "platform/foundation/Log.h"
#include "userdata/DatabaseFile.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include <sqlite3.h>

namespace DBManager {

std::unique_ptr<SQLiteDatabase> createDataBase()
{
    // The caller owns this connection. It is not the one withConnection lends below, and writes
    // made through it take no turn in the write queue.
    return SQLiteDatabase::open(QKGlobal::UserDatabasePath());
}

namespace {

DatabaseFile& userDatabase()
{
    return QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
}

// Steps the query on the user database, handing each row to `row`; false when the database
// cannot be opened or the query fails.
bool eachRow(const std::string& query, const std::function<void(sqlite3_stmt*)>& row,
    const QKGlobal::SqlParameters& parameters = {})
{
    // The callers below drop this result and rely on the value they set before the call.
    return userDatabase()
        .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite,
            [&](SQLiteDatabase& database) { return database.eachRow(query, parameters, row); })
        .ok();
}

std::string textAt(sqlite3_stmt* statement, int column)
{
    // SQLite gives a null pointer for NULL, which std::string must not be built from. The text is
    // copied because SQLite's buffer lasts only until the next step.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<std::string> bmemoRow(sqlite3_stmt* statement)
{
    // Filled from the last column to the first, so that when a result has two columns of one name,
    // as a join can, the leftmost one wins.
    std::map<std::string, int> byName;
    for (int i = sqlite3_column_count(statement) - 1; i >= 0; --i)
        byName[sqlite3_column_name(statement, i)] = i;
    std::vector<std::string> row;
    for (const auto& name : bmemoColumns()) {
        auto found = byName.find(name);
        row.push_back(found == byName.end() ? std::string() : textAt(statement, found->second));
    }
    return row;
}

bool lastColumnOf36Is(const std::string& query, const char* name)
{
    // Stays true once a row has matched; a query without rows gives false even if its columns
    // would fit.
    bool found = false;
    eachRow(query, [&](sqlite3_stmt* statement) {
        const char* last = sqlite3_column_count(statement) == 36 ? sqlite3_column_name(statement, 35) : nullptr;
        found = found || (last && std::string(last) == name);
    });
    return found;
}

} // namespace

int getTablcolumnCount(const std::string& query)
{
    int count = 0;
    eachRow(query, [&](sqlite3_stmt* statement) { count = sqlite3_column_count(statement); });
    return count;
}

bool returnBoolFormodifytime(const std::string& query)
{
    return lastColumnOf36Is(query, "lastTimeSet");
}

qk::Result<std::vector<std::string>> columnNames(const std::string& table)
{
    auto rows = QKGlobal::SelectRows(QKGlobal::Database::User, "select name from pragma_table_info(?1)", 1, { table });
    if (!rows)
        return rows.error();
    std::vector<std::string> names;
    for (auto& row : rows.value())
        names.push_back(std::move(row[0]));
    return names;
}

bool isTableExist(const std::string& name)
{
    // count(*) yields one row even for no match, so a failed read leaves 0 and counts as a missing
    // table.
    long count = 0;
    eachRow("select count(*) as 'count' from sqlite_master where type ='table' and name = ?",
        [&](sqlite3_stmt* statement) { count = static_cast<long>(sqlite3_column_int64(statement, 0)); }, { name });
    qk::NSLog(name + " isOK " + std::to_string(count));
    return count > 0;
}

bool createTable()
{
    if (isTableExist("message_table"))
        return true;
    qk::NSLog("no Medicine ");
    auto created = QKGlobal::WriteStatement(
        QKGlobal::Database::User, UserDatabaseTables::createStatement(UserDatabaseTables::kMessageTable));
    if (!created)
        qk::logError("message_table: " + created.error().message);
    return created.ok();
}

void closeDataBase() { }

void deleteDataBase() { }

std::string getCreateTableSQL(const std::string& query)
{
    std::string last;
    eachRow(query, [&](sqlite3_stmt* statement) { last = textAt(statement, 0); });
    return last;
}

bool returnBoolForlastTimeSet(const std::string& query)
{
    return lastColumnOf36Is(query, "modifytime");
}

const std::vector<std::string>& bmemoColumns()
{
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < UserDatabaseTables::kRebuiltMemoColumns; ++i)
            names.emplace_back(UserDatabaseTables::kMemoColumns[i].name);
        return names;
    }();
    return columns;
}

std::vector<std::vector<std::string>> selectMessageByMessageId(const std::string& query)
{
    std::vector<std::vector<std::string>> rows;
    eachRow(query, [&](sqlite3_stmt* statement) { rows.push_back(bmemoRow(statement)); });
    return rows;
}

std::map<std::string, std::vector<std::string>> selectMessageByMessageIdArray(const std::vector<std::string>& queries)
{
    std::map<std::string, std::vector<std::string>> found;
    // Keys are position plus one as text, so the map sorts them as text: with ten queries, "10"
    // comes before "2".
    for (std::size_t i = 0; i < queries.size(); ++i)
        eachRow(queries[i], [&](sqlite3_stmt* statement) { found[std::to_string(i + 1)] = bmemoRow(statement); });
    return found;
}

bool runInTransaction(const std::vector<Statement>& statements, OnFailure onFailure)
{
    // An empty list counts as committed without waiting for the queue.
    if (statements.empty())
        return true;
    DatabaseFile& file = userDatabase();
    qk::Result<qk::Done> outcome { qk::Done {} };
    // multithread calls this from a block already on the queue, so sync has to run nested work in
    // place; waiting for a new turn there would never end.
    file.writes().sync([&] {
        outcome = file.withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
            return database.transaction([&](SQLiteDatabase& db) {
                // With PassOver, if the second of three statements fails on its own content, the
                // first and third still commit. The autocommit test matters because SQLite may
                // have rolled back by itself, and each later statement would then commit alone.
                for (size_t i = 0; i < statements.size(); ++i) {
                    auto ran = db.execute(statements[i].sql, statements[i].parameters);
                    if (ran.ok()) {
                        qk::NSLog("插入成功===>>" + std::to_string(i));
                        continue;
                    }
                    qk::logError("插入失败===>>" + std::to_string(i) + ": " + ran.error().message);
                    // A failure of the environment may already have ended the transaction.
                    if (onFailure == OnFailure::RollBack || !SQLiteDatabase::isStatementFailure(ran.error())
                        || sqlite3_get_autocommit(db.handle()))
                        return false;
                }
                return true;
            });
        });
    });
    if (outcome)
        return true;
    // The low byte is the primary result code: the extended busy code 517 becomes 5, SQLITE_BUSY.
    int code = outcome.error().code & 0xff;
    if (code == SQLITE_CANTOPEN)
        qk::logError("打开数据库失败");
    else if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && file.heldElsewhere())
        qk::NSLog("事务已回滚: " + outcome.error().message); // the notice of the held file has said so
    else
        qk::logError("事务已回滚: " + outcome.error().message);
    return false;
}

void multithread(const std::vector<std::string>& statements)
{
    // Plain texts carry no bound values, and without a callback the outcome shows only in the log.
    std::vector<Statement> list;
    list.reserve(statements.size());
    for (const auto& sql : statements)
        list.push_back({ sql, {} });
    multithread(std::move(list), OnFailure::PassOver);
}

void multithread(std::vector<Statement> statements, OnFailure onFailure, std::function<void(bool committed)> done)
{
    // The user database's one write queue: lists run in the order they were handed over, after
    // and before the gateway's own writes, never side by side.
    userDatabase().writes().async([statements = std::move(statements), onFailure, done = std::move(done)] {
        bool committed = runInTransaction(statements, onFailure);
        // Called after a rollback too, with false, once the transaction has ended.
        if (done)
            done(committed);
    });
}

} // namespace DBManager
