#pragma once

#include "almanac/AlmanacScript.h"
#include "engine/Sexagenary.h"

#include <string_view>

namespace Sexagenary {

// The zodiac animal of a branch index.
std::string_view animal(int branch, AlmanacScript script);

} // namespace Sexagenary
