#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the launch finds where the user database belongs, before it decides whether to seed it.
// Only a file SQLite itself calls damaged is ever put aside; a database that another connection
// holds locked is waited for and then used as it is, since its memos are still all there.
namespace UserDatabaseProbe {

enum class State {
    Usable, // a sound database whose bmemo has every column the memo pages read
    Missing, // no file, or an empty one: nothing to keep
    Locked, // another connection held it locked through the whole wait
    Unreadable, // an input/output or permission failure, or no file (a folder); it may be sound
    // Corrupt, not a database, a database without bmemo or one of its columns, or a FIFO or a
    // device in its place or its journal's (SQLiteDatabase::isOpenable)
    Damaged,
};
const char* describe(State state);

// One look, without waiting for a lock: the whole file is read once and bmemo's columns checked.
// Pages already found sound are not read again: those of a file this process found sound and
// that has not changed since, and those of a file a whole look found sound at an earlier launch
// that is still as it was then (a record among the caches keeps its stamp: the change counter of
// its header, its size, inode, time of modification and time of the inode's change, written only
// once a whole look has found the file sound as it is). A record of an earlier version (a stamp
// without the time of change, or the digest of the bytes) matches no stamp: the file is looked at
// whole once, and its stamp recorded.
// A book of kLargeBookBytes or more that has no such record has only its columns asked: its pages
// are read on the worker pool after the launch, which records its stamp when they are sound and,
// when they are not, acts on the damage at once (setWhenDamaged below).
// A file SQLite called damaged after a launch began (the record keeps its stamp) is damaged while
// it stays as it was then: it is not read again.
// A journal that a crash left beside a database is played back first, as SQLite does at a first
// read; beside a file that is no database it is not, and the file counts as damaged.
State probeOnce(const std::string& path);
inline constexpr std::int64_t kLargeBookBytes = 8 << 20;
// Sets the size from which a book counts as large; answers the one it replaces. For tests.
std::int64_t setLargeBook(std::int64_t bytes);
// The stamp a record keeps for the file at `path` as it is now; empty when it has none (no
// regular file, or a journal beside it).
std::string stamp(const std::string& path);

// How the probe waits between looks: on the installed clock unless a test sets its own. The wait
// is short: the launch runs on the main loop, and a lock another program holds for minutes must
// not keep the first screen away; the launch goes on and says that the memos cannot be read now.
using Wait = std::function<void(std::chrono::milliseconds)>;
struct Patience {
    std::chrono::milliseconds budget { std::chrono::milliseconds(500) };
    std::chrono::milliseconds step { std::chrono::milliseconds(250) };
};
// Looks again while the file is locked, waiting `step` each time, until `budget` has been waited.
// A file still locked then counts as held by another program (DatabaseFile::markHeldElsewhere).
State probe(const std::string& path, const Patience& patience = {});

// What the program does once the book the launch looked at is found damaged after it: by the look
// at a large book's pages after the launch, by the check as the program ends, or by any statement
// on it that SQLite answers SQLITE_CORRUPT or SQLITE_NOTADB. By then nothing more is read from or
// written into that file (DatabaseDamage), and the record says it is damaged, so that the
// program's next look at it, this run's or the next launch's, finds it so without reading it and
// sets it aside. Told once for each file, on the thread that found the damage. Returns the one it
// replaces; without one, a statement's damage only stops the calls on that file.
using WhenDamaged = std::function<void()>;
WhenDamaged setWhenDamaged(WhenDamaged whenDamaged);

// As the program ends, after its last write: the file looked at last is checked whole as the
// program leaves it, and its stamp recorded only when it passes, so that the next launch need not
// read every page. Whatever changed it meanwhile (the program's own commits, or another program
// writing into the file), the record never vouches for a file no check has read as it is. Nothing
// is recorded when the stamp is the one recorded already, the file was found damaged after the
// launch, a journal lies beside the file, another connection holds it, or the check outlasts
// `budget`: the next launch then checks the file whole. A file the check finds damaged is marked
// so, as damage found during the run is, and the next launch sets it aside.
void checkAsLeft(std::chrono::milliseconds budget = std::chrono::milliseconds(500));

// The wait used by probe(); an empty one restores the installed clock's. Returns the one it replaces.
Wait setWait(Wait wait);

// How the whole look at a large book that a launch left for later is started: handed `look`, to
// run on the worker pool. Unset, it goes to the pool at once; the program starts it after its
// first frame, so that reading every page does not stand beside the launch's own reads. Returns
// the one it replaces.
using LaterStart = std::function<void(std::function<void()> look)>;
LaterStart setLaterStart(LaterStart start);

// Renames the file to "<path>.unusable-yyyyMMdd-HHmmss" (local time of the installed clock), with
// "-2", "-3", … appended when that name is taken, so no earlier copy is ever overwritten; its
// "-journal", "-wal" and "-shm" files go with it, under the new name. Without the file, only those
// go. The new path, or empty when the rename failed.
std::string keepAside(const std::string& path);

// A side file ("-journal", "-wal", "-shm") beside the database that SQLite never writes and could
// never play back: a FIFO, a socket, a folder, a link (to a device, or to any other file). Such a
// file makes SQLite's open wait for ever, read without end or fail at every statement, while the
// database beside it holds all the user's memos.
struct KeptSide {
    std::string side; // where it was
    std::string keptAs; // where it is now
};
// Renames each such side file of `path` to "<side>.unusable-yyyyMMdd-HHmmss" (local time of the
// installed clock; "-2", "-3", … when that name is taken) and logs where it went; the database is
// left alone. What was set aside; a side file that could not be moved is logged and left.
std::vector<KeptSide> keepOddSideFilesAside(const std::string& path);

// A journal or write-ahead log lies beside `path`.
bool hasSideFiles(const std::string& path);

} // namespace UserDatabaseProbe
