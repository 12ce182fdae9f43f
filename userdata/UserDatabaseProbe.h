#pragma once

#include <chrono>
#include <functional>
#include <string>

// What the launch finds where the user database belongs, before it decides whether to seed it.
// Only a file SQLite itself calls damaged is ever put aside; a database that another connection
// holds locked is waited for and then used as it is, since its memos are still all there.
namespace UserDatabaseProbe {

enum class State {
    Usable, // a database with its memo table
    Missing, // no file, or an empty one: nothing to keep
    Locked, // another connection held it locked through the whole wait
    Unreadable, // an input/output or permission failure; the file may be sound
    Damaged, // corrupt, not a database, or a database without the memo table
};
const char* describe(State state);

// One look, without waiting for a lock.
State probeOnce(const std::string& path);

// How the probe waits between looks; the programs sleep, tests move their own time.
using Wait = std::function<void(std::chrono::milliseconds)>;
struct Patience {
    std::chrono::milliseconds budget { std::chrono::seconds(15) };
    std::chrono::milliseconds step { std::chrono::milliseconds(250) };
};
// Looks again while the file is locked, waiting `step` each time, until `budget` has been waited.
State probe(const std::string& path, const Patience& patience = {});

// The wait used by probe(); an empty one restores the real sleep. Returns the one it replaces.
Wait setWait(Wait wait);

// Renames the file to "<path>.unusable-yyyyMMdd-HHmmss" (local time of the installed clock), with
// "-2", "-3", … appended when that name is taken, so no earlier copy is ever overwritten. The new
// path, or empty when the rename failed.
std::string keepAside(const std::string& path);

} // namespace UserDatabaseProbe
