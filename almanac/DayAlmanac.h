#pragma once

#include "almanac/AlmanacScript.h"
#include "almanac/ClashAndSha.h"
#include "almanac/LuckyHours.h"
#include "platform/foundation/Dates.h"

#include <array>
#include <map>
#include <string>
#include <variant>
#include <vector>

class PengzuTaboos;

enum class AlmanacError {
    // The solar-term table behind the month pillar holds 1901-2100 only.
    DateOutOfRange,
    // No such calendar day (30 February), or a clock hour outside 0-23.
    InvalidDate,
    InvalidHour,
};

// Everything the almanac tells about one day, computed from its civil date, the clock hour and
// the script. The values keep the names the almanac pages read them by; the pages, the
// double-hour pages and the compass only read them. Dates are civil throughout: the same date
// gives the same almanac in every time zone.
class DayAlmanac {
public:
    static constexpr qk::CivilDate kFirstDay { 1901, 1, 1 };
    static constexpr qk::CivilDate kLastDay { 2100, 12, 31 };

    static std::variant<DayAlmanac, AlmanacError> compute(
        qk::CivilDate date, int clockHour, AlmanacScript script, const PengzuTaboos& taboos);
    // A short description of the failure, for logs and test messages.
    static const char* describe(AlmanacError error);

    qk::CivilDate date;
    int clockHour = 0;
    AlmanacScript script = AlmanacScript::Simplified;

    // Pillars. Indexes are into the cycle of sixty names.
    int dayCount = 0; // days since 1898-12-27
    int dayIndex = 0;
    int yearCount = 0; // sexagenary years since 1864, turning on 立春
    int yearIndex = 0;
    int monthBranchIndex = 0; // 寅 (2) from 立春 … 丑 (1) from 小寒
    int firstMonthPillar = 0; // the 寅 month's pillar of the year
    int monthIndex = 0;
    int hourIndex = 0; // double hour of the clock, 子 = 0
    std::string hourPillar;
    std::string shengXiao; // the year's animal
    // "乙巳年(蛇年)  己丑月  戊申日  壬子时" (traditional 時).
    std::string pillarLine;
    std::string xx_day; // "yyyyMMdd"
    std::string riTianGanString; // day pillar
    std::string riTianGanNummmm; // day index as text
    std::string tg_month, dz_month, tg_day, dz_day;
    std::string selectedTgdzYear, selectedTgdzDay;
    std::map<std::string, std::string> baziDic; // nian, yue, ri, shi
    std::map<std::string, std::string> chongshaDic; // ri, chong, sha

    // The lunar date: month 1-12, `leapMonth` for a leap month.
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leapMonth = false;

    // Day officer and path god.
    int officerIndex = 0;
    int pathGodIndex = 0;
    bool yellowPath = false;
    bool yangGongDay = false;
    std::map<std::string, std::string> huangdaoDic; // hd, hd2, ri

    // The twelve double hours, 子 to 亥.
    std::array<HourVerdict, 12> hours;
    std::vector<std::string> shiChenJiXiongMutArray; // the twelve verdict texts

    // "三九第5天"; "" outside the counted periods and before 1931.
    std::string ninesLabel;

    // Wealth, joy, fortune, noble man, noble woman.
    std::vector<std::string> godDirections;
    std::map<std::string, std::string> fangweiDic; // cai, xi, fu, nan, nv
    std::vector<std::string> luoPanArray; // wealth, joy, fortune: what the compass places

    int mansionIndex = 0;
    std::map<std::string, std::string> xingxiuDic; // xingxiu

    // The taboo of the day's stem, then of its branch; the line shows both, one blank between.
    std::string pengzuStem, pengzuBranch, pengzuLine;

    DayClash clash;
    std::map<std::string, std::string> zcDic; // 正冲年, 正冲年num, 正冲年龄
};
