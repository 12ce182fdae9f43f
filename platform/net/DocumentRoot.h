#pragma once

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

} // namespace DocumentRoot

struct ServerLimits {
    std::size_t maxBody { 1 << 20 };
    unsigned maxConnections { 4096 };
    unsigned idleTimeoutSeconds { 30 };
};

} // namespace qk
