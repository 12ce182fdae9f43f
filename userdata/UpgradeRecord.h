#pragma once

#include "userdata/DBManager.h"

#include <string>
#include <vector>

// What of the one-time work on the user database has run: the main screen's upgrades, its column
// repair and the migration of the legacy records. Each is recorded under the key the preferences
// keep it in, with the same value, in the user database itself (table upgradeRecord): the book and
// the record of its upgrades travel together, through a backup too, and a lost preferences file
// (kept aside as damaged) runs none of them again, where a deleted legacy record came back and a
// memo of the user's titled like an old festival was renamed. The preferences keep the key as
// well, as earlier versions wrote it.
namespace UpgradeRecord {

// The value recorded for `key`: the book's, else the preferences' (a book from before this
// record, whose upgrades only the preferences remember), which the book then records too; empty
// when neither has one. The user database must be there: only a usable one is asked.
std::string value(const std::string& key);

// Records `value` under `key`, in the book and in the preferences; false when the book's write
// failed (the preferences have it all the same).
bool record(const std::string& key, const std::string& value);

// The statements that record it in the book, for a list that lands with them in one transaction;
// the preferences are the caller's to write once it has.
std::vector<DBManager::Statement> statements(const std::string& key, const std::string& value);

} // namespace UpgradeRecord
