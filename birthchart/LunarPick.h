#pragma once

#include "platform/foundation/Dates.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>

class IDJCalendar;
class IDNLDelegate;

namespace qk {
class ViewController;
}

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

// The calendar pages' lunar picker (flag 0: the years 1901-2049; 1: a mother's birth years) made
// through the page registry and its wheels added to `page`'s view at `frame`, named `name`. The
// picker's view loads before `delegate` listens, so its opening report is not a pick. None when
// the picker is not registered.
std::shared_ptr<qk::ViewController> embedLunarPicker(
    qk::ViewController& page, IDNLDelegate& delegate, int flag, const qk::Rect& frame, const std::string& name);
