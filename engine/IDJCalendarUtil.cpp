#include "engine/IDJCalendarUtil.h"

#include "engine/ChineseCalendarDB.h"
#include "engine/ChineseDate.h"
#include "engine/SolarDate.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<const char*, 24> TermNames = {
    "小寒",
    "大寒",
    "立春",
    "雨水",
    "惊蛰",
    "春分",
    "清明",
    "谷雨",
    "立夏",
    "小满",
    "芒种",
    "夏至",
    "小暑",
    "大暑",
    "立秋",
    "处暑",
    "白露",
    "秋分",
    "寒露",
    "霜降",
    "立冬",
    "小雪",
    "大雪",
    "冬至",
};

constexpr std::array<const char*, 12> Animals = {
    "猪",
    "鼠",
    "牛",
    "虎",
    "兔",
    "龙",
    "蛇",
    "马",
    "羊",
    "猴",
    "鸡",
    "狗",
};

// A decimal string read as the pickers' strings are read: blanks, sign and digits; anything else stops.
int numberOf(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

struct MonthKey {
    std::string prefix;
    int number = 0;
};

MonthKey parseMonthKey(const std::string& key)
{
    auto dash = key.find('-');
    if (dash == std::string::npos)
        return { key, 0 };
    return { key.substr(0, dash), numberOf(key.substr(dash + 1)) };
}

} // namespace

namespace IDJCalendarUtil {

qk::CivilDate toSolarDateWithYear(unsigned year, const std::string& month, unsigned day)
{
    ChineseDate lunar(
        static_cast<int>(year), static_cast<int>(monthFromMineToCppWithYear(year, month)), static_cast<int>(day));
    SolarDate solar = lunar.ToSolarDate();
    return { solar.year, solar.month, solar.day };
}

qk::CivilDate toChineseDateWithYear(unsigned year, const std::string& month, unsigned day)
{
    ChineseDate lunar(1901, 1, 1);
    SolarDate(static_cast<int>(year), numberOf(month), static_cast<int>(day)).ToChineseDate(lunar);
    return { lunar.year, lunar.month, lunar.day };
}

int weekDayWithSolarYear(unsigned year, const std::string& month, unsigned day)
{
    SolarDate date(static_cast<int>(year), numberOf(month), static_cast<int>(day));
    long long days = (year - 1LL) + SolarDate::LeapYearsBefore(date.year) + date.YearDay();
    return static_cast<int>(days % 7);
}

int weekDayWithChineseYear(unsigned year, const std::string& month, unsigned day)
{
    qk::CivilDate solar = toSolarDateWithYear(year, month, day);
    return weekDayWithSolarYear(solar.year, std::to_string(solar.month), solar.day);
}

unsigned monthFromMineToCppWithYear(unsigned year, const std::string& month)
{
    MonthKey key = parseMonthKey(month);
    if (key.prefix == "b")
        return key.number + 1;
    int leapMonth = ChineseCalendarDB::GetLeapMonth(static_cast<int>(year));
    return leapMonth && leapMonth < key.number ? key.number + 1 : key.number;
}

std::string monthFromCppToMineWithYear(unsigned year, unsigned month)
{
    unsigned leapMonth = ChineseCalendarDB::GetLeapMonth(static_cast<int>(year));
    if (leapMonth && month == leapMonth + 1)
        return "b-" + std::to_string(leapMonth);
    if (leapMonth && month > leapMonth + 1)
        return "a-" + std::to_string(month - 1);
    return "a-" + std::to_string(month);
}

std::string animalWithJiazi(unsigned jiazi)
{
    return Animals[jiazi % 12];
}

void jiaziWithYear(unsigned year, int& outEra, int& outJiazi)
{
    auto [era, jiazi] = ChineseCalendarDB::GetEraAndJiazi(static_cast<int>(year));
    outEra = era;
    outJiazi = jiazi;
}

std::map<std::string, std::string> jieqiWithYear(unsigned year)
{
    std::map<std::string, std::string> terms;
    for (int term = 1; term <= 24; ++term) {
        int month = (term + 1) / 2;
        qk::CivilDate lunar = toChineseDateWithYear(
            year, std::to_string(month), ChineseCalendarDB::GetSolarTermDay(static_cast<int>(year), term));
        terms[monthFromCppToMineWithYear(lunar.year, lunar.month) + "-" + std::to_string(lunar.day)]
            = TermNames[term - 1];
    }
    return terms;
}

} // namespace IDJCalendarUtil
