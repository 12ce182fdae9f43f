#include "almanac/DayAlmanac.h"

#include "almanac/DayOfficer.h"
#include "almanac/GodDirections.h"
#include "almanac/LunarMansion.h"
#include "almanac/NinesAndDogDays.h"
#include "almanac/PengzuTaboos.h"
#include "almanac/Sexagenary.h"
#include "engine/DateCalculations.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"

#include <cstdio>

namespace {

using Sexagenary::floorMod;

} // namespace

const char* DayAlmanac::describe(AlmanacError error)
{
    switch (error) {
    case AlmanacError::DateOutOfRange:
        return "date outside 1901-01-01 … 2100-12-31";
    case AlmanacError::InvalidDate:
        return "no such calendar day";
    case AlmanacError::InvalidHour:
        return "clock hour outside 0-23";
    }
    return "";
}

std::variant<DayAlmanac, AlmanacError> DayAlmanac::compute(
    qk::CivilDate date, int clockHour, AlmanacScript script, const PengzuTaboos& taboos)
{
    if (!date.isValid())
        return AlmanacError::InvalidDate;
    if (date < kFirstDay || date > kLastDay)
        return AlmanacError::DateOutOfRange;
    if (clockHour < 0 || clockHour > 23)
        return AlmanacError::InvalidHour;
    auto yearCount = Sexagenary::yearsWithinEra(Sexagenary::kYearEpoch, date);
    auto monthBranch = Sexagenary::monthBranchOf(date);
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    // The tables cover the whole range; a gap would be a table fault, not a day to guess.
    if (!yearCount || !monthBranch || !lunar)
        return AlmanacError::DateOutOfRange;

    bool traditional = script == AlmanacScript::Traditional;
    DayAlmanac a;
    a.date = date;
    a.clockHour = clockHour;
    a.script = script;

    // Pillars.
    a.dayCount = int(DateCalculations::daysWithinEraFromDate(Sexagenary::kDayEpoch, date));
    a.dayIndex = floorMod(a.dayCount, 60);
    a.yearCount = *yearCount;
    a.yearIndex = floorMod(a.yearCount, 60);
    a.monthBranchIndex = *monthBranch;
    a.firstMonthPillar = Sexagenary::getZhengYueDiZhi(a.yearCount);
    // The jie terms open the months from 立春 (寅) on: the month's place after the first month.
    int monthsAfterFirst = floorMod(a.monthBranchIndex - 2, 12);
    a.monthIndex = (a.firstMonthPillar + monthsAfterFirst) % 60;
    a.hourIndex = Sexagenary::calulate_hour_dz(clockHour);

    std::string yearPillar = Sexagenary::jiaZiName(a.yearIndex);
    std::string monthPillar = Sexagenary::jiaZiName(a.monthIndex);
    std::string dayPillar = Sexagenary::jiaZiName(a.dayIndex);
    auto hourStems = Sexagenary::getShiChen(dayPillar);
    a.hourPillar = std::string((*hourStems)[a.hourIndex % 10]) + std::string(Sexagenary::kBranches[a.hourIndex]);
    a.shengXiao = std::string(Sexagenary::animal(a.yearIndex % 12, script));
    a.pillarLine = yearPillar + "年(" + a.shengXiao + "年)  " + monthPillar + "月  " + dayPillar + "日  " + a.hourPillar
        + (traditional ? "時" : "时");

    char day[16];
    std::snprintf(day, sizeof day, "%d%s%s", date.year, QKGlobal::FormatMonthOrDay(date.month).c_str(),
        QKGlobal::FormatMonthOrDay(date.day).c_str());
    a.xx_day = day;
    a.riTianGanString = dayPillar;
    a.riTianGanNummmm = std::to_string(a.dayIndex);
    a.tg_month = std::string(Sexagenary::kStems[a.monthIndex % 10]);
    a.dz_month = std::string(Sexagenary::kBranches[a.monthIndex % 12]);
    a.tg_day = std::string(Sexagenary::kStems[a.dayIndex % 10]);
    a.dz_day = std::string(Sexagenary::kBranches[a.dayIndex % 12]);
    a.selectedTgdzYear = yearPillar;
    a.selectedTgdzDay = dayPillar;
    a.baziDic = { { "nian", yearPillar }, { "yue", monthPillar }, { "ri", dayPillar }, { "shi", a.hourPillar } };

    a.lunarYear = lunar->year;
    a.lunarMonth = lunar->month;
    a.lunarDay = lunar->day;
    a.leapMonth = lunar->hour == 1;

    // Officer and path god of the day.
    int dayBranch = a.dayIndex % 12;
    a.officerIndex = DayOfficer::officerIndex(a.monthBranchIndex, dayBranch);
    a.pathGodIndex = DayOfficer::pathGodIndex(a.monthBranchIndex, dayBranch);
    a.yellowPath = DayOfficer::isYellowPath(a.pathGodIndex);
    a.yangGongDay = DayOfficer::isYangGongDay(a.lunarMonth, a.lunarDay);
    a.huangdaoDic = { { "hd", std::string(DayOfficer::pathGodName(a.pathGodIndex, script)) },
        { "hd2", std::string(DayOfficer::pathDayText(a.yellowPath, script)) },
        { "ri", std::string(DayOfficer::officerName(a.officerIndex, script)) } };

    a.hours = LuckyHours::forDay(dayBranch, script);
    for (const auto& hour : a.hours)
        a.shiChenJiXiongMutArray.push_back(hour.verdict);

    a.ninesLabel = NinesAndDogDays::label(date, SeasonStarts::ofYear(date.year));

    auto directions = GodDirections::godOrientation(a.tg_day, script);
    static constexpr std::array<const char*, GodDirections::kGodCount> kGodKeys { "cai", "xi", "fu", "nan", "nv" };
    for (std::size_t i = 0; i < GodDirections::kGodCount; ++i) {
        std::string direction((*directions)[i]);
        a.godDirections.push_back(direction);
        a.fangweiDic[kGodKeys[i]] = direction;
        if (i < 3)
            a.luoPanArray.push_back(direction);
    }

    a.mansionIndex = LunarMansion::mansionIndex(date);
    a.xingxiuDic = { { "xingxiu", std::string(LunarMansion::mansionEntry(a.mansionIndex, script)) } };

    a.pengzuStem = taboos.taboo(a.tg_day);
    a.pengzuBranch = taboos.taboo(a.dz_day);
    a.pengzuLine = a.pengzuStem + " " + a.pengzuBranch;

    a.clash = ClashAndSha::forDay(a.dayIndex, a.yearIndex, date.year, script);
    a.chongshaDic = { { "ri", a.dz_day }, { "chong", a.clash.animal }, { "sha", a.clash.sha } };
    a.zcDic = { { "正冲年", a.clash.pillar }, { "正冲年num", std::to_string(a.clash.birthYear) },
        { "正冲年龄", std::to_string(a.clash.age) } };
    return a;
}
