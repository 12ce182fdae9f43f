#include "engine/QKGlobalLunar.h"

#include "engine/LunarTables.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace QKGlobal {

namespace {

using namespace std::chrono;
using tables::LunarYearTable19;

static_assert(LunarYearTable19.size() == tables::kLunarLastYear - tables::kLunarFirstYear + 1);
constexpr std::string_view rowOf(int lunarYear)
{
    return LunarYearTable19[lunarYear - tables::kLunarFirstYear];
}
static_assert(rowOf(1900) == "0100101101101080131");
static_assert(rowOf(1901) == "0100101011100000219");
static_assert(rowOf(2020) == "0111010010101040125");
static_assert(rowOf(2033) == "0100101011101110131"); // leap month after month 11
static_assert(rowOf(2100) == "1101010100100000209");

constexpr int digitAt(std::string_view row, std::size_t index)
{
    return row[index] - '0';
}

// A row of the table read once: the conversions step through months by these offsets instead of
// walking day by day.
struct LunarYear {
    sys_days newYear;
    int leapMonth = 0; // 0 = none
    int slotCount = 12;
    std::array<int, 14> slotStart {}; // day offset of each month slot from the new year; [slotCount] = year length
    std::array<int, 13> slotDigit {};
};

constexpr LunarYear readRow(int lunarYear, std::string_view row)
{
    LunarYear year;
    year.leapMonth = digitAt(row, 13) * 10 + digitAt(row, 14);
    year.slotCount = year.leapMonth ? 13 : 12;
    unsigned month = unsigned(digitAt(row, 15) * 10 + digitAt(row, 16));
    unsigned day = unsigned(digitAt(row, 17) * 10 + digitAt(row, 18));
    year.newYear = sys_days { std::chrono::year { lunarYear } / month / day };
    for (int slot = 0; slot < 13; ++slot) {
        year.slotDigit[slot] = digitAt(row, std::size_t(slot));
        year.slotStart[slot + 1] = year.slotStart[slot] + 29 + year.slotDigit[slot];
    }
    return year;
}

constexpr auto kYears = [] {
    std::array<LunarYear, LunarYearTable19.size()> years {};
    for (std::size_t i = 0; i < years.size(); ++i)
        years[i] = readRow(tables::kLunarFirstYear + int(i), LunarYearTable19[i]);
    return years;
}();

constexpr bool rowsFollowEachOther()
{
    for (std::size_t i = 0; i + 1 < kYears.size(); ++i) {
        const LunarYear& year = kYears[i];
        if (year.newYear + days { year.slotStart[std::size_t(year.slotCount)] } != kYears[i + 1].newYear)
            return false;
    }
    return true;
}
// The month sizes of each row add up to the distance to the next new year, so stepping by month
// offsets gives the same dates as counting days through the months.
static_assert(rowsFollowEachOther());

constexpr sys_days kFirstDay = kYears.front().newYear;
constexpr sys_days kLastDay = sys_days { year { tables::kLunarLastYear } / 12 / 31 };
static_assert(
    kYears.back().newYear + days { kYears.back().slotStart[std::size_t(kYears.back().slotCount)] } > kLastDay);

std::optional<sys_days> solarDay(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < tables::kLunarFirstYear - 1
        || year > tables::kLunarLastYear + 1)
        return std::nullopt;
    return sys_days { std::chrono::year { year } / month / 1 } + days { day - 1 };
}

DateComponents solarComponents(sys_days day)
{
    year_month_day ymd { day };
    return { int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())) };
}

std::optional<DateComponents> lunarToSolar(int lunarYear, int slot, int day)
{
    if (lunarYear < tables::kLunarFirstYear || lunarYear > tables::kLunarLastYear || day < 1 || day > 30)
        return std::nullopt;
    const LunarYear& year = kYears[std::size_t(lunarYear - tables::kLunarFirstYear)];
    return solarComponents(year.newYear + days { year.slotStart[std::size_t(slot)] + day - 1 });
}

} // namespace

std::optional<DateComponents> GetNLDate(int year, int month, int day)
{
    auto date = solarDay(year, month, day);
    if (!date || *date < kFirstDay || *date > kLastDay)
        return std::nullopt;
    int index = int(year_month_day { *date }.year()) - tables::kLunarFirstYear;
    if (index >= int(kYears.size()) || *date < kYears[std::size_t(index)].newYear)
        --index;
    const LunarYear& lunar = kYears[std::size_t(index)];
    int offset = int((*date - lunar.newYear).count());
    int slot = 0;
    while (offset >= lunar.slotStart[std::size_t(slot + 1)])
        ++slot;
    DateComponents result;
    result.year = tables::kLunarFirstYear + index;
    bool leap = lunar.leapMonth && slot == lunar.leapMonth;
    result.month = lunar.leapMonth && slot >= lunar.leapMonth ? slot : slot + 1;
    result.day = offset - lunar.slotStart[std::size_t(slot)] + 1;
    result.hour = leap ? 1 : 0;
    result.minute = lunar.slotDigit[std::size_t(slot)];
    return result;
}

std::optional<DateComponents> GetGLDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || year < tables::kLunarFirstYear || year > tables::kLunarLastYear)
        return std::nullopt;
    int leapMonth = kYears[std::size_t(year - tables::kLunarFirstYear)].leapMonth;
    int slot = month - 1 + (leapMonth >= 1 && leapMonth < month ? 1 : 0);
    return lunarToSolar(year, slot, day);
}

std::optional<DateComponents> GetGLRunDate(int year, int month, int day)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    return lunarToSolar(year, month, day);
}

std::optional<DateComponents> GetGLDat(int year, int month, int day)
{
    return GetGLDate(year, month, day);
}

std::optional<DateComponents> GetGLRunDat(int year, int month, int day)
{
    return GetGLRunDate(year, month, day);
}

DateComponents getDateComponents(Date date)
{
    return { getYear(date), getMonth(date), getDay(date) };
}

std::string FormatMonthOrDay(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return text;
}

namespace {

constexpr std::array<const char*, 12> kMonthNames { "正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬",
    "腊" };
constexpr std::array<const char*, 30> kDayNames { "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八",
    "初九", "初十", "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一", "廿二",
    "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十" };

} // namespace

std::string FormatMonthOrDayy(int month)
{
    return month >= 1 && month <= 12 ? kMonthNames[std::size_t(month - 1)] : "";
}

std::string FormatMonthOrDayyyy(int month)
{
    return month >= 1 && month <= 12 ? std::string("闰") + kMonthNames[std::size_t(month - 1)] : "";
}

std::string FormatMonthOrDayyy(int day)
{
    return day >= 1 && day <= 30 ? kDayNames[std::size_t(day - 1)] : "";
}

} // namespace QKGlobal
