#include "userdata/DBManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SerialQueue.h"
#include "userdata/SQLiteDatabase.h"

#include <sqlite3.h>

namespace DBManager {

namespace {

struct Probe {
    ~Probe() { sqlite3_finalize(statement); }
    sqlite3_stmt* statement { nullptr };
};

} // namespace

std::unique_ptr<SQLiteDatabase> createDataBase()
{
    return SQLiteDatabase::open(QKGlobal::UserDatabasePath());
}

namespace {

// Opens the user database and steps the query, handing each row to `row`; false when the
// database cannot be opened or the query does not compile.
bool eachRow(const std::string& query, const std::function<void(sqlite3_stmt*)>& row,
    const QKGlobal::SqlParameters& parameters = {})
{
    auto database = createDataBase();
    if (!database)
        return false;
    Probe probe;
    if (sqlite3_prepare_v2(database->handle(), query.c_str(), -1, &probe.statement, nullptr) != SQLITE_OK)
        return false;
    if (QKGlobal::BindSqlParameters(probe.statement, parameters) != SQLITE_OK)
        return false;
    while (sqlite3_step(probe.statement) == SQLITE_ROW)
        row(probe.statement);
    return true;
}

std::string textAt(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<std::string> bmemoRow(sqlite3_stmt* statement)
{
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

bool isTableExist(const std::string& name)
{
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
    auto database = createDataBase();
    if (!database)
        return false;
    auto outcome = database->execute("CREATE TABLE \"message_table\" (\"message_id\" TEXT PRIMARY KEY  NOT NULL  "
                                     "check(typeof(\"message_id\") = 'text') , \"att\" BLOB)");
    if (!outcome.ok())
        qk::NSLog("message_table: " + outcome.message);
    return outcome.ok();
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
    static const std::vector<std::string> columns { "createtime", "time", "memo_type", "title", "content", "icon",
        "file", "pictures", "records", "phone_num", "syear", "smonth", "sdate", "rsyear", "rsmonth", "rsdate", "nyear",
        "nmonth", "ndate", "rnyear", "rnmonth", "rndate", "hour", "minute", "rhour", "rminute", "week_of_month",
        "day_of_week", "rday_of_week", "weeks", "rweeks", "interval", "cycle", "remind_type", "country" };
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
    for (std::size_t i = 0; i < queries.size(); ++i)
        eachRow(queries[i], [&](sqlite3_stmt* statement) { found[std::to_string(i + 1)] = bmemoRow(statement); });
    return found;
}

bool runInTransaction(const std::vector<Statement>& statements, OnFailure onFailure)
{
    if (statements.empty())
        return true;
    auto database = createDataBase();
    if (!database) {
        qk::logError("打开数据库失败");
        return false;
    }
    // Taking the write lock up front means a list that meets another writer waits at its start,
    // never halfway through.
    if (auto begun = database->execute("BEGIN IMMEDIATE"); !begun.ok()) {
        qk::logError("开始事务失败: " + begun.message);
        return false;
    }
    bool keep = true;
    for (size_t i = 0; i < statements.size() && keep; ++i) {
        auto outcome = database->execute(statements[i].sql, statements[i].parameters);
        if (outcome.ok()) {
            qk::NSLog("插入成功===>>" + std::to_string(i));
            continue;
        }
        qk::logError("插入失败===>>" + std::to_string(i) + ": " + outcome.message);
        // A failure of the environment may already have ended the transaction.
        keep = onFailure == OnFailure::PassOver && outcome.isStatementFailure()
            && !sqlite3_get_autocommit(database->handle());
    }
    if (keep) {
        if (database->execute("COMMIT").ok())
            return true;
        qk::logError("提交事务失败: " + std::string(sqlite3_errmsg(database->handle())));
    }
    if (!sqlite3_get_autocommit(database->handle()))
        database->execute("ROLLBACK");
    qk::NSLog("事务已回滚");
    return false;
}

void multithread(const std::vector<std::string>& statements)
{
    std::vector<Statement> list;
    list.reserve(statements.size());
    for (const auto& sql : statements)
        list.push_back({ sql, {} });
    multithread(std::move(list), OnFailure::PassOver);
}

void multithread(std::vector<Statement> statements, OnFailure onFailure, std::function<void(bool committed)> done)
{
    // Each list has a queue of its own; SQLite's locking orders the lists against each other and
    // against the gateway.
    qk::SerialQueue queue1;
    queue1.async([statements = std::move(statements), onFailure, done = std::move(done)] {
        bool committed = runInTransaction(statements, onFailure);
        if (done)
            done(committed);
    });
}

} // namespace DBManager
