#include "calendar/DayCycle.h"

#include "engine/DateCalculations.h"

#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"

#include <algorithm>

namespace DayCycle {

namespace {

constexpr std::array<std::string_view, 10> kStems { "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸" };
constexpr std::array<std::string_view, 12> kBranches { "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌",
    "亥" };
constexpr std::array<std::string_view, 12> kAnimals { "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗",
    "猪" };
constexpr std::array<std::string_view, 12> kAnimalsTraditional { "鼠", "牛", "虎", "兔", "龍", "蛇", "馬", "羊", "猴",
    "雞", "狗", "豬" };
constexpr std::array<std::string_view, 12> kTerms { "立春", "惊蛰", "清明", "立夏", "芒种", "小暑", "立秋", "白露",
    "寒露", "立冬", "大雪", "小寒" };
constexpr std::array<std::string_view, 12> kTermsTraditional { "立春", "驚蟄", "清明", "立夏", "芒種", "小暑", "立秋",
    "白露", "寒露", "立冬", "大雪", "小寒" };

NameLists buildLists(Script script)
{
    bool traditional = script == Script::Traditional;
    NameLists lists;
    for (int i = 0; i < 60; ++i) {
        std::string branch(kBranches[i % 12]);
        // The traditional list writes the ox branch with its older form.
        if (traditional && branch == "丑")
            branch = "醜";
        lists.jiaZiArray[i] = std::string(kStems[i % 10]) + branch;
    }
    for (int i = 0; i < 12; ++i) {
        lists.diZhiArray[i] = traditional ? kAnimalsTraditional[i] : kAnimals[i];
        lists.jieArray[i] = traditional ? kTermsTraditional[i] : kTerms[i];
    }
    return lists;
}

int positiveMod(long long value, int divisor)
{
    return int(((value % divisor) + divisor) % divisor);
}

int lunarYear(qk::CivilDate date)
{
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    return lunar ? lunar->year : date.year;
}

// Index in the month-opening terms of the term that opens the solar month; the term names
// come in either script, so both lists are asked.
int openingTermIndex(int year, int month)
{
    for (const auto& [day, name] : QKGlobal::GetJIEQI(year, month)) {
        for (const auto* list : { &kTerms, &kTermsTraditional }) {
            auto found = std::find(list->begin(), list->end(), name);
            if (found != list->end())
                return int(found - list->begin());
        }
    }
    // Outside the term table: 立春 opens February, 小寒 January.
    return positiveMod(month - 2, 12);
}

} // namespace

Script currentScript()
{
    return QKGlobal::GetJTType() == 1 ? Script::Traditional : Script::Simplified;
}

const NameLists& nameLists(Script script)
{
    static const NameLists simplified = buildLists(Script::Simplified);
    static const NameLists traditional = buildLists(Script::Traditional);
    return script == Script::Traditional ? traditional : simplified;
}

int yearsWithinEraFromDate(qk::CivilDate from, qk::CivilDate to)
{
    int lunarOfTo = lunarYear(to);
    int years = lunarOfTo - lunarYear(from);
    int springDay = QKGlobal::getJieQiOfMonth(to.year, 2);
    if (lunarOfTo < to.year) {
        // Before the lunar new year: the cycle year has already turned once 立春 is past.
        if (to.month > 2 || (to.month == 2 && to.day >= springDay))
            return years + 1;
        return years;
    }
    // After the lunar new year: until 立春 the old cycle year goes on.
    if (to.month == 1 || (to.month == 2 && to.day < springDay))
        return years - 1;
    return years;
}

int monthsWithinEraFromDate(qk::CivilDate from, qk::CivilDate to)
{
    auto first = QKGlobal::GetNLDate(from.year, from.month, from.day);
    auto second = QKGlobal::GetNLDate(to.year, to.month, to.day);
    if (!first || !second)
        return 0;
    return (second->year - first->year) * 12 + second->month - first->month;
}

int getZhengYueDiZhi(int yearIndex)
{
    // The stem of the year fixes the stem of its first month: 甲/己 → 丙寅, 乙/庚 → 戊寅, …
    constexpr std::array<int, 5> kFirstMonth { 2, 14, 26, 38, 50 };
    return kFirstMonth[positiveMod(yearIndex, 60) % 10 % 5];
}

Pillars pillarsOf(qk::CivilDate day)
{
    Pillars pillars;
    int termDay = QKGlobal::getJieQiOfMonth(day.year, day.month);
    pillars.day = positiveMod(DateCalculations::daysWithinEraFromDate(kBaseDate, day), 60);
    pillars.year = positiveMod(yearsWithinEraFromDate(kYearDate, day), 60);
    bool beforeTerm = day.day < termDay;
    pillars.monthBranch = beforeTerm ? day.month - 1 : day.month % 12;
    pillars.officer = positiveMod((pillars.day % 12) - pillars.monthBranch, 12);

    qk::CivilDate governing = beforeTerm ? qk::addMonths({ day.year, day.month, 1 }, -1) : day;
    int term = openingTermIndex(governing.year, governing.month);
    pillars.month = (getZhengYueDiZhi(pillars.year) + term) % 60;
    return pillars;
}

std::string cycleLine(const Pillars& pillars, Script script)
{
    const NameLists& lists = nameLists(script);
    return lists.jiaZiArray[pillars.year] + "年(" + lists.diZhiArray[pillars.year % 12] + "年) "
        + lists.jiaZiArray[pillars.month] + "月 " + lists.jiaZiArray[pillars.day] + "日";
}

} // namespace DayCycle
