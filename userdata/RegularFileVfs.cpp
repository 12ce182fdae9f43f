#include "userdata/RegularFileVfs.h"

#include "platform/foundation/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace RegularFileVfs {

namespace {

constexpr const char* kName = "qk-regular-files";

sqlite3_vfs* s_base = nullptr;
sqlite3_vfs s_vfs {};
using OpenCall = int (*)(const char*, int, int);
OpenCall s_open = nullptr;

// The name this thread's open through our VFS is opening: the base VFS's open of that name, and
// only that (not a folder it syncs, not the random source), is made with the check.
thread_local const char* t_opening = nullptr;
thread_local bool t_refused = false;

// Each odd file is logged once, until its name opens again.
std::mutex s_loggedLock;
std::set<std::string> s_logged;

void tell(const char* path, bool refused)
{
    std::lock_guard guard(s_loggedLock);
    if (!refused) {
        if (!s_logged.empty())
            s_logged.erase(path);
        return;
    }
    if (s_logged.insert(path).second)
        qk::logError(std::string(path) + " 不是文件，数据库暂不能读写");
}

// The base VFS's own open system call, for the name being opened through ours: without waiting
// (a FIFO opens at once) and through no link, then let through only when it is a regular file.
int checkedOpen(const char* path, int flags, int mode)
{
    if (!t_opening || !path || std::strcmp(path, t_opening) != 0)
        return s_open(path, flags, mode);
    int fd = s_open(path, flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        // A link, or a socket or a FIFO that cannot be opened without waiting.
        if (errno == ELOOP || errno == ENXIO)
            t_refused = true;
        return fd;
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        t_refused = true;
        errno = ENXIO;
        return -1;
    }
    // Reads and writes of a regular file never wait anyway; the flag goes so the file is as the
    // base VFS would have opened it.
    int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags != -1)
        ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    return fd;
}

int openChecked(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // A file without a name is a temporary one of SQLite's own.
    if (!name)
        return s_base->xOpen(s_base, name, file, flags, outFlags);
    const char* outer = std::exchange(t_opening, name);
    t_refused = false;
    int code = s_base->xOpen(s_base, name, file, flags, outFlags);
    t_opening = outer;
    if (t_refused) {
        t_refused = false;
        tell(name, true);
        // The base VFS answered its own refusal; a file it did open is none we let through.
        if (code == SQLITE_OK && file->pMethods)
            file->pMethods->xClose(file);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    if (code == SQLITE_OK)
        tell(name, false);
    return code;
}

} // namespace

void install()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        s_base = sqlite3_vfs_find(nullptr);
        if (!s_base)
            return;
        // The base VFS's system calls are replaced for every VFS of its kind: the replacement
        // checks only the opens ours asks for and hands every other to the original.
        s_open = s_base->iVersion >= 3 && s_base->xGetSystemCall
            ? reinterpret_cast<OpenCall>(s_base->xGetSystemCall(s_base, "open"))
            : nullptr;
        if (!s_open
            || s_base->xSetSystemCall(s_base, "open", reinterpret_cast<sqlite3_syscall_ptr>(checkedOpen))
                != SQLITE_OK) {
            qk::logError("SQLite: the open of files cannot be checked; the default VFS stays");
            return;
        }
        s_vfs = *s_base;
        s_vfs.zName = kName;
        s_vfs.pNext = nullptr;
        s_vfs.xOpen = openChecked;
        if (sqlite3_vfs_register(&s_vfs, 1) != SQLITE_OK)
            qk::logError("SQLite: the VFS that checks opened files could not be registered");
    });
}

namespace {

// Before main: every connection of the process, whichever part opens it, goes through it.
const bool s_installedAtStart = (install(), true);

} // namespace

} // namespace RegularFileVfs
