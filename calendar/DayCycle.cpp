#include "calendar/DayCycle.h"

#include "engine/DateCalculations.h"
#include "engine/Sexagenary.h"

#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"

#include <algorithm>

namespace DayCycle {

namespace {

constexpr std::array<std::string_view, 12> kTerms { "立春", "惊蛰", "清明", "立夏", "芒种", "小暑", "立秋", "白露",
    "寒露", "立冬", "大雪", "小寒" };
constexpr std::array<std::string_view, 12> kTermsTraditional { "立春", "驚蟄", "清明", "立夏", "芒種", "小暑", "立秋",
    "白露", "寒露", "立冬", "大雪", "小寒" };

NameLists buildLists(Script script)
{
    bool traditional = script == Script::Traditional;
    NameLists lists;
    for (int i = 0; i < 60; ++i) {
        lists.jiaZiArray[i] = traditional ? Sexagenary::jiaZiNameFT(i) : Sexagenary::jiaZiName(i);
    }
    for (int i = 0; i < 12; ++i) {
        lists.diZhiArray[i] = traditional ? Sexagenary::kAnimalsTraditional[i] : Sexagenary::kAnimals[i];
        lists.jieArray[i] = traditional ? kTermsTraditional[i] : kTerms[i];
    }
    return lists;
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

Pillars pillarsOf(qk::CivilDate day)
{
    Pillars pillars;
    auto computed = Sexagenary::pillarsOf(day);
    if (!computed) {
        // Outside the lunar and solar-term tables only the day count still holds.
        pillars.day
            = Sexagenary::floorMod(int(DateCalculations::daysWithinEraFromDate(Sexagenary::kDayEpoch, day)), 60);
        return pillars;
    }
    pillars.year = computed->year;
    pillars.month = computed->month;
    pillars.day = computed->day;
    pillars.monthBranch = computed->monthBranch;
    pillars.officer = Sexagenary::floorMod((pillars.day % 12) - pillars.monthBranch, 12);
    return pillars;
}

std::string cycleLine(const Pillars& pillars, Script script)
{
    const NameLists& lists = nameLists(script);
    return lists.jiaZiArray[pillars.year] + "年(" + lists.diZhiArray[pillars.year % 12] + "年) "
        + lists.jiaZiArray[pillars.month] + "月 " + lists.jiaZiArray[pillars.day] + "日";
}

} // namespace DayCycle
