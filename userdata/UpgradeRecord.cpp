/*
 * Keeps the outcome of one-time work in two places, the user database and the preferences. A
 * lookup first asks bookState whether the database has the record table, and that decides which of
 * the two answers. Writes to the book go through statements, which creates the table when needed,
 * so importing old keys and recording a new one take the same path.
 */
#include "userdata/UpgradeRecord.h"

#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include "userdata/SQLiteDatabase.h"

#include <vector>

namespace UpgradeRecord {

namespace {

enum class Book { Records, FromBeforeTheRecord, Unreadable };

Book bookState()
{
    auto table = QKGlobal::SelectRows(QKGlobal::Database::User,
        "select name from sqlite_master where type='table' and name=?1", 1,
        { std::string(UserDatabaseTables::kUpgradeRecord.name) });
    // A failed query must stay distinct from an empty result, which would start the import from
    // the preferences.
    if (!table)
        return Book::Unreadable;
    return table.value().empty() ? Book::FromBeforeTheRecord : Book::Records;
}

} // namespace

std::string value(const std::string& key)
{
    auto& defaults = qk::UserDefaults::standard();
    switch (bookState()) {
    case Book::Records: {
        auto rows = QKGlobal::SelectRows(
            QKGlobal::Database::User, "select value from upgradeRecord where name=?1", 1, { key });
        if (!rows)
            return defaults.stringForKey(key);
        // No row means not recorded, even if the preferences hold the key.
        return rows.value().empty() ? std::string() : rows.value()[0][0];
    }
    case Book::FromBeforeTheRecord: {
        // All of them together: once the book has a record, it answers alone.
        std::vector<DBManager::Statement> taken;
        for (const char* name : kKeys) {
            if (std::string remembered = defaults.stringForKey(name); !remembered.empty()) {
                // Each remembered key adds two statements, so three keys give six. With none
                // remembered the list stays empty and no table is created.
                auto recorded = statements(name, remembered);
                taken.insert(taken.end(), recorded.begin(), recorded.end());
            }
        }
        // The result is not needed: the preferences answer this call either way, and while the
        // table is absent the next call tries again.
        DBManager::runInTransaction(taken, DBManager::OnFailure::RollBack);
        return defaults.stringForKey(key);
    }
    case Book::Unreadable:
        break;
    }
    return defaults.stringForKey(key);
}

std::string finished(std::string_view key)
{
    for (const auto& [name, value] : kFinished) {
        if (key == name)
            return value;
    }
    return {};
}

bool startRecord(const std::string& path)
{
    auto book = SQLiteDatabase::open(path);
    return book
        && book->execute(UserDatabaseTables::createIfMissingStatement(UserDatabaseTables::kUpgradeRecord), {}).ok();
}

bool record(const std::string& key, const std::string& value)
{
    bool written = DBManager::runInTransaction(statements(key, value), DBManager::OnFailure::RollBack);
    // Runs whether or not the book was written; the return value speaks for the book alone.
    remember(key, value);
    return written;
}

void remember(const std::string& key, const std::string& value)
{
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject(key, value);
    defaults.synchronize();
}

std::vector<DBManager::Statement> statements(const std::string& key, const std::string& value)
{
    // The creation comes first so that the insert finds its table even in a book that had none.
    return {
        { UserDatabaseTables::createIfMissingStatement(UserDatabaseTables::kUpgradeRecord), {} },
        { "insert or replace into upgradeRecord(name, value) values(?1, ?2)", { key, value } },
    };
}

} // namespace UpgradeRecord
