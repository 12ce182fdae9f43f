#pragma once

#include "almanac/AlmanacScript.h"

#include <string_view>

// The twelve day officers (建 … 闭), the twelve path gods with the yellow-path days they make,
// and Yang Gong's thirteen taboo days. The officer and the god of a day follow from the month's
// branch and the day's branch; the same rule with the day's branch in place of the month's gives
// the god of each double hour.
namespace DayOfficer {

// Position of the god in the god list (青龙 = 0 … 勾陈 = 11).
int pathGodIndex(int monthBranch, int dayBranch);
// 建 = 0 … 闭 = 11: 建 falls on the day whose branch is the month's.
int officerIndex(int monthBranch, int dayBranch);
// 青龙, 明堂, 金匮, 天德, 玉堂 and 司命 walk the yellow path.
bool isYellowPath(int godIndex);

std::string_view pathGodName(int godIndex, AlmanacScript script);
std::string_view officerName(int officerIndex, AlmanacScript script);
// "黄道日" or "黑道日".
std::string_view pathDayText(bool yellowPath, AlmanacScript script);
// "杨公十三忌".
std::string_view yangGongLabel(AlmanacScript script);

// Lunar month 1-12 (a leap month counts as the month it repeats) and day 1-30.
bool isYangGongDay(int lunarMonth, int lunarDay);

} // namespace DayOfficer
