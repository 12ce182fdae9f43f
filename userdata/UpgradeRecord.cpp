#include "userdata/UpgradeRecord.h"

#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include <optional>

namespace UpgradeRecord {

namespace {

// The book's value; none when it has no record of the key, or cannot be read.
std::optional<std::string> kept(const std::string& key)
{
    // A book from before the record has no table for it: asked first, so that no failed statement
    // goes to the log at every launch.
    auto table = QKGlobal::SelectRows(QKGlobal::Database::User,
        "select name from sqlite_master where type='table' and name=?1", 1,
        { std::string(UserDatabaseTables::kUpgradeRecord.name) });
    if (!table || table.value().empty())
        return std::nullopt;
    auto rows
        = QKGlobal::SelectRows(QKGlobal::Database::User, "select value from upgradeRecord where name=?1", 1, { key });
    if (!rows || rows.value().empty())
        return std::nullopt;
    return rows.value()[0][0];
}

} // namespace

std::string value(const std::string& key)
{
    if (auto recorded = kept(key))
        return *recorded;
    std::string remembered = qk::UserDefaults::standard().stringForKey(key);
    if (!remembered.empty())
        DBManager::runInTransaction(statements(key, remembered), DBManager::OnFailure::RollBack);
    return remembered;
}

bool record(const std::string& key, const std::string& value)
{
    bool written = DBManager::runInTransaction(statements(key, value), DBManager::OnFailure::RollBack);
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject(key, value);
    defaults.synchronize();
    return written;
}

std::vector<DBManager::Statement> statements(const std::string& key, const std::string& value)
{
    return {
        { UserDatabaseTables::createIfMissingStatement(UserDatabaseTables::kUpgradeRecord), {} },
        { "insert or replace into upgradeRecord(name, value) values(?1, ?2)", { key, value } },
    };
}

} // namespace UpgradeRecord
