#pragma once

#include <cstddef>
#include <string_view>

namespace qk {

// The characters a reader sees in a UTF-8 text, where the caret may stand between them: Pango's
// cursor positions, the ones it draws and hits the caret at. A flag, an emoji with its skin tone
// or a family joined by zero-width joiners, a letter with a combining accent are each one
// character of several code points. Indices are in code points; an index inside such a character
// finds that character's edges.

// The caret place before `index` (0 at the start) and after it (the text's length at the end).
std::size_t characterStart(std::string_view text, std::size_t index);
std::size_t characterEnd(std::string_view text, std::size_t index);
// Where Backspace at `index` removes from: the start of the character before it, or, where Pango
// says the script takes back one code point at a time (a Devanagari vowel sign, a Thai tone mark),
// that character's last code point.
std::size_t backspaceStart(std::string_view text, std::size_t index);

} // namespace qk
