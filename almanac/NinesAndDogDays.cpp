#include "almanac/NinesAndDogDays.h"

#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 9> kNines { "一九", "二九", "三九", "四九", "五九", "六九", "七九", "八九",
    "九九" };

std::string text(std::string_view period, int day)
{
    return std::string(period) + "第" + std::to_string(day) + "天";
}

// Nine-day periods counted from `start`, the first day of nine number `first` (1-based); the days
// before it belong to the nine before. `last` is the last nine the month can show.
std::string nines(int dayOfMonth, int start, int first, int last)
{
    int k = dayOfMonth - start;
    if (k < -9)
        return {};
    int nine = first + (k >= 0 ? k / 9 : -1);
    if (nine > last)
        return {};
    int day = k >= 0 ? k % 9 + 1 : k + 10;
    return text(kNines[nine - 1], day);
}

int startDay(int year, int slot, int index)
{
    return static_cast<int>(qk::intValue(QKGlobal::GetSPJIU(year, slot, index)));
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

namespace NinesAndDogDays {

std::string label(qk::CivilDate date, const std::optional<SeasonStarts>& starts)
{
    if (!starts)
        return {};
    int t = date.day;
    switch (date.month) {
    case 1:
        return nines(t, starts->sanJiu, 3, 5);
    case 2:
        return nines(t, starts->liuJiu, 6, 8);
    case 3:
        return nines(t, starts->jiuJiu, 9, 9);
    case 7: {
        int k = t - starts->chuFu;
        if (k < 0)
            return {};
        if (k <= 9)
            return text("初伏", k + 1);
        if (k <= 25)
            return text("中伏", k - 9);
        return {};
    }
    case 8: {
        int k = t - starts->moFu;
        // The days of August before the last dog days continue the middle ones from July.
        if (k < 0)
            return text("中伏", t + 32 - starts->zhongFu);
        if (k <= 9)
            return text("末伏", k + 1);
        return {};
    }
    case 12: {
        int k = t - starts->dongZhi;
        if (k < 0)
            return {};
        return nines(t, starts->dongZhi, 1, 2);
    }
    default:
        return {};
    }
}

} // namespace NinesAndDogDays
