#pragma once

#include "almanac/AlmanacScript.h"
#include "platform/graphics/Geometry.h"

#include <array>
#include <string>
#include <string_view>

// What the double-hour pages say of one hour of a day, apart from the reference table's
// activities: names and time ranges, the hour's path god, clash and god directions, the tab of
// the clock's hour, and where each element of a page lies.
namespace DoubleHours {

inline constexpr int kCount = 12;

// "子时" … "亥时" (traditional "子時" …).
const std::array<std::string_view, kCount>& names(AlmanacScript script);
// "23:00-00:59" … "21:00-22:59".
const std::array<std::string_view, kCount>& ranges();

// The tab tag of a clock hour 0-23: 100 for 23:00-00:59 (子) … 111 for 21:00-22:59 (亥).
int startTag(int clockHour);

// The path god of hour `hour` (子 = 0) on the day of sexagenary number `dayNumber`: the day's
// rule moved down one level, with the day's branch in place of the month's.
std::string pathGod(int dayNumber, int hour, AlmanacScript script);
// "冲马煞南" for 子: the animal of the opposite hour and the direction of hour mod 4.
std::string clash(int hour, AlmanacScript script);
// Wealth, joy and fortune directions of a stem, joined ("东北东北东南"); "" for no stem.
std::string godDirections(std::string_view stem, AlmanacScript script);

// The frame of a page's element by its tag (10-28), relative to the page's left edge, on a
// screen of that size; 320-point screens keep the base layout, wider ones move and stretch.
qk::Rect elementFrame(int tag, qk::Size screen);

} // namespace DoubleHours
