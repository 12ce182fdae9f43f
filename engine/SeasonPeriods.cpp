#include "engine/SeasonPeriods.h"

#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 9> kNines { "一九", "二九", "三九", "四九", "五九", "六九", "七九", "八九",
    "九九" };

// Nine-day periods counted from `start`, the first day of nine number `first` (1-based); the nine
// days before it belong to the nine before. `last` is the last nine the month can show.
std::optional<SeasonPeriods::Day> nines(int dayOfMonth, int start, int first, int last)
{
    int k = dayOfMonth - start;
    if (k < -9)
        return std::nullopt;
    int nine = first + (k >= 0 ? k / 9 : -1);
    if (nine > last)
        return std::nullopt;
    return SeasonPeriods::Day { kNines[std::size_t(nine - 1)], k >= 0 ? k % 9 + 1 : k + 10 };
}

int startDay(int year, int group, int index)
{
    return static_cast<int>(qk::intValue(QKGlobal::GetSPJIU(year, group, index)));
}

} // namespace

std::optional<SeasonStarts> SeasonStarts::ofYear(int year)
{
    SeasonStarts starts;
    starts.sanJiu = startDay(year, 1, 0);
    starts.liuJiu = startDay(year, 2, 0);
    starts.jiuJiu = startDay(year, 3, 0);
    starts.chuFu = startDay(year, 3, 1);
    starts.zhongFu = startDay(year, 3, 2);
    starts.moFu = startDay(year, 4, 0);
    starts.dongZhi = startDay(year, 4, 1);
    // Each of these periods begins in its month every year; a missing day means no table row.
    for (int day :
        { starts.sanJiu, starts.liuJiu, starts.jiuJiu, starts.chuFu, starts.zhongFu, starts.moFu, starts.dongZhi }) {
        if (day < 1)
            return std::nullopt;
    }
    return starts;
}

namespace SeasonPeriods {

std::optional<Day> dayOf(qk::CivilDate date, const SeasonStarts& starts)
{
    const int t = date.day;
    switch (date.month) {
    case 1:
        return nines(t, starts.sanJiu, 3, 5);
    case 2:
        return nines(t, starts.liuJiu, 6, 8);
    case 3:
        return nines(t, starts.jiuJiu, 9, 9);
    case 7: {
        // The first dog days last ten days; the middle ones begin right after them.
        int k = t - starts.chuFu;
        if (k < 0 || k > 25)
            return std::nullopt;
        return k <= 9 ? Day { "初伏", k + 1 } : Day { "中伏", k - 9 };
    }
    case 8: {
        int k = t - starts.moFu;
        // The days of August before the last dog days continue the middle ones from July.
        if (k < 0)
            return Day { "中伏", t + 32 - starts.zhongFu };
        if (k <= 9)
            return Day { "末伏", k + 1 };
        return std::nullopt;
    }
    case 12:
        if (t < starts.dongZhi)
            return std::nullopt;
        return nines(t, starts.dongZhi, 1, 2);
    default:
        return std::nullopt;
    }
}

std::optional<Day> dayOf(qk::CivilDate date)
{
    auto starts = SeasonStarts::ofYear(date.year);
    if (!starts)
        return std::nullopt;
    return dayOf(date, *starts);
}

} // namespace SeasonPeriods
