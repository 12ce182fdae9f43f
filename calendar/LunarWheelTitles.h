#pragma once

#include <string>
#include <vector>

class IDJChineseCalendar;

// What the lunar wheels write for their rows, and where a value sits in a wheel's list.
namespace LunarWheelTitles {

// The month's name for a month key: "冬月" for a-11, "闰冬月" for b-11; empty for a malformed key.
std::string month(const IDJChineseCalendar& calendar, const std::string& key);
// The day's name for a day string: "廿一" for "21"; empty outside 1 to 30.
std::string day(const IDJChineseCalendar& calendar, const std::string& day);
// The row of `value` in `list`; -1 when it is not there.
int indexOf(const std::vector<std::string>& list, const std::string& value);

} // namespace LunarWheelTitles
