#pragma once

#include "platform/foundation/Dates.h"

#include <map>
#include <string>

// Bridges the picker models' strings (decimal numbers, lunar month keys "a-N" and "b-N") and the numbers of
// the picker lunar engine. Years and month keys go to the engine unchecked: one outside its tables makes it
// throw ChineseCalendarDB::InvalidParamter.
namespace IDJCalendarUtil {

// The Gregorian date of a lunar date given by month key.
qk::CivilDate toSolarDateWithYear(unsigned year, const std::string& month, unsigned day);
// The lunar date (month in sequence) of a Gregorian date; 1901, 1, 1 when the engine refuses the date.
qk::CivilDate toChineseDateWithYear(unsigned year, const std::string& month, unsigned day);
// 0 for Sunday to 6 for Saturday.
int weekDayWithSolarYear(unsigned year, const std::string& month, unsigned day);
int weekDayWithChineseYear(unsigned year, const std::string& month, unsigned day);

// Month key → sequence number of the month in the lunar year, and back.
unsigned monthFromMineToCppWithYear(unsigned year, const std::string& month);
std::string monthFromCppToMineWithYear(unsigned year, unsigned month);

std::string animalWithJiazi(unsigned jiazi);
void jiaziWithYear(unsigned year, int& outEra, int& outJiazi);
// The Gregorian year's 24 solar terms: "month key-lunar day" of each term's day → term name.
std::map<std::string, std::string> jieqiWithYear(unsigned year);

} // namespace IDJCalendarUtil
