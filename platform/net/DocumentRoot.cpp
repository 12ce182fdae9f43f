/*
 * Turns a URL path into a file system path under a served folder, then opens the file for sending.
 * The path is checked twice: as text first, then, with links resolved, against the resolved root.
 * Opening is a separate step that takes the mapped path as given and checks just the file's type.
 */
#include "platform/net/DocumentRoot.h"

#include "platform/foundation/Strings.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qk::DocumentRoot {

namespace {

bool leavesRoot(const std::string& path)
{
    for (auto& segment : split(path, "/")) {
        // Whole segments are compared, so "a..b" passes while "a/../b" does not.
        if (segment == ".." || segment.find('\\') != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> mapFolder(const std::string& root, const std::string& urlPath)
{
    if (leavesRoot(urlPath) || urlPath.find('\0') != std::string::npos)
        return std::nullopt;
    std::string relative = urlPath;
    // Joining an absolute path to the base would replace the base, so "//etc" has to become "etc".
    while (!relative.empty() && relative.front() == '/')
        relative.erase(relative.begin());
    namespace fs = std::filesystem;
    std::error_code error;
    auto base = fs::weakly_canonical(root, error);
    if (error)
        return std::nullopt;
    auto target = fs::weakly_canonical(base / relative, error);
    if (error)
        return std::nullopt;
    // A link inside the root must not lead out of it either.
    auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    // Compared by component: "/srv/www-old" is not inside "/srv/www". A root ending in "/" has an
    // empty last component, which may differ.
    if (baseEnd != base.end() && !(std::next(baseEnd) == base.end() && baseEnd->empty()))
        return std::nullopt;
    return target.string();
}

std::optional<std::string> map(const std::string& root, const std::string& urlPath)
{
    std::string path = urlPath;
    if (path.empty() || path.back() == '/')
        path += "index.html";
    return mapFolder(root, path);
}

std::optional<OpenFile> openRegularFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info { };
    // Asked of the open descriptor, so type and size belong to the file that gets sent.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    return OpenFile { fd, std::uint64_t(info.st_size) };
}

} // namespace qk::DocumentRoot
