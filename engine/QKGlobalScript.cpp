#include "engine/QKGlobalScript.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ScriptConverter.h"
#include "platform/graphics/ShownText.h"

#include <map>
#include <mutex>
#include <optional>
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

// The reviewed words of a list, read from the bundle's <list>WordsFT.tsv once: a page of jokes
// converts many texts with them.
const qk::ReviewedWords& reviewedWords(std::string_view list)
{
    static std::mutex lock;
    static std::map<std::string, qk::ReviewedWords, std::less<>> read;
    std::lock_guard guard(lock);
    if (auto found = read.find(list); found != read.end())
        return found->second;
    std::string name(list);
    std::string path = qk::Sandbox::pathForResource(name + "WordsFT", "tsv");
    auto lines = path.empty() ? std::nullopt : qk::files::read(path);
    static const qk::ReviewedWords none;
    if (!lines) {
        // Asked again next time: a program whose bundle is not set yet finds it later.
        qk::NSLog("no reviewed words of " + name + " in the bundle");
        return none;
    }
    auto words = qk::ReviewedWords::fromLines(*lines, list);
    if (!words)
        qk::NSLog("the reviewed words of " + name + ": " + words.error().message);
    return read.emplace(name, words.valueOr(qk::ReviewedWords())).first->second;
}

} // namespace

std::string ToTraditionalScript(std::string_view text, std::string_view words)
{
    const auto& reviewed = reviewedWords(words);
    if (reviewed.empty() || text.empty())
        return ToTraditionalScript(text);
    auto converted = qk::ScriptConverter::shared().toTraditional(text, reviewed);
    return converted ? *converted : ToTraditionalScript(text);
}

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

namespace {

// The traditional twin of a text, converted once for every time it is drawn.
std::string CachedTraditional(std::string_view text, std::string_view words)
{
    if (text.empty())
        return {};
    // A text converted with a list's words is kept apart from the same text converted alone.
    std::string key = words.empty() ? std::string(text) : std::string(words) + '\t' + std::string(text);
    std::lock_guard guard(cacheLock);
    auto& cache = converted();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() >= kCachedTexts)
        cache.clear();
    return cache.emplace(std::move(key), words.empty() ? ToTraditionalScript(text) : ToTraditionalScript(text, words))
        .first->second;
}

} // namespace

std::string TextInScript(std::string_view text, std::string_view words)
{
    if (GetJTType() != 1)
        return std::string(text);
    return CachedTraditional(text, words);
}

std::string TextInScript(std::string_view text)
{
    return TextInScript(text, {});
}

void ShowTextsInScript()
{
    qk::setShownTextFilter([](std::string_view text) { return TextInScript(text); },
        [](std::string_view text, std::string_view words) { return TextInScript(text, words); });
    qk::setShownPictureSuffix([] { return GetJTType() == 1 ? std::string("_ft") : std::string(); });
}

void ShowTextsInScript(bool traditional)
{
    if (!traditional) {
        qk::setShownTextFilter({});
        return;
    }
    qk::setShownTextFilter([](std::string_view text) { return CachedTraditional(text, {}); },
        [](std::string_view text, std::string_view words) { return CachedTraditional(text, words); });
}

} // namespace QKGlobal
