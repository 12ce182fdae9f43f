#pragma once

#include "userdata/DBManager.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// What of the one-time work on the user database has run: the main screen's upgrades, its column
// repair and the migration of the legacy records. Each is recorded under the key the preferences
// keep it in, with the same value, in the user database itself (table upgradeRecord): the book and
// the record of its upgrades travel together, through a backup too, and a lost preferences file
// (kept aside as damaged) runs none of them again, where a deleted legacy record came back and a
// memo of the user's titled like an old festival was renamed. The preferences keep the key as
// well, as earlier versions wrote it.
namespace UpgradeRecord {

// The keys of the one-time work, as the preferences keep them: the first migration of the legacy
// records and its later rounds, the festival rows, row 770 with its column, the column repair.
inline constexpr const char* kCopyDataBase = "copyDataBase";
inline constexpr const char* kOldDataBase = "oldDataBase";
inline constexpr const char* kFestivalRows = "updateBaseFlag";
inline constexpr const char* kRow770AndColumn = "addDataAndColumn";
inline constexpr const char* kColumnRepair = "BackUpRestore";
// Every one of them: a book from before the record takes them all at once.
inline constexpr const char* kKeys[] = { kCopyDataBase, kOldDataBase, kFestivalRows, kRow770AndColumn, kColumnRepair };
// What each key holds once its work is done for good (the legacy migration after its last round).
struct Finished {
    const char* key;
    const char* value;
};
inline constexpr Finished kFinished[] = { { kCopyDataBase, "复制成功" }, { kOldDataBase, "重新复制成功3" },
    { kFestivalRows, "更新完成" }, { kRow770AndColumn, "添加数据和栏目" }, { kColumnRepair, "修正过了数据库" } };
static_assert(std::size(kFinished) == std::size(kKeys));
// The value of `key` in kFinished; empty for a key not there.
std::string finished(std::string_view key);

// The value recorded for `key`. A book with a record (one of this version, or a new book: the seed
// put in place is given an empty one) answers alone: what ran on another book does not count for
// it. A book from before the record, whose upgrades only the preferences remember, takes every key
// of theirs into its record at once, and the preferences' value is the answer; as it is for a book
// that cannot be read now. Empty when nothing has recorded the key. The user database must be
// there: only a usable one is asked.
std::string value(const std::string& key);

// Records `value` under `key`, in the book and in the preferences; false when the book's write
// failed (the preferences have it all the same).
bool record(const std::string& key, const std::string& value);

// Gives the database at `path`, a new book not yet in place, its empty record; false when it could
// not be written (the book then counts as one from before the record).
bool startRecord(const std::string& path);

// The statements that record it in the book, for a list that lands with them in one transaction;
// the preferences are the caller's to write once it has (remember).
std::vector<DBManager::Statement> statements(const std::string& key, const std::string& value);
// Writes `value` under `key` into the preferences, as earlier versions kept it.
void remember(const std::string& key, const std::string& value);

} // namespace UpgradeRecord
