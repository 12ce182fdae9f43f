#pragma once

#include <chrono>
#include <functional>
#include <string>

// What the launch finds where the user database belongs, before it decides whether to seed it.
// Only a file SQLite itself calls damaged is ever put aside; a database that another connection
// holds locked is waited for and then used as it is, since its memos are still all there.
namespace UserDatabaseProbe {

enum class State {
    Usable, // a sound database whose bmemo has every column the memo pages read
    Missing, // no file, or an empty one: nothing to keep
    Locked, // another connection held it locked through the whole wait
    Unreadable, // an input/output or permission failure, or no file (a folder); it may be sound
    Damaged, // corrupt, not a database, or a database without bmemo or one of its columns
};
const char* describe(State state);

// One look, without waiting for a lock: the whole file is read once and bmemo's columns checked.
// A file byte for byte like the last one found sound is only hashed, not checked page by page.
// A journal that a crash left beside a database is played back first, as SQLite does at a first
// read; beside a file that is no database it is not, and the file counts as damaged.
State probeOnce(const std::string& path);

// How the probe waits between looks: on the installed clock unless a test sets its own. The wait
// is short: the launch runs on the main loop, and a lock another program holds for minutes must
// not keep the first screen away; the launch goes on and says that the memos cannot be read now.
using Wait = std::function<void(std::chrono::milliseconds)>;
struct Patience {
    std::chrono::milliseconds budget { std::chrono::seconds(1) };
    std::chrono::milliseconds step { std::chrono::milliseconds(250) };
};
// Looks again while the file is locked, waiting `step` each time, until `budget` has been waited.
State probe(const std::string& path, const Patience& patience = {});

// As the program ends (registered by the first look that finds a file sound): the record of sound
// bytes follows the file as the program leaves it, when it is still the file that look found
// sound, with no journal beside it, and no look since found otherwise.
void recordAsLeft();

// The wait used by probe(); an empty one restores the installed clock's. Returns the one it replaces.
Wait setWait(Wait wait);

// Renames the file to "<path>.unusable-yyyyMMdd-HHmmss" (local time of the installed clock), with
// "-2", "-3", … appended when that name is taken, so no earlier copy is ever overwritten; its
// "-journal", "-wal" and "-shm" files go with it, under the new name. Without the file, only those
// go. The new path, or empty when the rename failed.
std::string keepAside(const std::string& path);

// A journal or write-ahead log lies beside `path`.
bool hasSideFiles(const std::string& path);

} // namespace UserDatabaseProbe
