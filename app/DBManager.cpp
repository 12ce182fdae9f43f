#include "app/DBManager.h"

#include "app/SQLiteDatabase.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SerialQueue.h"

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

int getTablcolumnCount(const std::string& query)
{
    auto database = createDataBase();
    if (!database)
        return 0;
    Probe probe;
    if (sqlite3_prepare_v2(database->handle(), query.c_str(), -1, &probe.statement, nullptr) != SQLITE_OK)
        return 0;
    int count = 0;
    while (sqlite3_step(probe.statement) == SQLITE_ROW)
        count = sqlite3_column_count(probe.statement);
    return count;
}

bool returnBoolFormodifytime(const std::string& query)
{
    auto database = createDataBase();
    if (!database)
        return false;
    Probe probe;
    if (sqlite3_prepare_v2(database->handle(), query.c_str(), -1, &probe.statement, nullptr) != SQLITE_OK)
        return false;
    while (sqlite3_step(probe.statement) == SQLITE_ROW) {
        if (sqlite3_column_count(probe.statement) != 36)
            continue;
        const char* last = sqlite3_column_name(probe.statement, 35);
        if (last && std::string(last) == "lastTimeSet")
            return true;
    }
    return false;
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
