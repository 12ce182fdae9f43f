#pragma once

#include "almanac/AlmanacScript.h"

#include <array>
#include <optional>
#include <string_view>

// Where the god of wealth, the god of joy, the god of fortune, the noble man and the noble
// woman stand, by the stem of the day (or of a double hour).
namespace GodDirections {

inline constexpr std::size_t kGodCount = 5;
using Directions = std::array<std::string_view, kGodCount>;

// Wealth, joy, fortune, noble man, noble woman; none for a text that is not one of the ten stems.
std::optional<Directions> godOrientation(std::string_view stem, AlmanacScript script);
// The captions in the same order ("财神", "喜神", "福神", "男贵人 ", "女贵人"); the noble man's
// caption ends in a blank in both scripts.
const Directions& godCaptions(AlmanacScript script);

} // namespace GodDirections
