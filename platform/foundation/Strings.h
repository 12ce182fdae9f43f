#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 texts counted in Unicode code points: wherever the application counts "characters".
namespace qk::utf8 {

std::size_t length(std::string_view text);
// Code points [start, start + count); clamped to the text.
std::string substring(std::string_view text, std::size_t start, std::size_t count = std::string_view::npos);
// The code point at index as a UTF-8 text; empty when out of range.
std::string characterAt(std::string_view text, std::size_t index);
std::vector<std::string> characters(std::string_view text);
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
bool isValid(std::string_view text);
// Bytes from outside (a paste) taken as text: each byte that starts no valid sequence becomes
// U+FFFD, and NULs are left out.
std::string asText(std::string_view bytes);

} // namespace qk::utf8

namespace qk {

std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replaceAll(std::string text, std::string_view from, std::string_view to);
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
std::string trim(std::string_view text);
// Nothing a reader can see: only white space and invisible format characters (zero-width space
// and joiners, word joiner, byte order mark, soft hyphen), or nothing at all.
bool isBlankText(std::string_view text);
// intValue of a text: leading blanks, optional sign, digits; anything else stops; no digits gives 0.
long long intValue(std::string_view text);
// A figure from outside (a file, the network) kept only when it lies within [lowest, highest]:
// values out of that range, and values that are no finite number, read as missing, so that no
// later sum or division can overflow.
std::optional<long> boundedInteger(double value, long lowest, long highest);
double doubleValue(std::string_view text);
// The text with every byte that may not stand in a URL percent-escaped (UTF-8, upper-case hex):
// letters, digits, "-._~" and the delimiters ":/?#[]@!$&'()*+,;=" stay as they are.
std::string escapeForURL(std::string_view text);
// Text order that ignores the case of ASCII letters and compares digits as text ("H10" before
// "H2"), as lists of keys are sorted; equal texts keep a plain order so that "A" stands before "a".
bool lessIgnoringCase(const std::string& a, const std::string& b);

} // namespace qk
