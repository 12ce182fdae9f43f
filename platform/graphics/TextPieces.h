#pragma once

#include <cstddef>
#include <string_view>

// What the layouts that lay a text out in pieces (ParagraphsLayout, LineLayout) share.
namespace qk::textpieces {

// The bytes of the first `count` characters of `text`, or all of it.
std::size_t bytesOf(std::string_view text, std::size_t count);

// Where `now` differs from `before`: as many bytes at its start (`prefix`) and at its end
// (`suffix`) as the two have in common, each ending on a character's boundary.
struct Change {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};
Change changeBetween(std::string_view before, std::string_view now);

} // namespace qk::textpieces
