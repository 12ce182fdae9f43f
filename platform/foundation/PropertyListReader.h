#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace qk {

// Reads property-list bytes that come from outside (files a user, a crash or another program
// may have left in any shape). Nesting is limited so a file cannot drive the reader's stack,
// shared objects of a binary file cannot multiply into more values than the file could spell
// out, and a key or text holding a NUL is refused: it cannot be written back as it was read.
// XML text holding a NUL is damaged, and refused whole.
class PropertyListReader {
public:
    static constexpr std::size_t kMaxDepth = 256;

    struct Error {
        std::string reason;
    };
    using Result = std::variant<Plist, Error>;

    static Result read(std::string_view bytes);

    // The deepest nesting of dictionaries and arrays in an XML text, counted without building
    // anything; it errs on the deep side (a tag in an unusual place still counts).
    static std::size_t xmlNestingDepth(std::string_view text, std::size_t stopAbove);

private:
    static Result readBinary(std::string_view bytes);
    static Result readXml(std::string_view bytes);
};

} // namespace qk
