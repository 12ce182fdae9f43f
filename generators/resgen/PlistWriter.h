#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

// A text as written into the list; none fails the list, which is then not written.
using TextMap = std::function<std::optional<std::string>(const std::string&)>;

enum class Keys { Mapped, AsWritten };

// Writes a JSON value as an XML property list, passing every text through `map`, dictionary keys
// too unless `keys` is Keys::AsWritten (lists looked up by their simplified keys in both
// scripts). Null and negative numbers have no place in the shipped lists and fail.
bool writeJsonAsPlist(
    const nlohmann::ordered_json& value, const std::string& path, const TextMap& map, Keys keys = Keys::Mapped);

// Writes a dictionary of texts, keys in the given order.
bool writeStringDictionary(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& path);

} // namespace resgen
