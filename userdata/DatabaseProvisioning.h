#pragma once

#include "platform/foundation/PropertyList.h"
#include "userdata/DBManager.h"
#include "userdata/UserDatabaseProbe.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The application delegate's database set-up at launch: the user database comes from the bundle's
// seed when there is none, and the memos of the older property-list storage move into bmemo. The
// delegate forwards its methods of the same names here.
namespace DatabaseProvisioning {

// Told, on a worker thread, whether the migration's rows were committed (false when nothing ran).
using Done = std::function<void(bool migrated)>;

// Which job the launch runs, from the keys "copyDataBase" and "oldDataBase" and whether the user
// database holds its memo table.
enum class Job { None, CopyDatabase, CopyRecord, CopyOldRecord };
Job decide(const std::string& copyDataBase, const std::string& oldDataBase, bool databaseExists);

// The decision at launch, on the main thread. A missing seed is copied right here, before anything
// else can open the user database; the migration then runs on a global queue. A database that
// another connection holds locked is waited for a while and then used as it is; only one that
// SQLite calls damaged (or that lacks bmemo's columns) is kept aside and replaced by the seed.
// Says what it found and where the damaged file was kept, so the launch can tell the user.
// Side files that SQLite could never have written (a FIFO, a link, …) are set aside first, and the
// database beside them is opened with its memos.
struct Found {
    UserDatabaseProbe::State state = UserDatabaseProbe::State::Usable;
    std::string keptAside; // empty when nothing was put aside
    std::vector<UserDatabaseProbe::KeptSide> sidesKeptAside;
};
Found dataBaseBeiFen(Done done = {});

// The jobs. Each writes its keys only once the migration has committed, so that a failed
// migration is tried again at the next launch.
void CopyDatabaseToShaHeIfNeeded(Done done = {});
void CopyRecordToShaHeIfNeeded(Done done = {});
void CopyOldRecordToShaHeIfNeeded(Done done = {}, std::string oldDataBaseAfter = {});

// Legacy categories into table file.
void insertFileNameToDataBase();

// The insert of one legacy record: formats A (23 or more elements), B (9 to 22) and C (7 or 8).
// Empty for a record of no stored format, or with a key that is no whole number of seconds.
std::optional<DBManager::Statement> GetInsertSQL(const qk::Plist& record, const std::string& recordmrgString,
    const qk::Plist& classDic, const std::string& keyString);
std::optional<DBManager::Statement> GetOldInsertSQL(const qk::Plist& record, const std::string& recordmrgString,
    const qk::Plist& classDic, const std::string& keyString);
std::optional<DBManager::Statement> GettwoOldInsertSQL(const qk::Plist& record, const std::string& recordmrgString,
    const qk::Plist& classDic, const std::string& keyString);

// Monday-first weekday → Sunday-first.
int getDayOfWeek(int weekday);

// The user database exists, can be read now and holds table bmemo.
bool hasUserDatabase();

// Where the last damaged user database was kept aside (empty when none since the last call).
std::string takeKeptAsideDatabase();

} // namespace DatabaseProvisioning
