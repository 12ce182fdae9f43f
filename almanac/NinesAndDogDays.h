#pragma once

#include "platform/foundation/Dates.h"

#include <optional>
#include <string>

// The first days (day of the month) of the periods a year's label counts from.
struct SeasonStarts {
    int sanJiu = 0; // third nine, January
    int liuJiu = 0; // sixth nine, February
    int jiuJiu = 0; // ninth nine, March
    int chuFu = 0; // first dog days, July
    int zhongFu = 0; // middle dog days, July
    int moFu = 0; // last dog days, August
    int dongZhi = 0; // winter solstice, first nine, December

    // From the engine's table of nines and dog days; none for a year it lacks (before 1931).
    static std::optional<SeasonStarts> ofYear(int year);
};

namespace NinesAndDogDays {

// "三九第5天", "中伏第16天", or "" for a day in no counted period or a year without starts.
std::string label(qk::CivilDate date, const std::optional<SeasonStarts>& starts);

} // namespace NinesAndDogDays
