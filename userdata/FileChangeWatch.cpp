#include "userdata/FileChangeWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace FileChangeWatch {

namespace {

// What happens to a file through any of its names, and to entries of its folder.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB
    | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

std::pair<std::string, std::string> folderAndName(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    return { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
}

class Watches {
public:
    bool arm(const std::string& path)
    {
        std::lock_guard guard(m_lock);
        if (!open())
            return false;
        drain();
        struct stat status { };
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return false;
        // The folder first: a file put in place of this one from here on is seen through it.
        auto [folder, name] = folderAndName(path);
        if (!m_folderWatch.contains(folder)) {
            int watch = ::inotify_add_watch(m_fd, folder.c_str(), kFolderEvents);
            if (watch < 0)
                return false;
            m_folderWatch[folder] = watch;
            m_folderOf[watch] = folder;
        }
        int watch = ::inotify_add_watch(m_fd, path.c_str(), kFileEvents);
        if (watch < 0)
            return false;
        m_pathsOf[watch].insert(path);
        m_unchanged.insert(path);
        return true;
    }

    bool unchangedSince(const std::string& path)
    {
        std::lock_guard guard(m_lock);
        if (m_fd < 0)
            return false;
        drain();
        return m_unchanged.contains(path);
    }

private:
    bool open()
    {
        if (m_fd == kNotTried)
            m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return m_fd >= 0;
    }

    // Reads every note queued so far and clears the marks they concern.
    void drain()
    {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length < 0 && errno == EAGAIN)
                return;
            if (length <= 0) {
                // The queue cannot be read: nothing can be trusted.
                m_unchanged.clear();
                return;
            }
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                note(*event);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    void note(const inotify_event& event)
    {
        if (event.mask & IN_Q_OVERFLOW) {
            m_unchanged.clear();
            return;
        }
        if (auto file = m_pathsOf.find(event.wd); file != m_pathsOf.end()) {
            for (const auto& path : file->second)
                m_unchanged.erase(path);
            if (event.mask & IN_IGNORED)
                m_pathsOf.erase(file);
            return;
        }
        auto folder = m_folderOf.find(event.wd);
        if (folder == m_folderOf.end())
            return;
        bool folderGone = event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF);
        std::string name = event.len > 0 ? std::string(event.name) : std::string();
        std::erase_if(m_unchanged, [&](const std::string& path) {
            auto [itsFolder, itsName] = folderAndName(path);
            return itsFolder == folder->second && (folderGone || itsName == name);
        });
        if (folderGone) {
            // A folder moved away no longer stands at its path; it is watched again when armed.
            if (!(event.mask & IN_IGNORED))
                ::inotify_rm_watch(m_fd, event.wd);
            m_folderWatch.erase(folder->second);
            m_folderOf.erase(folder);
        }
    }

    static constexpr int kNotTried = -2;
    std::mutex m_lock;
    int m_fd = kNotTried;
    std::map<std::string, int> m_folderWatch;
    std::map<int, std::string> m_folderOf;
    std::map<int, std::set<std::string>> m_pathsOf; // a file's watch, by the paths armed over it
    std::set<std::string> m_unchanged;
};

Watches& watches()
{
    static Watches* shared = new Watches; // outlives every static that may ask at exit
    return *shared;
}

} // namespace

bool arm(const std::string& path)
{
    return watches().arm(path);
}

bool unchangedSince(const std::string& path)
{
    return watches().unchangedSince(path);
}

} // namespace FileChangeWatch
