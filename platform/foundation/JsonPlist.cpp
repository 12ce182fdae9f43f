#include "platform/foundation/JsonPlist.h"

#include <limits>

namespace qk {

Plist plistFromJson(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        Plist dictionary = Plist::dictionary();
        for (const auto& [key, item] : value.items()) {
            if (!item.is_null())
                dictionary.set(key, plistFromJson(item));
        }
        return dictionary;
    }
    case Json::value_t::array: {
        Plist array = Plist::array();
        for (const auto& item : value) {
            if (!item.is_null())
                array.append(plistFromJson(item));
        }
        return array;
    }
    case Json::value_t::string:
        return Plist(value.get<std::string>());
    case Json::value_t::boolean:
        return Plist(value.get<bool>());
    case Json::value_t::number_integer:
        return Plist(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        // Past the integer range a property list can hold, the number is kept as a real.
        auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return Plist(double(number));
        return Plist(std::int64_t(number));
    }
    case Json::value_t::number_float:
        return Plist(value.get<double>());
    default:
        return {};
    }
}

} // namespace qk
