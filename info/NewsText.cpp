#include "info/NewsText.h"

#include "platform/foundation/Strings.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

namespace NewsText {

std::string removeTags(std::string_view html)
{
    std::string text(html);
    std::size_t scan = 0;
    while (true) {
        std::size_t open = text.find('<', scan);
        if (open == std::string::npos)
            break;
        std::size_t close = text.find('>', open);
        if (close == std::string::npos)
            break; // an unfinished tag stays
        std::string tag = text.substr(open, close - open + 1);
        text = qk::replaceAll(std::move(text), tag, "");
        // Everything before `open` was tag-free, and removing the tag left the text there alone.
        scan = open;
    }
    return text;
}

std::string decodeEntities(std::string_view text)
{
    static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
        { "amp", U'&' },
        { "lt", U'<' },
        { "gt", U'>' },
        { "quot", U'"' },
        { "apos", U'\'' },
        { "nbsp", U' ' },
    };
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t amp = text.find('&', at);
        if (amp == std::string_view::npos)
            break;
        out.append(text, at, amp - at);
        // Entities are short; an "&" with no ";" close after it is plain text.
        std::size_t semi = text.find(';', amp + 1);
        if (semi == std::string_view::npos || semi - amp > 10) {
            out += '&';
            at = amp + 1;
            continue;
        }
        std::string_view name = text.substr(amp + 1, semi - amp - 1);
        std::optional<char32_t> decoded;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits(name.substr(hex ? 2 : 1));
            char* end = nullptr;
            unsigned long value = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (!digits.empty() && end && *end == '\0' && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
                decoded = char32_t(value);
        } else {
            for (const auto& [entity, character] : kNamed) {
                if (name == entity)
                    decoded = character;
            }
        }
        if (!decoded) {
            out += '&';
            at = amp + 1;
            continue;
        }
        // The feeds' line ends ("&#13;") and other control characters are no text to show.
        if (*decoded >= 0x20)
            out += qk::utf8::encode(std::u32string(1, *decoded));
        at = semi + 1;
    }
    if (at < text.size())
        out.append(text, at, std::string_view::npos);
    return out;
}

std::string cardText(std::string_view html)
{
    std::string text = decodeEntities(removeTags(html));
    return qk::utf8::length(text) < 2 ? std::string() : qk::utf8::substring(text, 2);
}

std::string listText(std::string_view html)
{
    return qk::replaceAll(decodeEntities(removeTags(html)), "\u3000", "");
}

std::string rowText(std::string_view html)
{
    constexpr std::size_t kCut = 150;
    return listText(qk::utf8::length(html) > kCut ? qk::utf8::substring(html, 0, kCut) : std::string(html));
}

std::string packedPage(std::string_view url, std::string_view title)
{
    return std::string(url) + "&|&" + std::string(title);
}

std::uint32_t arc4random()
{
    static std::mutex lock;
    static std::mt19937 generator { std::random_device {}() };
    std::lock_guard guard(lock);
    return std::uint32_t(generator());
}

} // namespace NewsText
