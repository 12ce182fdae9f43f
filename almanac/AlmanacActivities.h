#pragma once

#include "almanac/AlmanacScript.h"

#include <optional>
#include <string>

// The suitable and avoided activities of a day, looked up in the reference database by the day's
// officer and day pillar (table TGDZYJ, traditional TGDZYJT: one row for every pair).
struct AlmanacActivities {
    std::string YiString; // words separated by single blanks
    std::string JiString;

    // None when the table has no row for the pair (logged): the page then shows empty lists.
    static std::optional<AlmanacActivities> select(int officerIndex, int dayIndex, AlmanacScript script);

    // The suitable list is longer, in characters, than the twenty-word yardstick the layout
    // measures it by.
    static bool isLongerThanYardstick(const std::string& text);
};
