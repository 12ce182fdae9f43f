#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qk {

// Lower-case hexadecimal MD5 digest of the bytes.
std::string md5Hex(std::string_view bytes);

// Lower-case hexadecimal of a digest's bytes.
std::string hexDigits(const unsigned char* bytes, std::size_t count);

} // namespace qk
