#pragma once

#include "platform/foundation/Result.h"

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

// Whether the unpacked backup can stand in for Documents: its vazodezad.db opens read-only,
// passes the integrity check and has table bmemo, and every .plist in it parses.
qk::Status prove(const std::string& unpacked);

// The points a test may stop a restore at (to play a killed process or a failing step).
enum class Step { Proved, Journaled, Renamed, Repaired };

struct Options {
    // The repair of the restored user database; true when it succeeded. Runs in the user
    // database's write queue, on the restored file.
    std::function<bool()> repair;
    // Called at each step (the file's relative name after each rename, else empty).
    std::function<void(Step, const std::string& name)> reached;
};

// Proves the unpacked files and swaps them into Documents, then repairs the database; on any
// failure Documents is left exactly as it was. The work folder is gone afterwards either way.
// The relative names of the files put in place, or why nothing was.
qk::Result<std::vector<std::string>> install(const Work& work, const Options& options);

// Removes the work folder of a restore that never reached its swap.
void abandon(const Work& work);

// Undoes every restore that did not finish and removes what they left; the number undone.
int recover();

} // namespace DocumentsRestore
