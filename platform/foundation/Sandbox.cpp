/*
 * Holds the home and bundle paths of a program and does the file work on and around them. The
 * folder functions build their paths from the home set last, so setHome() has to come before them.
 * Reads go through one descriptor that is checked after opening and held to a size limit, then
 * fill a string or hand out pieces. Atomic writes fill a temporary file beside the target and
 * rename it into place, and removeUnfinishedWrites() recognizes leftovers by that temporary's
 * name. Failures come back as false, nullopt or an Error, with the file system calls mostly made
 * in their non-throwing forms.
 */
#include "platform/foundation/Sandbox.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qk {

namespace {

// Plain globals without a lock: set them before other threads read them. home() and bundle()
// return references to them, so a reference held by a caller shows a later change.
std::string s_home;
std::string s_bundle;
std::string s_bundleIdentifier;

fs::path pathOf(const std::string& path)
{
    return fs::path(path);
}

} // namespace

namespace Sandbox {

void setHome(const std::string& home)
{
    // Stored first, because the folder functions below read it.
    s_home = home;
    // Without this return an empty home would create the folders relative to the working
    // directory, since join() gives back the bare name.
    if (home.empty()) {
        setLogFile("");
        return;
    }
    for (const std::string& folder : { documents(), caches(), preferences(), tmp(), device() })
        files::createDirectories(folder);
    files::createDirectories(files::join(home, "Library/Logs"));
    setLogFile(logFile());
}

void setBundle(const std::string& bundle)
{
    s_bundle = bundle;
}

const std::string& home()
{
    return s_home;
}

const std::string& bundle()
{
    return s_bundle;
}

void setBundleIdentifier(std::string identifier)
{
    s_bundleIdentifier = std::move(identifier);
}

std::string bundleIdentifier()
{
    // An identifier set by the program wins, then the bundle's Info.plist, then the fixed name.
    // The property list is read anew on each call that gets as far as the second step.
    if (!s_bundleIdentifier.empty())
        return s_bundleIdentifier;
    std::string identifier = infoString("CFBundleIdentifier");
    return identifier.empty() ? "qkcalendarEx" : identifier;
}

std::string infoString(const std::string& key)
{
    std::string infoPath = files::join(s_bundle, "Info.plist");
    // With no bundle the joined path would be a plain "Info.plist" in the working directory, so
    // the empty case is ruled out as well.
    if (s_bundle.empty() || !files::exists(infoPath))
        return {};
    return Plist::readFile(infoPath).get(key).string();
}

std::string documents()
{
    return files::join(s_home, "Documents");
}

std::string caches()
{
    return files::join(s_home, "Library/Caches");
}

std::string preferences()
{
    return files::join(s_home, "Library/Preferences");
}

std::string tmp()
{
    return files::join(s_home, "tmp");
}

std::string device()
{
    return files::join(s_home, "Device");
}

std::string logFile()
{
    return files::join(s_home, "Library/Logs/app.log");
}

std::string appGroupContainer(const std::string& identifier)
{
    // Asking for a container also creates its folders; the path is returned whether or not that
    // worked.
    std::string container = files::join(s_home, "Shared/AppGroup/" + identifier);
    files::createDirectories(files::join(container, "Library/Caches"));
    files::createDirectories(files::join(container, "Library/Preferences"));
    return container;
}

std::string plugInContainer(const std::string& name)
{
    std::string container = files::join(s_home, "PlugIns/" + name);
    files::createDirectories(files::join(container, "Library/Caches"));
    return container;
}

std::string pathForResource(const std::string& name, const std::string& type)
{
    if (s_bundle.empty() || name.empty())
        return {};
    // With no type the name is taken as the whole file name; "icon" with type "png" becomes
    // "icon.png".
    std::string fileName = type.empty() ? name : name + "." + type;
    std::string direct = files::join(s_bundle, fileName);
    if (files::exists(direct) && !files::isDirectory(direct))
        return direct;
    // A file at the bundle's top has already won. Here the list is sorted, so of several matches
    // the first path in byte order is taken: "a/icon.png" before "b/icon.png". Only the last path
    // component is compared, so a name containing a slash can match only directly above.
    for (const std::string& relative : files::listDeep(s_bundle)) {
        fs::path path(relative);
        if (path.filename() == fs::path(fileName) && !files::isDirectory(files::join(s_bundle, relative)))
            return files::join(s_bundle, relative);
    }
    return {};
}

Result<Done> prepareHome(const std::string& home)
{
    if (home.empty())
        return Error { "no home folder given" };
    std::error_code error;
    if (fs::exists(home, error) && !fs::is_directory(home, error))
        return Error { home + " is a file, not a folder" };
    fs::create_directories(home, error);
    if (error)
        return Error { "cannot create " + home + ": " + error.message() };
    // Writing is tried for real: permissions alone do not show a read-only file system.
    std::string probe = (fs::path(home) / ".home-probe.XXXXXX").string();
    // mkstemp() writes the chosen name over the X's in the string, and that real name is what gets
    // unlinked afterwards.
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return Error { home + " cannot be written: " + std::strerror(errno) };
    ::close(fd);
    ::unlink(probe.c_str());
    return Done {};
}

} // namespace Sandbox

namespace files {

bool exists(const std::string& path)
{
    std::error_code error;
    // Links are followed, so a link whose target is missing counts as absent; an error counts as
    // absent too.
    return !path.empty() && fs::exists(pathOf(path), error);
}

bool isDirectory(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(pathOf(path), error);
}

bool createDirectories(const std::string& path)
{
    std::error_code error;
    fs::create_directories(pathOf(path), error);
    // create_directories() returns false for a folder that was already there, so its result is no
    // use; success means that a folder stands at the path afterwards.
    return !error && fs::is_directory(pathOf(path), error);
}

bool copy(const std::string& from, const std::string& to)
{
    std::error_code error;
    if (!exists(from) || exists(to))
        return false;
    if (fs::is_directory(pathOf(from), error))
        fs::copy(pathOf(from), pathOf(to), fs::copy_options::recursive, error);
    else
        fs::copy_file(pathOf(from), pathOf(to), fs::copy_options::none, error);
    return !error;
}

bool move(const std::string& from, const std::string& to)
{
    std::error_code error;
    // An existing target is refused up front, because rename() would silently replace a file
    // there.
    if (!exists(from) || exists(to))
        return false;
    fs::rename(pathOf(from), pathOf(to), error);
    if (error == std::errc::cross_device_link) {
        // Another file system: copy, and give the original up only once the copy is whole.
        if (!copy(from, to))
            return false;
        // If the original cannot be removed the result is false although the copy is in place.
        return remove(from);
    }
    return !error;
}

bool remove(const std::string& path)
{
    std::error_code error;
    // symlink_status() looks at the link itself, so a link with a missing target can still be
    // removed. remove_all() then deletes the link and not what it points to.
    if (path.empty() || !fs::exists(fs::symlink_status(pathOf(path), error)))
        return false;
    fs::remove_all(pathOf(path), error);
    return !error;
}

std::vector<std::string> listDeep(const std::string& folder)
{
    std::vector<std::string> result;
    std::error_code error;
    fs::path root(folder);
    // Stepping with increment(error) does not throw; an error ends the walk and the paths found so
    // far are returned. Paths are relative to the folder: "/b/img/a.png" listed from "/b" is
    // "img/a.png".
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        result.push_back(it->path().lexically_relative(root).string());
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::string> list(const std::string& folder)
{
    std::vector<std::string> result;
    std::error_code error;
    for (fs::directory_iterator it(pathOf(folder), error), end; !error && it != end; it.increment(error))
        result.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(result.begin(), result.end());
    return result;
}

std::optional<std::uint64_t> size(const std::string& path)
{
    std::error_code error;
    auto bytes = fs::file_size(pathOf(path), error);
    if (error)
        return std::nullopt;
    return bytes;
}

std::optional<double> modificationTime(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
}

bool setModificationTime(const std::string& path, double secondsSince1970)
{
    // Rounded down, not toward zero, because the nanoseconds must lie from 0 to 999,999,999. For
    // -1.25 this gives -2 seconds and 750,000,000 ns.
    double whole = std::floor(secondsSince1970);
    struct timespec times[2] {};
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(whole);
    times[1].tv_nsec = long((secondsSince1970 - whole) * 1e9);
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

namespace {

// A regular file opened for reading, with what the reads of it may take in.
class OpenedFile {
public:
    explicit OpenedFile(const std::string& path)
        : m_path(path)
    {
    }
    ~OpenedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // Opens the file when it is a regular file of at most `limit` bytes by the size it tells.
    Status open(std::uint64_t limit)
    {
        // Without O_NONBLOCK, opening a FIFO waits for a writer; opening a terminal would make it ours.
        m_fd = ::open(pathOf(m_path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        // A socket cannot be opened at all (ENXIO): it is no regular file either.
        if (m_fd < 0)
            return errno == ENXIO ? failed(ENODEV, "not a regular file") : systemError();
        // The opened file is what counts: a name checked before the open may name something else by then.
        struct stat info { };
        if (::fstat(m_fd, &info) != 0)
            return systemError();
        if (!S_ISREG(info.st_mode))
            return failed(ENODEV, "not a regular file");
        // Kept one below the largest size_t so that readInto() can ask for one byte more than the
        // limit without overflow.
        m_most = std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max() - 1);
        m_size = std::uint64_t(info.st_size);
        if (m_size > m_most)
            return tooLarge();
        return Done {};
    }

    std::uint64_t size() const { return m_size; }
    std::uint64_t most() const { return m_most; }

    // Reads into `into`, retrying an interrupted read; 0 at the end.
    Result<std::size_t> read(char* into, std::size_t count)
    {
        for (;;) {
            ssize_t got = ::read(m_fd, into, count);
            if (got >= 0)
                return std::size_t(got);
            if (errno != EINTR)
                return systemError().error();
        }
    }

    Status failed(int code, const std::string& why) const { return Error { m_path + ": " + why, code }; }
    Status systemError() const
    {
        // errno is saved before the message is built, as that work may change it. Call this
        // straight after the failed system call.
        int code = errno;
        return failed(code, std::strerror(code));
    }
    Status tooLarge() const { return failed(EFBIG, "larger than " + std::to_string(m_most) + " bytes"); }

private:
    // A reference, not a copy: the caller's string must outlive this object.
    const std::string& m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_most = 0;
};

// Reads into `bytes`, which is empty on failure.
Status readInto(const std::string& path, std::string& bytes, std::uint64_t limit)
{
    bytes.clear();
    OpenedFile file(path);
    auto status = file.open(limit);
    // Throws away what was read before the failure, so a caller never sees part of a file.
    auto failed = [&](Status why) {
        bytes.clear();
        return why;
    };
    if (!status)
        return status;
    const std::uint64_t most = file.most();
    // Read straight into a buffer of the file's size: a stream's copy grows its buffer step by
    // step, each step fresh memory to fault in, which made a server's 80 KB file cost milliseconds.
    // The size is only where to start: a file that grows meanwhile, or a kernel file that tells no
    // size, is read on to its end or the limit. The byte past the size finds the end in one read.
    std::uint64_t start = file.size() > 0 ? file.size() + 1 : 4096;
    // The buffer may reach one byte past the limit, which tells a file of exactly the limit from a
    // longer one. With a limit of 10, a 10-byte file leaves the eleventh byte unfilled and passes;
    // one that has grown to 11 fills it and is refused.
    bytes.resize(std::size_t(std::min(start, most + 1)));
    std::size_t filled = 0;
    for (;;) {
        // Growing before the read also keeps its count above zero; a read of zero bytes would
        // return 0 and look like the end of the file.
        if (filled == bytes.size()) {
            if (filled > most)
                return failed(file.tooLarge());
            bytes.resize(std::size_t(std::min<std::uint64_t>(std::uint64_t(bytes.size()) * 2, most + 1)));
        }
        auto count = file.read(bytes.data() + filled, bytes.size() - filled);
        if (!count)
            return failed(count.error());
        if (*count == 0)
            break;
        filled += *count;
    }
    bytes.resize(filled);
    return Done {};
}

} // namespace

Status readPieces(const std::string& path, std::uint64_t limit, const std::function<bool(std::string_view)>& piece)
{
    OpenedFile file(path);
    if (auto status = file.open(limit); !status)
        return status;
    constexpr std::size_t kPiece = 64 * 1024;
    // The one buffer is reused, so the view handed to `piece` is good only until that call
    // returns. Pieces end wherever a read happened to end, which may be in the middle of a line or
    // a character.
    std::unique_ptr<char[]> buffer(new char[kPiece]);
    std::uint64_t taken = 0;
    for (;;) {
        auto count = file.read(buffer.get(), kPiece);
        if (!count)
            return count.error();
        if (*count == 0)
            return Done {};
        // A file that grows while it is read is read up to the limit, never on for ever.
        taken += *count;
        // Checked before the piece is handed over, so bytes past the limit are never delivered.
        // Earlier pieces have been by then, so the caller must look at the final status before
        // relying on them.
        if (taken > file.most())
            return file.tooLarge();
        // A stop asked for by the callback is reported as a failure with ECANCELED, so it is not
        // mistaken for a complete read.
        if (!piece(std::string_view(buffer.get(), *count)))
            return file.failed(ECANCELED, "reading stopped");
    }
}

Result<std::string> readFile(const std::string& path, std::uint64_t limit)
{
    std::string bytes;
    if (auto status = readInto(path, bytes, limit); !status)
        return status.error();
    return bytes;
}

bool read(const std::string& path, std::string& bytes, std::uint64_t limit)
{
    return readInto(path, bytes, limit).ok();
}

std::optional<std::string> read(const std::string& path, std::uint64_t limit)
{
    std::string bytes;
    if (!read(path, bytes, limit))
        return std::nullopt;
    return bytes;
}

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write() may take fewer bytes than offered: if it takes 4 of 10, the next round offers
        // the remaining 6.
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

namespace {

// A write in progress is ".<name>.XXXXXX.writing" beside its file, so that one a killed process
// left behind is told apart from every other file.
constexpr std::string_view kUnfinishedSuffix = ".writing";

bool isUnfinishedWrite(const std::string& name)
{
    constexpr std::size_t kRandom = 6;
    // The shortest match is 17 characters: a dot, one character of name, a dot, six random ones
    // and the eight of the suffix, as in ".a.Ab12Cd.writing". Checking the length first keeps the
    // index and the iterators below in range.
    if (name.size() < 1 + 1 + 1 + kRandom + kUnfinishedSuffix.size() || name.front() != '.'
        || !name.ends_with(kUnfinishedSuffix))
        return false;
    std::string_view stem(name);
    stem.remove_suffix(kUnfinishedSuffix.size());
    if (stem[stem.size() - kRandom - 1] != '.')
        return false;
    // The cast is needed because isalnum() is undefined for negative char values.
    return std::all_of(
        stem.end() - kRandom, stem.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Syncs a folder's entries to the disk. A file system that cannot sync a folder (EINVAL) keeps its
// entries some other way.
bool syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // errno is judged before the descriptor is closed, since close() may overwrite it.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

bool writeAtomically(const std::string& path, std::string_view bytes, Keep keep)
{
    fs::path target(path);
    // A path ending in a slash names no file.
    if (target.filename().empty())
        return false;
    // The temporary sits in the target's own folder because rename() cannot cross file systems.
    // For "a/b.txt" the pattern is "a/.b.txt.XXXXXX.writing"; isUnfinishedWrite() depends on this
    // shape, so change both together.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string()
        + std::string(kUnfinishedSuffix);
    int fd = ::mkstemps(temporary.data(), static_cast<int>(kUnfinishedSuffix.size()));
    if (fd < 0)
        return false;
    // mkstemps() creates the file with mode 0600, hence the fchmod(). The data is synced before
    // the rename, or a power cut could leave the new name on a file whose contents never reached
    // the disk; Keep::AsCache gives up that guarantee and skips the wait.
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && (keep == Keep::AsCache || ::fsync(fd) == 0);
    // close() comes first so that it runs even after a failure; it can also report a write error
    // of its own.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable. If only this step fails the result is
    // false, yet the new contents are already in place.
    return keep == Keep::AsCache || syncFolder(target.parent_path().empty() ? "." : target.parent_path().string());
}

int removeUnfinishedWrites(const std::string& folder)
{
    int removed = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // Each entry has error codes of its own, so trouble with one file does not end the walk,
        // which stops on `error` alone.
        std::error_code typeError;
        // A write still in progress has the same kind of name as an abandoned one, so call this
        // when nothing is writing in the folder.
        if (!it->is_regular_file(typeError) || !isUnfinishedWrite(it->path().filename().string()))
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            ++removed;
            NSLog("Removed an unfinished write: " + it->path().string());
        }
    }
    return removed;
}

bool isPlainName(std::string_view name)
{
    // A slash would lead into another folder, and a NUL would cut the path short in the system
    // calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> inFolder(const std::string& folder, std::string_view name)
{
    if (!isPlainName(name))
        return std::nullopt;
    return join(folder, std::string(name));
}

std::optional<std::string> firstUnwritable(const std::vector<std::string>& paths)
{
    for (const auto& path : paths) {
        // Empty and missing paths are passed over, so nullopt means that no existing path was
        // found unwritable.
        if (!path.empty() && exists(path) && ::access(path.c_str(), W_OK) != 0)
            return path;
    }
    return std::nullopt;
}

bool write(const std::string& path, std::string_view bytes)
{
    // Writes in place: the old contents are gone as soon as the file opens, and a failed write
    // leaves it short. writeAtomically() is the one that keeps the old file until the new one is
    // complete.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    return ::close(fd) == 0 && ok;
}

std::optional<std::string> keepAside(const std::string& path)
{
    if (!exists(path))
        return std::nullopt;
    auto seconds = std::chrono::floor<std::chrono::seconds>(qk::now().time_since_epoch()).count();
    std::time_t stamp = static_cast<std::time_t>(seconds);
    std::tm utc {};
    gmtime_r(&stamp, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + "." + text;
    for (int n = 1; n < 1000; ++n) {
        // Files set aside within the same second get a number: "a.plist.STAMP.unreadable", then
        // "a.plist.STAMP-2.unreadable". Only a name already taken leads to the next number; a
        // failed move ends the attempts.
        std::string kept = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".unreadable";
        if (exists(kept))
            continue;
        if (!move(path, kept))
            break;
        logWarning(path + " is unreadable; kept as " + kept);
        return kept;
    }
    logError(path + " is unreadable and could not be kept aside");
    return std::nullopt;
}

bool dropCopy(const std::string& path)
{
    // A folder is moved aside instead, since remove() would delete everything inside it.
    if (isDirectory(path))
        return keepAside(path).has_value();
    if (!remove(path))
        return false;
    NSLog("Dropped the unreadable copy " + path);
    return true;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    // Puts a single slash at the seam: "a/" with "/b" and "a" with "b" both give "a/b". A name
    // starting with a slash stays below the folder, whereas the "/" operator of
    // std::filesystem::path would drop the folder. Both strings are known to be non-empty here,
    // which back() and front() require.
    if (folder.back() == '/')
        return name.front() == '/' ? folder + name.substr(1) : folder + name;
    return name.front() == '/' ? folder + name : folder + "/" + name;
}

} // namespace files

} // namespace qk
