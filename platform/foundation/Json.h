#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qk {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a text may hold. Texts from servers and files are refused
// past it: the values are copied, compared and written by recursion, so depth must stay small.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses a JSON text; a malformed text, or one nested deeper than kMaxJsonDepth, gives nullopt
// and one log line naming `what`.
std::optional<Json> parseJson(std::string_view text, std::string_view what = "JSON");
std::optional<Json> readJsonFile(const std::string& path);

// A whole number from a server's field, which may come as a number or as numeric text; a fraction
// is cut, anything else (and a number past the 64-bit range) gives 0.
std::int64_t jsonInteger(const Json& value);

} // namespace qk
