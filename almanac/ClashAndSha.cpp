#include "almanac/ClashAndSha.h"

#include "almanac/Sexagenary.h"

#include <array>
#include <string_view>

namespace ClashAndSha {

namespace {
constexpr std::array<std::string_view, 4> kSha { "南", "东", "北", "西" };
constexpr std::array<std::string_view, 4> kShaTraditional { "南", "東", "北", "西" };
} // namespace

DayClash forDay(int dayPillar, int yearPillar, int gregorianYear, AlmanacScript script)
{
    using Sexagenary::floorMod;
    bool traditional = script == AlmanacScript::Traditional;
    int day = floorMod(dayPillar, 60), year = floorMod(yearPillar, 60);
    int branch = day % 12;
    DayClash clash;
    clash.animal = std::string(Sexagenary::animal(branch + 6, script));
    clash.sha = std::string((traditional ? kShaTraditional : kSha)[branch % 4]);

    std::string stem(Sexagenary::kStems[day % 10]);
    std::string dayBranch(Sexagenary::kBranches[branch]);
    clash.pillar = traditional ? Sexagenary::getTgChongFT(stem) + Sexagenary::getDzChongFT(dayBranch)
                               : Sexagenary::getTgChong(stem) + Sexagenary::getDzChong(dayBranch);
    clash.pillarIndex = Sexagenary::jiaZiIndex(clash.pillar).value_or(60);

    int raw = year - clash.pillarIndex;
    int count = raw <= 9 ? raw + 60 : raw;
    clash.age = count + 1;
    // The sexagenary year began in the shown year, or (before 立春) in the year before.
    int began = floorMod(gregorianYear - 4, 60) == year ? gregorianYear : gregorianYear - 1;
    clash.birthYear = began - count;
    return clash;
}

} // namespace ClashAndSha
