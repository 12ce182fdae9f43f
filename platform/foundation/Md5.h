#pragma once

#include <string>
#include <string_view>

namespace qk {

// Lower-case hexadecimal MD5 digest of the bytes.
std::string md5Hex(std::string_view bytes);

} // namespace qk
