#include "calendar/YearLine.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace MonthGrid {

namespace {

constexpr std::array<std::string_view, 10> kStems { "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸" };
constexpr std::array<std::string_view, 12> kBranches { "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌",
    "亥" };
// The traditional script writes the branch 丑 as 醜 in these names.
constexpr std::array<std::string_view, 12> kBranchesTraditional { "子", "醜", "寅", "卯", "辰", "巳", "午", "未", "申",
    "酉", "戌", "亥" };
constexpr std::array<std::string_view, 12> kAnimals { "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗",
    "猪" };
constexpr std::array<std::string_view, 12> kAnimalsTraditional { "鼠", "牛", "虎", "兔", "龍", "蛇", "馬", "羊", "猴",
    "雞", "狗", "豬" };

constexpr CFGregorianDate kEpoch { 1864, 2, 9 }; // a day of a 甲子 year

int lunarYear(const CFGregorianDate& date)
{
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    return lunar ? lunar->year : date.year;
}

} // namespace

int yearsWithinEra(const CFGregorianDate& from, const CFGregorianDate& to)
{
    int e = lunarYear(from), f = lunarYear(to);
    int y = to.year, m = to.month, d = to.day;
    int springStart = QKGlobal::getJieQiOfMonth(y, 2);
    bool pastSpringStart = m > 2 || (m == 2 && d >= springStart);
    if (y > f) // January or February before the lunar new year
        return pastSpringStart ? f - e + 1 : f - e;
    bool beforeSpringStart = m < 2 || (m == 2 && d < springStart);
    return beforeSpringStart ? f - e - 1 : f - e;
}

std::string computedYearName(const CFGregorianDate& date, bool traditional)
{
    int w = ((yearsWithinEra(kEpoch, date) % 60) + 60) % 60;
    const auto& branches = traditional ? kBranchesTraditional : kBranches;
    const auto& animals = traditional ? kAnimalsTraditional : kAnimals;
    std::string name = std::string(kStems[w % 10]) + std::string(branches[w % 12]);
    return name + "年(" + std::string(animals[w % 12]) + "年)";
}

std::string tableYearName(const CFGregorianDate& date)
{
    char key[16];
    std::snprintf(key, sizeof key, "%d%02d%02d", date.year, date.month, date.day);
    auto rows = QKGlobal::SelectDataBySql(std::string("select * from JYDATA where JYDATE='") + key + "'", 7);
    if (rows.empty() || rows.front().size() < 3 || rows.front()[2].size() < 2)
        return {};
    const std::string& code = rows.front()[2];
    std::string stem(1, code[0]), branch(1, code[1]);
    std::string year = QKGlobal::GetCaptionByKey("QKAPP_N");
    return QKGlobal::GetCaptionByKey("TG_" + stem) + QKGlobal::GetCaptionByKey("DZ_" + branch) + year + "("
        + QKGlobal::GetCaptionByKey("SX_" + branch) + year + ")";
}

} // namespace MonthGrid
