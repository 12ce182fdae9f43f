#pragma once

#include "platform/foundation/Dates.h"

#include <optional>
#include <string_view>

// The traditional boy-or-girl table: the mother's nominal age at conception (18-45) and the
// lunar month of conception give a boy or a girl.
namespace BoyGirlPrediction {

inline constexpr int kFirstAge = 18;
inline constexpr int kLastAge = 45;

// The table's entry for row nominal age − 18 and month index 0-11 (1 a boy, 0 a girl); none
// outside the table.
std::optional<int> entry(int row, int monthIndex);
// "生育男孩" for an entry of 1, "生育女孩" for 0, "" for none (-1).
std::string_view answerText(int entry);
// The nominal age of a mother born in `birthYear`, counted in `nowYear`.
inline int nominalAge(int nowYear, int birthYear)
{
    return nowYear - birthYear + 1;
}

// The birth days the solar wheel offers in `nowYear`: 1 January 44 years back to 31 December
// 17 years back, local midnights, so every day offered gives an age in the table.
struct WheelBounds {
    qk::Date minimum;
    qk::Date maximum;
};
WheelBounds solarWheelBounds(int nowYear);

} // namespace BoyGirlPrediction
