#include "engine/QKGlobalSolarTerms.h"

#include "engine/CalendarCaptions.h"
#include "engine/LunarCalendar.h"
#include "engine/LunarTables.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalLunar.h"
#include "engine/SolarTermDays.h"

#include "platform/foundation/UserDefaults.h"

#include <cstdio>

namespace QKGlobal {

namespace {

using tables::NinesTable;
using tables::SolarTermTable;

static_assert(SolarTermTable.size() == 12 * (tables::kSolarTermLastYear - tables::kSolarTermFirstYear + 1));
constexpr std::uint8_t termByte(int year, int month)
{
    return SolarTermTable[std::size_t((year - tables::kSolarTermFirstYear) * 12 + month - 1)];
}
static_assert(termByte(1901, 1) == 0x96 && termByte(2000, 1) == 0x96 && termByte(2020, 2) == 0xb4);
static_assert(termByte(2020, 12) == 0x86); // heavy snow on 7 December 2020, 00:09

static_assert(NinesTable.size() == 24 * (tables::kNinesLastYear - tables::kNinesFirstYear + 1));
static_assert(NinesTable.substr((2020 - tables::kNinesFirstYear) * 24, 24) == "091827051423031626152130");

} // namespace

std::optional<std::pair<int, int>> solarTermDays(int year, int month)
{
    return LunarCalendar::solarTermDays(year, month);
}

std::map<int, std::string> GetJIEQI(int year, int month)
{
    // The settings list raises this flag when the user picks another script.
    auto& defaults = qk::UserDefaults::standard();
    if (defaults.stringForKey("ziTiFlag") == "1") {
        CalendarCaptions::reload("QKAPP_NLJQ");
        defaults.setObject("ziTiFlag", "0");
        defaults.synchronize();
    }
    auto days = solarTermDays(year, month);
    if (!days)
        return {};
    std::size_t first = std::size_t(4 * (month - 1));
    return { { days->first, CalendarCaptions::slice("QKAPP_NLJQ", first, 2) },
        { days->second, CalendarCaptions::slice("QKAPP_NLJQ", first + 2, 2) } };
}

std::string GetSPJIEQI(int year, int month, int index)
{
    auto days = solarTermDays(year, month);
    if (!days)
        return "";
    char text[8];
    if (index == 0)
        std::snprintf(text, sizeof text, "0%d", days->first);
    else
        std::snprintf(text, sizeof text, "%d", days->second);
    return text;
}

std::string GetSPJIU(int year, int month, int index)
{
    if (year < tables::kNinesFirstYear || year > tables::kNinesLastYear || month < 1 || month > 4 || index < 0
        || index > 2)
        return "";
    std::size_t offset = std::size_t((year - tables::kNinesFirstYear) * 24 + (month - 1) * 6 + index * 2);
    return std::string(NinesTable.substr(offset, 2));
}

void AddShujiuToArray(const std::vector<std::string>& keys, std::vector<std::string>& texts, int year, int month,
    int monthDayCount, int firstWeekIndex)
{
    struct Period {
        int month, group, index;
        const char* key;
    };
    static constexpr Period periods[] = {
        { 1, 1, 0, "Sanjiu" },
        { 1, 1, 1, "Sijiu" },
        { 1, 1, 2, "Wujiu" },
        { 2, 2, 0, "Liujiu" },
        { 2, 2, 1, "Qijiu" },
        { 2, 2, 2, "Bajiu" },
        { 3, 3, 0, "Jiujiu" },
        { 7, 3, 1, "Chufu" },
        { 7, 3, 2, "Zhongfu" },
        { 8, 4, 0, "Mofu" },
        { 12, 4, 1, "Yijiu" },
        { 12, 4, 2, "Erjiu" },
    };
    for (const Period& period : periods) {
        if (period.month != month)
            continue;
        std::string day = GetSPJIU(year, period.group, period.index);
        int index = day.empty() ? 0 : std::stoi(day);
        // "00" names no day of this month.
        if (index >= 1 && index <= int(texts.size()))
            texts[std::size_t(index - 1)] = GetCaptionByKey(period.key) + "6";
    }
}

std::string GetJIERICX(int year)
{
    if (year < 1930 || year > 2100)
        return "";
    // The eve is the day before the new year, which the lunar table holds.
    auto newYear = GetGLDate(year, 1, 1);
    if (!newYear)
        return "";
    using namespace std::chrono;
    year_month_day eve { sys_days { std::chrono::year { newYear->year } / newYear->month / newYear->day }
        - days { 1 } };
    char text[8];
    std::snprintf(text, sizeof text, "%02u%02u", unsigned(eve.month()), unsigned(eve.day()));
    return text;
}

} // namespace QKGlobal
