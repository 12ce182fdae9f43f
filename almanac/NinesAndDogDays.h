#pragma once

#include "engine/SeasonPeriods.h"

#include <optional>
#include <string>

namespace NinesAndDogDays {

// "三九第5天", "中伏第16天", or "" for a day in no counted period or a year without starts.
std::string label(qk::CivilDate date, const std::optional<SeasonStarts>& starts);

} // namespace NinesAndDogDays
