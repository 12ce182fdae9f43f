#include "engine/QKGlobalLunar.h"

#include "engine/LunarCalendar.h"
#include "engine/QKGlobalSettings.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace QKGlobal {

namespace {

using namespace std::chrono;
using tables::LunarYearTable19;

constexpr std::string_view rowOf(int lunarYear)
{
    return LunarYearTable19[std::size_t(lunarYear - tables::kLunarFirstYear)];
}
static_assert(rowOf(1901) == "0100101011100000219");
static_assert(rowOf(2020) == "0111010010101040125");
static_assert(rowOf(2033) == "0100101011101110131"); // leap month after month 11
static_assert(rowOf(2100) == "1101010100100000209");

// The grid and the pickers ask for days up to the end of 2172, where the last lunar year is still
// running.
constexpr sys_days kLastDay = sys_days { year { tables::kLunarLastYear } / 12 / 31 };
static_assert(LunarCalendar::endDay() > kLastDay);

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

// Day `day` of month `sequence` (leap month counted in place); empty for a day the month does not have.
std::optional<DateComponents> lunarToSolar(const LunarCalendar::Year& lunar, int sequence, int day)
{
    if (day < 1 || day > lunar.monthDays[std::size_t(sequence - 1)])
        return std::nullopt;
    return solarComponents(lunar.newYear + days { lunar.monthStart[std::size_t(sequence - 1)] + day - 1 });
}

// The years as the solar-to-lunar conversion reads them, packed small: days asked in scattered
// order meet a year the cache does not hold at nearly every call, and the whole table fits the
// first-level cache in this form.
struct PackedYear {
    std::int32_t newYear = 0; // days since 1970-01-01
    std::int16_t leapMonth = 0;
    std::array<std::int16_t, 14> monthStart {};
};

constexpr auto kPackedYears = [] {
    std::array<PackedYear, std::size_t(LunarCalendar::LastYear - LunarCalendar::FirstYear + 1)> packed {};
    for (int y = LunarCalendar::FirstYear; y <= LunarCalendar::LastYear; ++y) {
        const LunarCalendar::Year& year = LunarCalendar::year(y);
        PackedYear& to = packed[std::size_t(y - LunarCalendar::FirstYear)];
        to.newYear = std::int32_t(year.newYear.time_since_epoch().count());
        to.leapMonth = std::int16_t(year.leapMonth);
        for (std::size_t m = 0; m < to.monthStart.size(); ++m)
            to.monthStart[m] = std::int16_t(year.monthStart[m]);
        // Past the last month the year's length stands in every place, so that a month's length is
        // one start from the next.
        for (std::size_t m = std::size_t(year.monthCount) + 1; m < to.monthStart.size(); ++m)
            to.monthStart[m] = std::int16_t(year.length());
    }
    return packed;
}();

constexpr const PackedYear& packedYear(int lunarYear)
{
    return kPackedYears[std::size_t(lunarYear - LunarCalendar::FirstYear)];
}

// Every packed year agrees with the year it was packed from.
constexpr bool packedYearsAgree()
{
    for (int y = LunarCalendar::FirstYear; y <= LunarCalendar::LastYear; ++y) {
        const LunarCalendar::Year& year = LunarCalendar::year(y);
        const PackedYear& packed = packedYear(y);
        if (packed.newYear != year.newYear.time_since_epoch().count() || packed.leapMonth != year.leapMonth)
            return false;
        for (int m = 0; m < year.monthCount; ++m) {
            if (packed.monthStart[std::size_t(m)] != year.monthStart[std::size_t(m)]
                || packed.monthStart[std::size_t(m) + 1] - packed.monthStart[std::size_t(m)]
                    != year.monthDays[std::size_t(m)])
                return false;
        }
    }
    return true;
}
static_assert(packedYearsAgree());

} // namespace

std::optional<DateComponents> GetNLDate(int year, int month, int day)
{
    auto date = solarDay(year, month, day);
    if (!date || *date < LunarCalendar::firstDay() || *date > kLastDay)
        return std::nullopt;
    // A day past the end of its month rolls over within its year, and the new year falls in January
    // or February: the lunar year is the given year or the one before, with no calendar split of
    // the day count.
    auto days = std::int32_t(date->time_since_epoch().count());
    int lunarYear = days < packedYear(year).newYear ? year - 1 : year;
    const PackedYear& lunar = packedYear(lunarYear);
    int offset = days - lunar.newYear;
    // The month in sequence, counted without a branch (see LunarCalendar::Year::monthAt).
    int sequence = 1;
    for (std::size_t k = 1; k <= 12; ++k)
        sequence += offset >= lunar.monthStart[k] ? 1 : 0;
    int start = lunar.monthStart[std::size_t(sequence - 1)];
    int leapMonth = lunar.leapMonth;
    DateComponents result;
    result.year = lunarYear;
    result.month = leapMonth && sequence > leapMonth ? sequence - 1 : sequence;
    result.day = offset - start + 1;
    result.hour = leapMonth && sequence == leapMonth + 1 ? 1 : 0;
    result.minute = lunar.monthStart[std::size_t(sequence)] - start - 29;
    return result;
}

std::optional<DateComponents> GetGLDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || !LunarCalendar::hasYear(year))
        return std::nullopt;
    const LunarCalendar::Year& lunar = LunarCalendar::year(year);
    return lunarToSolar(lunar, lunar.sequenceOf(month), day);
}

std::optional<DateComponents> GetGLRunDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || !LunarCalendar::hasYear(year))
        return std::nullopt;
    const LunarCalendar::Year& lunar = LunarCalendar::year(year);
    if (lunar.leapMonth != month)
        return std::nullopt;
    return lunarToSolar(lunar, month + 1, day);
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
    if (month < 1 || month > 12)
        return "";
    // The twelfth month's name, like the leap mark, follows the script the captions are read in.
    return month == 12 && GetJTType() == 1 ? "臘" : kMonthNames[std::size_t(month - 1)];
}

std::string FormatMonthOrDayyyy(int month)
{
    const char* leap = GetJTType() == 1 ? "閏" : "闰";
    return month >= 1 && month <= 12 ? leap + FormatMonthOrDayy(month) : "";
}

std::string FormatMonthOrDayyy(int day)
{
    return day >= 1 && day <= 30 ? kDayNames[std::size_t(day - 1)] : "";
}

} // namespace QKGlobal
