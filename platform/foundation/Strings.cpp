#include "platform/foundation/Strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace qk::utf8 {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

struct Sequence {
    char32_t codePoint;
    std::size_t length; // bytes; 1 for a byte that starts no valid sequence
};

// Decodes the sequence at `pos`. A malformed byte counts as one character of its own so that
// counting, cutting and joining never lose or reorder bytes of an odd text.
Sequence sequenceAt(std::string_view text, std::size_t pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return { replacementCharacter, 1 };
    }
    if (pos + length > text.size())
        return { replacementCharacter, 1 };
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return { replacementCharacter, 1 };
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return { replacementCharacter, 1 };
    return { value, length };
}

// Byte offset of code point `index`, or text.size() when the text is shorter.
std::size_t offsetOf(std::string_view text, std::size_t index)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < text.size(); ++n)
        pos += sequenceAt(text, pos).length;
    return pos;
}

void append(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = replacementCharacter;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += sequenceAt(text, pos).length)
        ++count;
    return count;
}

std::string substring(std::string_view text, std::size_t start, std::size_t count)
{
    std::size_t begin = offsetOf(text, start);
    std::string_view rest = text.substr(begin);
    return std::string(rest.substr(0, offsetOf(rest, count)));
}

std::string characterAt(std::string_view text, std::size_t index)
{
    std::size_t pos = offsetOf(text, index);
    if (pos >= text.size())
        return {};
    return std::string(text.substr(pos, sequenceAt(text, pos).length));
}

std::vector<std::string> characters(std::string_view text)
{
    std::vector<std::string> result;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = sequenceAt(text, pos).length;
        result.emplace_back(text.substr(pos, n));
        pos += n;
    }
    return result;
}

std::u32string decode(std::string_view text)
{
    std::u32string result;
    for (std::size_t pos = 0; pos < text.size();) {
        Sequence s = sequenceAt(text, pos);
        result += s.codePoint;
        pos += s.length;
    }
    return result;
}

std::string encode(std::u32string_view text)
{
    std::string result;
    for (char32_t c : text)
        append(result, c);
    return result;
}

bool isValid(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        Sequence s = sequenceAt(text, pos);
        if (s.codePoint == replacementCharacter && s.length == 1)
            return false;
        pos += s.length;
    }
    return true;
}

std::string asText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        Sequence s = sequenceAt(bytes, pos);
        if (s.codePoint == replacementCharacter && s.length == 1)
            text += "\uFFFD";
        else if (s.codePoint != 0)
            text.append(bytes.substr(pos, s.length));
        pos += s.length;
    }
    return text;
}

} // namespace qk::utf8

namespace qk {

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    if (separator.empty())
        return { std::string(text) };
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;) {
        parts.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            result += separator;
        result += parts[i];
    }
    return result;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return text;
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    return text.starts_with(prefix);
}

bool hasSuffix(std::string_view text, std::string_view suffix)
{
    return text.ends_with(suffix);
}

namespace {

// White space and line breaks of any script: the ideographic space U+3000 is common in Chinese text.
bool isBlank(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view skipAsciiBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    return text.substr(i);
}

} // namespace

std::string trim(std::string_view text)
{
    std::u32string decoded = utf8::decode(text);
    std::size_t begin = 0;
    std::size_t end = decoded.size();
    while (begin < end && isBlank(decoded[begin]))
        ++begin;
    while (end > begin && isBlank(decoded[end - 1]))
        --end;
    // Cut the original bytes rather than re-encoding, so malformed bytes inside survive.
    std::size_t byteBegin = utf8::substring(text, 0, begin).size();
    std::size_t byteEnd = utf8::substring(text, 0, end).size();
    return std::string(text.substr(byteBegin, byteEnd - byteBegin));
}

bool isBlankText(std::string_view text)
{
    for (char32_t c : utf8::decode(text)) {
        bool invisible
            = c == 0xAD || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
        if (!isBlank(c) && !invisible)
            return false;
    }
    return true;
}

std::optional<long> boundedInteger(double value, long lowest, long highest)
{
    if (!std::isfinite(value) || value < double(lowest) || value > double(highest))
        return std::nullopt;
    return static_cast<long>(value);
}

long long intValue(std::string_view text)
{
    text = skipAsciiBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        int digit = c - '0';
        // Saturate like the platform's scanner instead of overflowing.
        if (value > (LLONG_MAX - digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double doubleValue(std::string_view text)
{
    text = skipAsciiBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return 0;
    if (error != std::errc())
        return 0;
    return negative ? -value : value;
}

std::string escapeForURL(std::string_view text)
{
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || kKept.find(char(c)) != kKept.npos) {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    auto fold = [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); };
    std::string left = a, right = b;
    std::transform(left.begin(), left.end(), left.begin(), fold);
    std::transform(right.begin(), right.end(), right.begin(), fold);
    if (left != right)
        return left < right;
    return a < b;
}

} // namespace qk
