#include "calendar/DayNines.h"

#include "engine/SeasonPeriods.h"

namespace DayNines {

std::string labelJQ(qk::CivilDate day)
{
    auto period = SeasonPeriods::dayOf(day);
    if (!period)
        return {};
    std::string name(period->period);
    // The middle dog days of August go on counting from July, so they are always counted.
    bool counted = period->number >= 10 || (day.month == 8 && period->period == "中伏");
    if (counted)
        return name + "第" + std::to_string(period->number) + "天";
    return name + "[" + std::to_string(period->number) + "]";
}

} // namespace DayNines
