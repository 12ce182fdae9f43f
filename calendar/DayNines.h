#pragma once

#include "platform/foundation/Dates.h"

#include <string>

// The nines after the winter solstice and the dog days of summer as the day page names them:
// "三九[1]" counts the days of a nine in brackets, "中伏第12天" the days of a dog-day period
// from its tenth day on (the middle dog days of August always so). Days outside every period,
// and every day of a year the tables do not hold, have the empty text.
namespace DayNines {

std::string labelJQ(qk::CivilDate day);

} // namespace DayNines
