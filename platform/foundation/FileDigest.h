#pragma once

#include <optional>
#include <string>

namespace qk {

// Lower-case hexadecimal SHA-256 digest of a file's bytes, read in pieces; none when the file
// cannot be read to its end.
std::optional<std::string> sha256HexOfFile(const std::string& path);

} // namespace qk
