#include "generators/resgen/Commands.h"
#include "generators/resgen/PlistWriter.h"
#include "generators/resgen/Tsv.h"
#include "generators/resgen/Twin.h"
#include "platform/foundation/ScriptConverter.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace resgen {

namespace {

struct Caption {
    std::string text;
    std::string origin; // file and line, for messages
};

bool readCaptionFile(const std::string& path, std::vector<std::pair<std::string, Caption>>& into,
    std::map<std::string, std::string>& originByKey)
{
    auto lines = readTsv(path, Comments::Allowed);
    if (!lines)
        return false;
    bool ok = true;
    for (const auto& line : *lines) {
        std::string origin = path + ":" + std::to_string(line.number);
        if (line.cells.size() != 2 || line.cells[0].empty()) {
            std::fprintf(stderr, "%s: expected a key, a tab and a text\n", origin.c_str());
            ok = false;
            continue;
        }
        const std::string& key = line.cells[0];
        // Several people add caption files; a key defined twice would silently depend on the
        // order in which the files happen to be read.
        if (auto [it, inserted] = originByKey.emplace(key, origin); !inserted) {
            std::fprintf(stderr, "%s: key %s already defined at %s\n", origin.c_str(), key.c_str(), it->second.c_str());
            ok = false;
            continue;
        }
        into.push_back({ key, { line.cells[1], origin } });
    }
    return ok;
}

} // namespace

int buildCaptions(const std::string& simplifiedOut, const std::string& traditionalOut, const std::string& overrides,
    const std::vector<std::string>& sources)
{
    std::vector<std::pair<std::string, Caption>> captions;
    std::map<std::string, std::string> originByKey;
    bool ok = true;
    for (const auto& source : sources)
        ok = readCaptionFile(source, captions, originByKey) && ok;

    std::vector<std::pair<std::string, Caption>> overrideLines;
    std::map<std::string, std::string> overrideOrigins;
    ok = readCaptionFile(overrides, overrideLines, overrideOrigins) && ok;
    std::map<std::string, std::string> traditionalOverride;
    for (const auto& [key, caption] : overrideLines) {
        if (!originByKey.contains(key)) {
            std::fprintf(stderr, "%s: override for unknown key %s\n", caption.origin.c_str(), key.c_str());
            ok = false;
        }
        traditionalOverride[key] = caption.text;
    }
    if (!ok || !converterReady())
        return 1;

    std::vector<std::pair<std::string, std::string>> simplified;
    std::vector<std::pair<std::string, std::string>> traditional;
    for (const auto& [key, caption] : captions) {
        simplified.emplace_back(key, caption.text);
        auto found = traditionalOverride.find(key);
        auto text = found != traditionalOverride.end() ? found->second : traditionalTwin(caption.text);
        if (!text)
            return 1;
        traditional.emplace_back(key, std::move(*text));
    }
    if (!writeStringDictionary(simplified, simplifiedOut) || !writeStringDictionary(traditional, traditionalOut))
        return 1;
    return 0;
}

namespace {

// The reviewed overrides of one list: simplified text → traditional text, for texts (keys or
// values) that OpenCC's conversion gets wrong. An override that no text of the list uses stops
// the build, so a stale line cannot linger unnoticed.
//
// A line marked "word" names a word instead of a whole text: wherever it stands in a text of the
// list, it takes the given traditional form in place of OpenCC's (see qk::ReviewedWords). The
// program converts what the content server sends for such a list with the same words.
struct TwinOverrides {
    std::map<std::string, std::string> traditionalBySimplified;
    std::map<std::string, std::string> originBySimplified;
    qk::ReviewedWords words;
};

std::optional<TwinOverrides> readTwinOverrides(const std::string& path, const std::string& listName)
{
    TwinOverrides overrides;
    if (path.empty())
        return overrides;
    std::vector<qk::ReviewedWords::Word> words;
    auto lines = readTsv(path, Comments::Allowed);
    if (!lines)
        return std::nullopt;
    bool ok = true;
    for (const auto& line : *lines) {
        std::string origin = path + ":" + std::to_string(line.number);
        bool word = line.cells.size() == 4 && line.cells[3] == "word";
        if ((line.cells.size() != 3 && !word) || line.cells[0].empty() || line.cells[1].empty()) {
            std::fprintf(stderr, "%s: expected a list name, a simplified text and a traditional text (and \"word\")\n",
                origin.c_str());
            ok = false;
            continue;
        }
        if (line.cells[0] != listName)
            continue;
        if (word) {
            if (overrides.originBySimplified.contains(line.cells[1])) {
                std::fprintf(stderr, "%s: a second line for the word %s\n", origin.c_str(), line.cells[1].c_str());
                ok = false;
            }
            words.push_back({ qk::utf8::decode(line.cells[1]), qk::utf8::decode(line.cells[2]) });
            overrides.originBySimplified[line.cells[1]] = origin;
            continue;
        }
        if (!overrides.traditionalBySimplified.emplace(line.cells[1], line.cells[2]).second) {
            std::fprintf(stderr, "%s: a second override for %s\n", origin.c_str(), line.cells[1].c_str());
            ok = false;
        }
        overrides.originBySimplified[line.cells[1]] = origin;
    }
    auto reviewed = qk::ReviewedWords::from(std::move(words));
    if (ok && !reviewed) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), reviewed.error().message.c_str());
        return std::nullopt;
    }
    if (!ok || !reviewed)
        return std::nullopt;
    overrides.words = std::move(*reviewed);
    return overrides;
}

std::string listNameOf(const std::string& source)
{
    auto slash = source.find_last_of('/');
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

int buildPlist(const std::string& source, const std::string& simplifiedOut, const std::string& traditionalOut,
    const std::string& overridesPath, bool simplifiedKeys)
{
    auto text = readWholeFile(source);
    if (!text)
        return 1;
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        std::fprintf(stderr, "resgen: %s is not valid JSON\n", source.c_str());
        return 1;
    }
    auto same = [](const std::string& caption) { return std::optional<std::string>(caption); };
    if (!writeJsonAsPlist(json, simplifiedOut, same))
        return 1;
    if (traditionalOut.empty())
        return 0;
    auto overrides = readTwinOverrides(overridesPath, listNameOf(source));
    if (!overrides || !converterReady())
        return 1;
    std::set<std::string> used;
    std::set<std::u32string> usedWords;
    bool aligned = true;
    auto toTraditional = [&](const std::string& caption) -> std::optional<std::string> {
        if (auto found = overrides->traditionalBySimplified.find(caption);
            found != overrides->traditionalBySimplified.end()) {
            used.insert(caption);
            return found->second;
        }
        auto converted = traditionalTwin(caption);
        if (!converted || overrides->words.empty() || qk::ScriptConverter::looksLikeFileName(caption))
            return converted;
        auto kept = qk::ScriptConverter::shared().toTraditional(caption, overrides->words, &usedWords);
        if (!kept)
            std::fprintf(stderr, "resgen: %s\n", kept.error().message.c_str());
        aligned = aligned && kept.ok();
        return kept.valueOr(*converted);
    };
    if (!writeJsonAsPlist(json, traditionalOut, toTraditional, simplifiedKeys ? Keys::AsWritten : Keys::Mapped)
        || !aligned)
        return 1;
    for (const auto& word : overrides->words.words()) {
        if (usedWords.contains(word.simplified))
            used.insert(qk::utf8::encode(word.simplified));
    }
    bool ok = true;
    for (const auto& [simplified, origin] : overrides->originBySimplified) {
        if (!used.contains(simplified)) {
            std::fprintf(stderr, "%s: no text of the list is %s\n", origin.c_str(), simplified.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

int writeReviewedWords(const std::string& overridesPath, const std::string& listName, const std::string& out)
{
    auto overrides = readTwinOverrides(overridesPath, listName);
    if (!overrides)
        return 1;
    std::string lines = "# The reviewed words of " + listName + ", from "
        + overridesPath.substr(overridesPath.rfind('/') + 1)
        + ": the program converts the list's texts from the content server with them.\n";
    for (const auto& word : overrides->words.words())
        lines += listName + "\t" + qk::utf8::encode(word.simplified) + "\t" + qk::utf8::encode(word.traditional)
            + "\tword\n";
    if (!writeWholeFile(out, lines))
        return 1;
    return 0;
}

} // namespace resgen
