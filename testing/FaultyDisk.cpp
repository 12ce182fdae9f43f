/*
 * Puts a counting layer between SQLite and the default VFS and makes one chosen step fail or end
 * the process. SQLite opens files through xOpen, which pairs each with a real file behind it; the
 * file methods forward to that one, and writes, truncates, syncs and deletes ask failNow() first.
 * The count is shared by all files and connections that go through the layer, so a step's number
 * depends on everything they do after arm().
 */
#include "testing/FaultyDisk.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace qk::testing {

// The fault-injecting VFS: each file wraps the default VFS's file right behind it.
namespace {

sqlite3_vfs* s_real = nullptr;
sqlite3_vfs s_faulty;
std::atomic<int> s_writes { 0 };
std::atomic<int> s_failAt { 0 };
std::atomic<bool> s_failed { false };
std::atomic<bool> s_endProcess { false };

// After arm(3) the first two steps pass, the third fails and the fourth passes again, since only
// the equal number matches. Counting starts at 1, so 0 matches nothing.
bool failNow()
{
    int number = ++s_writes;
    if (number != s_failAt.load())
        return false;
    if (s_endProcess)
        ::_exit(FaultyDisk::kEndedStatus);
    s_failed = true;
    return true;
}

// SQLite allocates szOsFile bytes and knows only the base, which therefore comes first; the real
// file starts right after it.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real();
}

int xClose(sqlite3_file* f)
{
    return realOf(f)->pMethods->xClose(realOf(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o)
{
    return realOf(f)->pMethods->xRead(realOf(f), p, n, o);
}
// The real method is not called on a failure, so nothing of the failed write reaches the file.
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    return failNow() ? SQLITE_IOERR_WRITE : realOf(f)->pMethods->xWrite(realOf(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return failNow() ? SQLITE_IOERR_TRUNCATE : realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    return failNow() ? SQLITE_IOERR_FSYNC : realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int xLock(sqlite3_file* f, int lock)
{
    return realOf(f)->pMethods->xLock(realOf(f), lock);
}
int xUnlock(sqlite3_file* f, int lock)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int xShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), i, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

// Version 2 covers the shared memory methods that WAL uses but not memory mapping, so the last two
// entries stay null.
const sqlite3_io_methods kMethods
    = { 2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
          xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr };

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto faulty = reinterpret_cast<FaultyFile*>(file);
    int result = s_real->xOpen(s_real, name, faulty->real(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so this follows
    // whether the real file has methods to close with.
    faulty->base.pMethods = faulty->real()->pMethods ? &kMethods : nullptr;
    return result;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return failNow() ? SQLITE_IOERR_DELETE : s_real->xDelete(s_real, name, syncDir);
}

} // namespace

FaultyDisk::FaultyDisk()
{
    s_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real VFS's functions for everything not replaced below.
    s_faulty = *s_real;
    s_faulty.iVersion = std::min(s_real->iVersion, 3);
    // Room for both files: with an 8-byte FaultyFile and a real size of 120, SQLite allocates 128
    // bytes.
    s_faulty.szOsFile = static_cast<int>(sizeof(FaultyFile)) + s_real->szOsFile;
    s_faulty.zName = "faulty";
    s_faulty.pNext = nullptr;
    s_faulty.xOpen = xOpen;
    s_faulty.xDelete = xDelete;
    // The real VFS's other members take the VFS object only to reach its own data.
    s_faulty.pAppData = s_real->pAppData;
    sqlite3_vfs_register(&s_faulty, 1);
    disarm();
}

FaultyDisk::~FaultyDisk()
{
    sqlite3_vfs_unregister(&s_faulty);
    sqlite3_vfs_register(s_real, 1);
}

// disarm() comes through here too and clears the results, so writes() and failed() have to be read
// before it.
void FaultyDisk::arm(int failAt, Fault fault)
{
    s_writes = 0;
    s_failed = false;
    s_endProcess = fault == Fault::EndProcess;
    s_failAt = failAt;
}

// A run armed with 0 counts the steps without failing one, which gives the range of numbers to arm
// in turn.
int FaultyDisk::writes() const
{
    return s_writes;
}

// Stays false when the work took fewer steps than failAt, so no error was injected.
bool FaultyDisk::failed() const
{
    return s_failed;
}

} // namespace qk::testing
