#include "info/NewsText.h"

#include "platform/foundation/Strings.h"

#include <mutex>
#include <random>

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

std::string cardText(std::string_view html)
{
    std::string text = removeTags(html);
    return qk::utf8::length(text) < 2 ? std::string() : qk::utf8::substring(text, 2);
}

std::string listText(std::string_view html)
{
    return qk::replaceAll(qk::replaceAll(removeTags(html), "&#13;", ""), "\u3000", "");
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
