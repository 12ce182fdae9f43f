#include "almanac/DayOfficer.h"

#include "almanac/Sexagenary.h"

#include <array>

namespace DayOfficer {

namespace {

using Sexagenary::floorMod;
using Row = std::array<int, 12>;

// T picks the row of R and O that belongs to a month branch; R lists the god index of each day
// branch, O the officer of each god position.
constexpr Row kRowOfMonth = [] {
    Row row {};
    for (int m = 0; m < 12; ++m)
        row[m] = (m + 10) % 12;
    return row;
}();

constexpr std::array<Row, 12> table(int rowStep, int offset)
{
    std::array<Row, 12> rows {};
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 12; ++c)
            rows[r][c] = (rowStep * r + c + offset) % 12;
    }
    return rows;
}
constexpr auto kDayBranchByGod = table(2, 0);
constexpr auto kOfficerByGod = table(1, 10);

static_assert(kRowOfMonth[0] == 10 && kRowOfMonth[2] == 0 && kRowOfMonth[11] == 9);
static_assert(kDayBranchByGod[1][0] == 2 && kDayBranchByGod[6][0] == 0 && kDayBranchByGod[0][11] == 11);
static_assert(kOfficerByGod[0][0] == 10 && kOfficerByGod[0][2] == 0);

constexpr std::array<bool, 12> kYellow { true, true, false, false, true, true, false, true, false, false, true, false };

constexpr std::array<std::string_view, 12> kGods { "青龙", "明堂", "天刑", "朱雀", "金匮", "天德", "白虎", "玉堂",
    "天牢", "玄武", "司命", "勾陈" };
constexpr std::array<std::string_view, 12> kGodsTraditional { "青龍", "明堂", "天刑", "朱雀", "金匱", "天德", "白虎",
    "玉堂", "天牢", "玄武", "司命", "勾陳" };
constexpr std::array<std::string_view, 12> kOfficers { "建", "除", "满", "平", "定", "执", "破", "危", "成", "收", "开",
    "闭" };
constexpr std::array<std::string_view, 12> kOfficersTraditional { "建", "除", "滿", "平", "定", "執", "破", "危", "成",
    "收", "開", "閉" };

struct LunarDay {
    int month;
    int day;
};
constexpr std::array<LunarDay, 13> kYangGongDays { { { 1, 13 }, { 2, 11 }, { 3, 9 }, { 4, 7 }, { 5, 5 }, { 6, 3 },
    { 7, 1 }, { 7, 29 }, { 8, 27 }, { 9, 25 }, { 10, 23 }, { 11, 21 }, { 12, 19 } } };

bool traditional(AlmanacScript script)
{
    return script == AlmanacScript::Traditional;
}

} // namespace

int pathGodIndex(int monthBranch, int dayBranch)
{
    const Row& row = kDayBranchByGod[kRowOfMonth[floorMod(monthBranch, 12)]];
    int d = floorMod(dayBranch, 12);
    for (int c = 0; c < 12; ++c) {
        if (row[c] == d)
            return c;
    }
    return 0; // every row holds every branch once
}

int officerIndex(int monthBranch, int dayBranch)
{
    return kOfficerByGod[kRowOfMonth[floorMod(monthBranch, 12)]][pathGodIndex(monthBranch, dayBranch)];
}

bool isYellowPath(int godIndex)
{
    return kYellow[floorMod(godIndex, 12)];
}

std::string_view pathGodName(int godIndex, AlmanacScript script)
{
    return (traditional(script) ? kGodsTraditional : kGods)[floorMod(godIndex, 12)];
}

std::string_view officerName(int officerIndex, AlmanacScript script)
{
    return (traditional(script) ? kOfficersTraditional : kOfficers)[floorMod(officerIndex, 12)];
}

std::string_view pathDayText(bool yellowPath, AlmanacScript script)
{
    if (!yellowPath)
        return "黑道日";
    return traditional(script) ? "黃道日" : "黄道日";
}

std::string_view yangGongLabel(AlmanacScript script)
{
    return traditional(script) ? "楊公十三忌" : "杨公十三忌";
}

bool isYangGongDay(int lunarMonth, int lunarDay)
{
    for (const auto& taboo : kYangGongDays) {
        if (taboo.month == lunarMonth && taboo.day == lunarDay)
            return true;
    }
    return false;
}

} // namespace DayOfficer
