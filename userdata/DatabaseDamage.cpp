/*
 * Counts damage codes per thread and remembers damaged files process-wide, one identity per path.
 * DatabaseFile compares the count around its work, calls met if it rose, and refuses files that
 * isMarked recognises.
 */
#include "userdata/DatabaseDamage.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <utility>

namespace DatabaseDamage {

namespace {

thread_local int t_met = 0;

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Identity&) const = default;
};

std::mutex s_lock;
std::map<std::string, Identity> s_marked;
Found s_found;

} // namespace

bool isDamage(int code)
{
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, masks to 11, SQLITE_CORRUPT.
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

void note(int code)
{
    if (isDamage(code))
        ++t_met;
}

int metOnThisThread()
{
    return t_met;
}

void mark(const std::string& path, std::uint64_t device, std::uint64_t inode)
{
    std::lock_guard guard(s_lock);
    // Replaces any earlier mark at this path, so a different inode there no longer matches.
    s_marked[path] = { device, inode };
}

bool isMarked(const std::string& path, std::uint64_t device, std::uint64_t inode)
{
    std::lock_guard guard(s_lock);
    auto found = s_marked.find(path);
    return found != s_marked.end() && found->second == Identity { device, inode };
}

void met(const std::string& path, std::uint64_t device, std::uint64_t inode)
{
    mark(path, device, inode);
    // Copied under the lock, called after it: a listener calling isMarked or setFound would
    // otherwise deadlock on s_lock.
    Found found;
    {
        std::lock_guard guard(s_lock);
        found = s_found;
    }
    if (found)
        found(path, device, inode);
}

Found setFound(Found found)
{
    std::lock_guard guard(s_lock);
    return std::exchange(s_found, std::move(found));
}

} // namespace DatabaseDamage
