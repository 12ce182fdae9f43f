#include "platform/foundation/Json.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

namespace qk {

std::optional<Json> parseJson(std::string_view text, std::string_view what)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        logWarning(std::string(what) + ": " + error.what());
        return std::nullopt;
    }
}

std::optional<Json> readJsonFile(const std::string& path)
{
    std::optional<std::string> text = files::read(path);
    if (!text) {
        logWarning(path + ": cannot read JSON file");
        return std::nullopt;
    }
    return parseJson(*text, path);
}

} // namespace qk
