#pragma once

#include "platform/foundation/Dates.h"

#include <array>
#include <string>
#include <string_view>

// The day page's names of the sixty-name cycle: which year, month and day names a
// solar day carries and which of the twelve day officers rules it. Days are civil dates, so the
// answers are the same in every time zone.
namespace DayCycle {

enum class Script { Simplified, Traditional };

// The script the settings choose now (GetJTType 1 is traditional).
Script currentScript();

// The three name lists of one script, built once when the day page loads.
struct NameLists {
    std::array<std::string, 60> jiaZiArray; // 甲子 first; index i has stem i mod 10, branch i mod 12
    std::array<std::string, 12> diZhiArray; // the zodiac animals, rat first
    std::array<std::string, 12> jieArray; // the month-opening terms, 立春 first
};
const NameLists& nameLists(Script script);

// The counts themselves (epochs, cycle years, first months) are engine/Sexagenary's.
inline constexpr qk::CivilDate kMonthDate { 1898, 12, 13 };

// Everything the day page names of one day; indexes into the sixty names unless said otherwise.
struct Pillars {
    int year = 0;
    int month = 0;
    int day = 0;
    int monthBranch = 0; // 子 = 0
    int officer = 0; // 建 = 0
};
Pillars pillarsOf(qk::CivilDate day);

// "癸巳年(蛇年) 乙丑月 壬寅日".
std::string cycleLine(const Pillars& pillars, Script script);

} // namespace DayCycle
