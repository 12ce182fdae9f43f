#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qk {

// What the embedded servers share: how a request path maps into the folder they serve, and the
// limits that keep a slow or hostile client from taking them down.
namespace DocumentRoot {

// The file or folder under `root` that the URL path names: leading "/" dropped, a path ending in
// "/" given "index.html". None for a path that leaves the root ("..", a backslash, or a link that
// leads out); the target need not exist.
std::optional<std::string> map(const std::string& root, const std::string& urlPath);
// The same without the index name, for a folder path.
std::optional<std::string> mapFolder(const std::string& root, const std::string& urlPath);

// A regular file opened for sending: its descriptor, which the caller closes or hands to the
// response, and its size. None for a missing file, a folder or anything else.
struct OpenFile {
    int fd = -1;
    std::uint64_t size = 0;
};
std::optional<OpenFile> openRegularFile(const std::string& path);

} // namespace DocumentRoot

struct ServerLimits {
    std::size_t maxBody { 1 << 20 };
    unsigned maxConnections { 4096 };
    unsigned idleTimeoutSeconds { 30 };
};

} // namespace qk
