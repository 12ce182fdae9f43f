#pragma once

#include "almanac/AlmanacScript.h"

#include <array>
#include <string>

// The verdict of one double hour of a day.
struct HourVerdict {
    int branch = 0; // 子 = 0 … 亥 = 11
    // The hour's god walks the yellow path (the colour of its cell follows this, also for the
    // clash hour).
    bool lucky = false;
    // The hour opposite the day's branch: its verdict is the day-clash text whatever its god.
    bool dayClash = false;
    // "吉", "凶" or "凶(日破时)" (traditional "兇", "兇(日破时)").
    std::string verdict;
    // The cell: the branch, a line break, then "吉" or "凶" (a clash hour shows "凶").
    std::string label;
};

namespace LuckyHours {

// The twelve double hours of a day, 子 to 亥, by the branch of the day.
std::array<HourVerdict, 12> forDay(int dayBranch, AlmanacScript script);

} // namespace LuckyHours
