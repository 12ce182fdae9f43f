#include "almanac/NinesAndDogDays.h"

namespace NinesAndDogDays {

std::string label(qk::CivilDate date, const std::optional<SeasonStarts>& starts)
{
    auto day = starts ? SeasonPeriods::dayOf(date, *starts) : std::nullopt;
    if (!day)
        return {};
    return std::string(day->period) + "第" + std::to_string(day->number) + "天";
}

} // namespace NinesAndDogDays
