#include "generators/resgen/PlistWriter.h"

#include "generators/resgen/Tsv.h"

#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace resgen {

namespace {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

std::string mapped(const TextMap& map, const std::string& text, bool& ok)
{
    auto out = map(text);
    ok = ok && out.has_value();
    return out ? std::move(*out) : text;
}

plist_t convert(const nlohmann::ordered_json& value, const TextMap& map, Keys keys, bool& ok)
{
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : value.items())
            plist_dict_set_item(
                dict, (keys == Keys::Mapped ? mapped(map, key, ok) : key).c_str(), convert(item, map, keys, ok));
        return dict;
    }
    case nlohmann::json::value_t::array: {
        plist_t array = plist_new_array();
        for (const auto& item : value)
            plist_array_append_item(array, convert(item, map, keys, ok));
        return array;
    }
    case nlohmann::json::value_t::string:
        return plist_new_string(mapped(map, value.get<std::string>(), ok).c_str());
    case nlohmann::json::value_t::boolean:
        return plist_new_bool(value.get<bool>());
    case nlohmann::json::value_t::number_unsigned:
        return plist_new_uint(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_integer:
        if (value.get<std::int64_t>() >= 0)
            return plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>()));
        break;
    case nlohmann::json::value_t::number_float:
        return plist_new_real(value.get<double>());
    default:
        break;
    }
    std::fprintf(stderr, "resgen: unsupported JSON value %s\n", value.dump().c_str());
    ok = false;
    return plist_new_string("");
}

bool writeXml(plist_t root, const std::string& path)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    if (!xml)
        return false;
    std::string bytes(xml, length);
    std::free(xml);
    return writeWholeFile(path, bytes);
}

} // namespace

bool writeJsonAsPlist(const nlohmann::ordered_json& value, const std::string& path, const TextMap& map, Keys keys)
{
    bool ok = true;
    PlistPtr root(convert(value, map, keys, ok));
    return ok && writeXml(static_cast<plist_t>(root.get()), path);
}

bool writeStringDictionary(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& path)
{
    PlistPtr root(plist_new_dict());
    for (const auto& [key, text] : entries)
        plist_dict_set_item(static_cast<plist_t>(root.get()), key.c_str(), plist_new_string(text.c_str()));
    return writeXml(static_cast<plist_t>(root.get()), path);
}

} // namespace resgen
