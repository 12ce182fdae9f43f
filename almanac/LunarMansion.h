#pragma once

#include "almanac/AlmanacScript.h"
#include "platform/foundation/Dates.h"

#include <string_view>

// The twenty-eight lunar mansions govern the days in a fixed rotation. An entry reads mansion,
// luminary or element, animal and verdict; the entries are also the keys of the mansion
// explanations (28xingxiu and its twin), so both lists keep the almanac's own characters.
namespace LunarMansion {

inline constexpr int kMansionCount = 28;
// 21 July 2013 is governed by entry 25 (虚日鼠凶).
inline constexpr qk::CivilDate kBaseDay { 2013, 7, 21 };

// 0-27 for any day, before the base day too.
int mansionIndex(qk::CivilDate date);
std::string_view mansionEntry(int index, AlmanacScript script);

} // namespace LunarMansion
