#pragma once

#include "platform/foundation/Result.h"
#include "userdata/UserDatabaseSchema.h"

#include <functional>
#include <string>
#include <vector>

// Putting a backup's files in place of Documents' as one change: all of them, or none. A restore
// works in a folder of its own beside Documents ("restore-XXXXXX" in the home): the archive is
// unpacked into its "new" folder, proved, and only then are the files swapped in by rename, each
// replaced file kept in its "kept" folder under a journal. The repair of the user database runs
// on the restored file before the journal goes; its removal is the moment the restore counts.
// A restore that stopped before (killed, a failed rename, a failed repair) is undone by recover(),
// at the next launch or when the restore page loads.
namespace DocumentsRestore {

// The places of one restore: `folder` beside Documents, `unpacked` its "new" folder.
struct Work {
    std::string folder;
    std::string unpacked;
};
// A fresh work folder; an error when none can be made.
qk::Result<Work> begin();

// An install error with this code refuses the backup itself; its message says why, for the user.
inline constexpr int kBackupRefused = 1;

// Whether the unpacked backup can stand in for Documents: its vazodezad.db opens read-only,
// passes the integrity check, has table bmemo and nothing this program would not make, and every
// .plist in it parses. Why not, for the user (code kBackupRefused).
qk::Status prove(const std::string& unpacked);

// Replaces the unpacked backup's vazodezad.db by a database built from the program's own schema
// holding its rows (UserDatabaseSchema::rebuild), so that none of the backup's tables, keys,
// indexes or pragmas reach the live file; the backup's journal files of it go too. What it did to
// memos that would not have shown; why not, for the user (code kBackupRefused), when its rows do
// not fit.
qk::Result<UserDatabaseSchema::Rebuilt> rebuildDatabase(const Work& work);

// The points a test may stop a restore at (to play a killed process or a failing step).
enum class Step { Proved, Journaled, Renamed, Repaired };

struct Options {
    // The repair of the restored user database; true when it succeeded. Runs in the user
    // database's write queue, on the restored file.
    std::function<bool()> repair;
    // Called at each step (the file's relative name after each rename, else empty).
    std::function<void(Step, const std::string& name)> reached;
};

// What a restore did: the relative names of the files put in place, and of what it left out because
// Documents holds a folder where the backup has a file, or a file where it has a folder (the one
// in Documents stays, with what it holds).
struct Installed {
    std::vector<std::string> restored;
    std::vector<std::string> skipped;
    UserDatabaseSchema::Rebuilt memos; // memos whose dates were mended, or that were left out
};

// Proves the unpacked files, rebuilds the database and swaps them into Documents, then repairs the database; on any
// failure Documents is left exactly as it was. The work folder is gone afterwards either way.
// Runs on any thread; the caller then lets go of what was loaded from the old files
// (forgetLoaded) on the main thread.
qk::Result<Installed> install(const Work& work, const Options& options);

// Drops the settings and captions loaded from the files a restore replaced, so that nothing
// loaded from them is written over the restored ones. On the main thread.
void forgetLoaded();

// Removes the work folder of a restore that never reached its swap.
void abandon(const Work& work);

// Undoes every restore that did not finish and removes what they left; the number undone.
int recover();

} // namespace DocumentsRestore
