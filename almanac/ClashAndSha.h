#pragma once

#include "almanac/AlmanacScript.h"

#include <string>

// The clash of a day: the animal of the opposite branch, the sha direction, and the people hit
// hardest, those born in the year whose pillar clashes with the day's pillar (stem four places
// on, branch opposite).
struct DayClash {
    std::string animal; // 马
    std::string sha; // 南 (traditional 東 for 东)
    std::string pillar; // 戊午
    int pillarIndex = 0;
    // Nominal age this sexagenary year: 11-70. A clash year among the last ten counts a full cycle
    // back (ages 61-70), the almanac's way of naming people rather than children.
    int age = 0;
    int birthYear = 0;
};

namespace ClashAndSha {

// `yearPillar` is the day's sexagenary year, `gregorianYear` the year of the shown date.
DayClash forDay(int dayPillar, int yearPillar, int gregorianYear, AlmanacScript script);

} // namespace ClashAndSha
