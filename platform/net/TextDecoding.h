#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qk {

// Turns the bytes of a text file from the network into UTF-8. Valid UTF-8 (a byte-order mark
// dropped) is taken as it is; anything else is read as `charset` when one was declared, else as
// GB18030, which covers the GBK and GB2312 files Chinese servers still send. Nothing when no
// reading fits.
std::optional<std::string> decodeText(std::string_view bytes, std::string_view charset = {});

// The charset parameter of a Content-Type value, lower-cased; empty when absent.
std::string charsetOfContentType(std::string_view contentType);

} // namespace qk
