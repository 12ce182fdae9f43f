#pragma once

#include "platform/foundation/Dates.h"

#include <optional>

class IDJCalendar;

// A date reported by the lunar picker, read as the birth pages read it: the lunar year, month
// number 1-12 and day, whether it is the leap month of that number, and its solar date.
struct LunarPick {
    int year = 0;
    int month = 0;
    int day = 0;
    bool leap = false;
    qk::CivilDate solar;

    // None for a report that is not a lunar date (logged as the picker's Gregorian model), or for a
    // date the lunar table does not have.
    static std::optional<LunarPick> read(IDJCalendar& calendar);
};
