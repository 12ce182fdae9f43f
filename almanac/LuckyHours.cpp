#include "almanac/LuckyHours.h"

#include "almanac/DayOfficer.h"
#include "almanac/Sexagenary.h"

namespace LuckyHours {

std::array<HourVerdict, 12> forDay(int dayBranch, AlmanacScript script)
{
    bool traditional = script == AlmanacScript::Traditional;
    std::string lucky = "吉";
    std::string unlucky = traditional ? "兇" : "凶";
    // The 时 of the clash text is the same in both scripts.
    std::string clash = unlucky + "(日破时)";
    int d = Sexagenary::floorMod(dayBranch, 12);
    std::array<HourVerdict, 12> hours;
    for (int i = 0; i < 12; ++i) {
        HourVerdict& hour = hours[i];
        hour.branch = i;
        // An hour's god is found as a day's, with the day's branch in the month's place.
        hour.lucky = DayOfficer::isYellowPath(DayOfficer::pathGodIndex(d, i));
        hour.dayClash = i == (d + 6) % 12;
        const std::string& word = hour.lucky ? lucky : unlucky;
        hour.verdict = hour.dayClash ? clash : word;
        hour.label = std::string(Sexagenary::kBranches[i]) + "\n" + (hour.dayClash ? unlucky : word);
    }
    return hours;
}

} // namespace LuckyHours
