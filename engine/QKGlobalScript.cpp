#include "engine/QKGlobalScript.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/ScriptConverter.h"
#include "platform/graphics/ShownText.h"

#include <mutex>
#include <unordered_map>

namespace QKGlobal {

namespace {

// Texts are drawn again and again; OpenCC converts each once.
std::mutex cacheLock;
std::unordered_map<std::string, std::string>& converted()
{
    static std::unordered_map<std::string, std::string> cache;
    return cache;
}
constexpr std::size_t kCachedTexts = 20000;

std::string convertPiece(std::string_view piece)
{
    if (piece.empty())
        return {};
    auto answer = qk::ScriptConverter::shared().tryToTraditional(piece);
    return answer ? *answer : std::string(piece);
}

} // namespace

std::string ToTraditionalScript(std::string_view text)
{
    for (std::string_view whole : kKeptWholeInTraditional)
        if (text == whole)
            return std::string(text);
    // Cut the text at the kept words, convert what lies between, and put the kept words back.
    std::string out;
    std::size_t start = 0, at = 0;
    while (at < text.size()) {
        std::string_view kept;
        for (std::string_view word : kKeptInTraditional)
            if (text.substr(at).starts_with(word) && word.size() > kept.size())
                kept = word;
        if (kept.empty()) {
            ++at;
            continue;
        }
        out += convertPiece(text.substr(start, at - start));
        out += kept;
        at += kept.size();
        start = at;
    }
    out += convertPiece(text.substr(start));
    return out;
}

std::string TextInScript(std::string_view text)
{
    if (GetJTType() != 1 || text.empty())
        return std::string(text);
    std::lock_guard guard(cacheLock);
    auto& cache = converted();
    if (auto found = cache.find(std::string(text)); found != cache.end())
        return found->second;
    if (cache.size() >= kCachedTexts)
        cache.clear();
    return cache.emplace(std::string(text), ToTraditionalScript(text)).first->second;
}

void ShowTextsInScript()
{
    qk::setShownTextFilter([](std::string_view text) { return TextInScript(text); });
    qk::setShownPictureSuffix([] { return GetJTType() == 1 ? std::string("_ft") : std::string(); });
}

} // namespace QKGlobal
