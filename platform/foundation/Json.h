#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qk {

using Json = nlohmann::ordered_json;

// Parses a JSON text; a malformed text gives nullopt and one log line naming `what`.
std::optional<Json> parseJson(std::string_view text, std::string_view what = "JSON");
std::optional<Json> readJsonFile(const std::string& path);

} // namespace qk
