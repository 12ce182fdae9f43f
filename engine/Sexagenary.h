#pragma once

#include "platform/foundation/Dates.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The cycle of sixty stem-branch names and the small rules built on it. A pillar is an index
// 0-59 into the cycle (甲子 … 癸亥): its stem is index mod 10, its branch index mod 12. Branches
// and double hours are indexes 0-11 from 子.
namespace Sexagenary {

inline constexpr std::array<std::string_view, 10> kStems { "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸" };
inline constexpr std::array<std::string_view, 12> kBranches { "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申",
    "酉", "戌", "亥" };
// The zodiac animals of the branches (鼠 for 子), and their traditional twins.
inline constexpr std::array<std::string_view, 12> kAnimals { "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡",
    "狗", "猪" };
inline constexpr std::array<std::string_view, 12> kAnimalsTraditional { "鼠", "牛", "虎", "兔", "龍", "蛇", "馬", "羊",
    "猴", "雞", "狗", "豬" };

// The day epoch: 1898-12-27 was a 甲子 day. The year epoch 1864-02-09 lies in a 甲子 year.
inline constexpr qk::CivilDate kDayEpoch { 1898, 12, 27 };
inline constexpr qk::CivilDate kYearEpoch { 1864, 2, 9 };

// x mod n in 0 … n-1, also for negative x.
constexpr int floorMod(int x, int n)
{
    return ((x % n) + n) % n;
}

// "甲子" for 0 … "癸亥" for 59; any index is taken mod 60. The traditional twin writes the
// branch 丑 as 醜 (乙醜, 丁醜 …).
std::string jiaZiName(int index);
std::string jiaZiNameFT(int index);
// The index of a two-character name; none for a text that names no pillar.
std::optional<int> jiaZiIndex(std::string_view name);
std::optional<int> stemIndex(std::string_view stem);
std::optional<int> branchIndex(std::string_view branch);

// The stem four places on (甲→戊, 庚→甲) and the opposite branch (子↔午); "" for any other text.
// The traditional twins are the same, except that the branch lookup also takes 醜, the form
// the traditional captions give 丑.
std::string getTgChong(std::string_view stem);
std::string getDzChong(std::string_view branch);
std::string getTgChongFT(std::string_view stem);
std::string getDzChongFT(std::string_view branch);

// The ten hour stems of a day, from the stem of its 子 hour, for the pillar text of the day;
// none when the text does not start with a stem. The same list serves both scripts.
std::optional<std::array<std::string_view, 10>> getShiChen(std::string_view dayPillar);
// The double hour (子 = 0) of a clock hour 0-23: ceil(h / 2) mod 12, so 23:00 and 00:00 are both
// 子 and the day does not advance at 23:00.
int calulate_hour_dz(int clockHour);

// Sexagenary years from the year epoch to the date, the year turning on the day of 立春 (not at
// the lunar new year); none outside the lunar and solar-term tables.
std::optional<int> yearsWithinEra(qk::CivilDate epoch, qk::CivilDate date);
// The pillar index of the first (寅) month of a sexagenary year: 2, 14, 26, 38 or 50.
int getZhengYueDiZhi(int yearCount);
// Lunar months from one date to another: lunar year difference × 12 + lunar month difference,
// leap months not counted; none outside the lunar table.
std::optional<int> monthsWithinEra(qk::CivilDate from, qk::CivilDate to);
// The branch of the date's month: the month of its number from the day of its jie term on, the
// month before until then (子 for January before 小寒); none outside the solar-term table.
std::optional<int> monthBranchOf(qk::CivilDate date);

// The year, month and day pillars (indexes 0-59) of a civil date, computed from the epochs and
// the solar terms; none outside the lunar and solar-term tables. Civil dates keep the answer the
// same in every time zone.
struct Pillars {
    int year = 0;
    int month = 0;
    int day = 0;
    int yearCount = 0; // sexagenary years from the year epoch
    int dayCount = 0; // days from the day epoch
    int monthBranch = 0; // 子 = 0
};
std::optional<Pillars> pillarsOf(qk::CivilDate date);

} // namespace Sexagenary
