#include "generators/resgen/Commands.h"
#include "generators/resgen/PlistWriter.h"
#include "generators/resgen/Script.h"
#include "generators/resgen/Tsv.h"

#include <cstdio>
#include <map>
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
    if (!ok || !ScriptConverter::shared().isOpen())
        return 1;

    std::vector<std::pair<std::string, std::string>> simplified;
    std::vector<std::pair<std::string, std::string>> traditional;
    for (const auto& [key, caption] : captions) {
        simplified.emplace_back(key, caption.text);
        auto found = traditionalOverride.find(key);
        std::string text = found != traditionalOverride.end() ? found->second
            : looksLikeFileName(caption.text)                 ? caption.text
                                                              : ScriptConverter::shared().toTraditional(caption.text);
        traditional.emplace_back(key, std::move(text));
    }
    if (!writeStringDictionary(simplified, simplifiedOut) || !writeStringDictionary(traditional, traditionalOut))
        return 1;
    return 0;
}

int buildPlist(const std::string& source, const std::string& simplifiedOut, const std::string& traditionalOut)
{
    auto text = readWholeFile(source);
    if (!text)
        return 1;
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        std::fprintf(stderr, "resgen: %s is not valid JSON\n", source.c_str());
        return 1;
    }
    auto same = [](const std::string& text) { return text; };
    if (!writeJsonAsPlist(json, simplifiedOut, same))
        return 1;
    if (traditionalOut.empty())
        return 0;
    if (!ScriptConverter::shared().isOpen())
        return 1;
    auto toTraditional = [](const std::string& text) {
        return looksLikeFileName(text) ? text : ScriptConverter::shared().toTraditional(text);
    };
    return writeJsonAsPlist(json, traditionalOut, toTraditional) ? 0 : 1;
}

} // namespace resgen
