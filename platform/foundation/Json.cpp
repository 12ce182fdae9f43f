#include "platform/foundation/Json.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <cmath>

namespace qk {

namespace {

// Counted before parsing, in one pass over the bytes, so a deep text never builds a deep value.
bool nestedDeeperThan(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

std::optional<Json> parseJson(std::string_view text, std::string_view what)
{
    if (nestedDeeperThan(text, kMaxJsonDepth)) {
        NSLog(std::string(what) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; ignored");
        return std::nullopt;
    }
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

std::int64_t jsonInteger(const Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number()) {
        double number = std::trunc(value.get<double>());
        // 2^63 is the first double past the range; NaN fails both comparisons.
        return number >= -9223372036854775808.0 && number < 9223372036854775808.0 ? std::int64_t(number) : 0;
    }
    if (value.is_string())
        return qk::intValue(value.get<std::string>());
    return 0;
}

} // namespace qk
