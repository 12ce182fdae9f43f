#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>
#include <vector>

// A settings value that is an array of texts, as the weather settings keep them.
inline qk::Plist texts(const std::vector<std::string>& values)
{
    qk::Plist array = qk::Plist::array();
    for (const auto& value : values)
        array.append(value);
    return array;
}
