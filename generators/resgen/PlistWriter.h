#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

using TextMap = std::function<std::string(const std::string&)>;

// Writes a JSON value as an XML property list, passing every text (dictionary keys included)
// through `map`. Null and negative numbers have no place in the shipped lists and fail.
bool writeJsonAsPlist(const nlohmann::ordered_json& value, const std::string& path, const TextMap& map);

// Writes a dictionary of texts, keys in the given order.
bool writeStringDictionary(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& path);

} // namespace resgen
