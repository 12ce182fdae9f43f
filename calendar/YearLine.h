#pragma once

#include "engine/QKGlobalDateHelpers.h"

#include <string>

// The sexagenary name of a year as the month grid's bottom line shows it. Dates are civil
// (year, month, day) throughout: no instant and no time zone enters, so the name turns on the
// same calendar day wherever the phone is.
namespace MonthGrid {

// "乙未年(羊年)": the name counted from the epoch 1864-02-09 (甲子), in the script asked for.
std::string computedYearName(const CFGregorianDate& date, bool traditional);

// The name built from the reference table's code of the day and the stem, branch and animal
// captions; empty when the table has no row for the day.
std::string tableYearName(const CFGregorianDate& date);

} // namespace MonthGrid
