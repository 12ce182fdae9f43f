#include "engine/Sexagenary.h"

#include "engine/DateCalculations.h"

#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"

namespace Sexagenary {

namespace {

template <std::size_t N> std::optional<int> indexIn(const std::array<std::string_view, N>& list, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == text)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Every stem and branch is one three-byte character of UTF-8.
constexpr std::size_t kCharacterBytes = 3;
static_assert(kStems[0].size() == kCharacterBytes && kBranches[11].size() == kCharacterBytes);

} // namespace

std::string jiaZiName(int index)
{
    int i = floorMod(index, 60);
    return std::string(kStems[i % 10]) + std::string(kBranches[i % 12]);
}

std::string jiaZiNameFT(int index)
{
    int i = floorMod(index, 60);
    return std::string(kStems[i % 10]) + (i % 12 == 1 ? std::string("醜") : std::string(kBranches[i % 12]));
}

std::optional<int> jiaZiIndex(std::string_view name)
{
    if (name.size() != 2 * kCharacterBytes)
        return std::nullopt;
    auto stem = stemIndex(name.substr(0, kCharacterBytes));
    auto branch = branchIndex(name.substr(kCharacterBytes));
    // Stem and branch must share their parity; the pillar is then the one index with both.
    if (!stem || !branch || *stem % 2 != *branch % 2)
        return std::nullopt;
    return floorMod(6 * *stem - 5 * *branch, 60);
}

std::optional<int> stemIndex(std::string_view stem)
{
    return indexIn(kStems, stem);
}

std::optional<int> branchIndex(std::string_view branch)
{
    return indexIn(kBranches, branch);
}

std::string getTgChong(std::string_view stem)
{
    auto i = stemIndex(stem);
    return i ? std::string(kStems[(*i + 4) % 10]) : std::string();
}

std::string getDzChong(std::string_view branch)
{
    auto i = branchIndex(branch);
    return i ? std::string(kBranches[(*i + 6) % 12]) : std::string();
}

std::string getTgChongFT(std::string_view stem)
{
    return getTgChong(stem);
}

std::string getDzChongFT(std::string_view branch)
{
    return getDzChong(branch == "醜" ? std::string_view("丑") : branch);
}

std::optional<std::array<std::string_view, 10>> getShiChen(std::string_view dayPillar)
{
    auto stem = stemIndex(dayPillar.substr(0, kCharacterBytes));
    if (!stem)
        return std::nullopt;
    // 甲 and 己 days start at 甲, 乙 and 庚 at 丙, … 戊 and 癸 at 壬.
    int first = (*stem % 5) * 2;
    std::array<std::string_view, 10> stems;
    for (int i = 0; i < 10; ++i)
        stems[i] = kStems[(first + i) % 10];
    return stems;
}

int calulate_hour_dz(int clockHour)
{
    return ((clockHour + 1) / 2) % 12;
}

std::optional<int> yearsWithinEra(qk::CivilDate epoch, qk::CivilDate date)
{
    auto epochLunar = QKGlobal::GetNLDate(epoch.year, epoch.month, epoch.day);
    auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day);
    int springStart = QKGlobal::getJieQiOfMonth(date.year, 2);
    if (!epochLunar || !lunar || springStart == 0)
        return std::nullopt;
    int count = lunar->year - epochLunar->year;
    int m = date.month, d = date.day;
    bool pastSpringStart = m > 2 || (m == 2 && d >= springStart);
    if (lunar->year < date.year && pastSpringStart)
        return count + 1; // between 立春 and the lunar new year
    if (lunar->year >= date.year && !pastSpringStart)
        return count - 1; // after the lunar new year, before 立春
    return count;
}

int getZhengYueDiZhi(int yearCount)
{
    // 甲 and 己 years open with 丙寅, 乙 and 庚 with 戊寅, … 戊 and 癸 with 甲寅.
    int stem = floorMod(yearCount, 60) % 10;
    return (stem % 5) * 12 + 2;
}

std::optional<int> monthsWithinEra(qk::CivilDate from, qk::CivilDate to)
{
    auto first = QKGlobal::GetNLDate(from.year, from.month, from.day);
    auto second = QKGlobal::GetNLDate(to.year, to.month, to.day);
    if (!first || !second)
        return std::nullopt;
    return (second->year - first->year) * 12 + second->month - first->month;
}

std::optional<int> monthBranchOf(qk::CivilDate date)
{
    int jieDay = QKGlobal::getJieQiOfMonth(date.year, date.month);
    if (jieDay == 0)
        return std::nullopt;
    if (date.day >= jieDay)
        return date.month % 12;
    return date.month == 1 ? 0 : date.month - 1;
}

std::optional<Pillars> pillarsOf(qk::CivilDate date)
{
    auto yearCount = yearsWithinEra(kYearEpoch, date);
    auto monthBranch = monthBranchOf(date);
    if (!yearCount || !monthBranch)
        return std::nullopt;
    Pillars p;
    p.dayCount = int(DateCalculations::daysWithinEraFromDate(kDayEpoch, date));
    p.day = floorMod(p.dayCount, 60);
    p.yearCount = *yearCount;
    p.year = floorMod(p.yearCount, 60);
    p.monthBranch = *monthBranch;
    // The jie terms open the months from 立春 (寅) on: the month's place after the first month.
    p.month = (getZhengYueDiZhi(p.yearCount) + floorMod(p.monthBranch - 2, 12)) % 60;
    return p;
}

} // namespace Sexagenary
