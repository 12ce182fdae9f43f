#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace qk {

// The word that holds the character at `index` of a UTF-8 text, as [start, end) in code points:
// ICU's word breaks, which find the words of a Chinese text by its dictionary instead of taking
// each character alone. A run of spaces or punctuation is a piece of its own. An index at or past
// the end finds the last piece; an empty text gives {0, 0}. Without ICU, the character alone.
std::pair<std::size_t, std::size_t> wordAround(std::string_view text, std::size_t index);

} // namespace qk
