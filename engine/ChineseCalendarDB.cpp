#include "engine/ChineseCalendarDB.h"

#include "engine/LunarCalendar.h"

#include <array>
#include <chrono>
#include <cstdint>

// The pickers read the program's one lunar calendar (engine/LunarCalendar.h) in their own shapes: a
// month-size mask and a leap month per lunar year, a byte of term days per Gregorian month. The rows
// below are the ones the pickers are known by. Where older tables put a month one day off (1914,
// 1915, 1916 and 1920, computed for the Beijing meridian; 1989, 2013 and 2025, new moons within
// minutes of midnight) or a term one day off (大暑 2033, 立秋 2034, 白露 2050), the rows hold the
// official calendar.

namespace {

static_assert(
    LunarCalendar::hasYear(ChineseCalendarDB::FirstYear) && LunarCalendar::hasYear(ChineseCalendarDB::LastYear));
static_assert(ChineseCalendarDB::FirstYear >= LunarCalendar::FirstTermYear
    && ChineseCalendarDB::LastYear <= LunarCalendar::LastTermYear);

// Bit m − 1 set: month m of the year (in sequence, leap month included) has 30 days.
constexpr std::uint16_t monthSizeMask(int year)
{
    const LunarCalendar::Year& lunar = LunarCalendar::year(year);
    std::uint16_t mask = 0;
    for (int m = 0; m < lunar.monthCount; ++m) {
        if (lunar.monthDays[std::size_t(m)] == 30)
            mask = std::uint16_t(mask | (1u << m));
    }
    return mask;
}

// High nibble: the day of the month's first term; low nibble plus 15: the day of its second.
constexpr std::uint8_t termByte(int year, int month)
{
    auto days = LunarCalendar::solarTermDays(year, month);
    return std::uint8_t((days->first << 4) | (days->second - 15));
}

using Row = std::array<std::uint8_t, 12>;
constexpr Row termRow(int year)
{
    Row row {};
    for (int month = 1; month <= 12; ++month)
        row[std::size_t(month - 1)] = termByte(year, month);
    return row;
}

constexpr bool termDaysPlausible()
{
    for (int year = ChineseCalendarDB::FirstYear; year <= ChineseCalendarDB::LastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            auto days = LunarCalendar::solarTermDays(year, month);
            if (days->first < 3 || days->first > 9 || days->second < 18 || days->second > 24)
                return false;
        }
    }
    return true;
}

constexpr long daysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to)
{
    return (std::chrono::sys_days { to } - std::chrono::sys_days { from }).count();
}

constexpr long daysOfYears(int firstYear, int lastYear)
{
    long days = 0;
    for (int year = firstYear; year <= lastYear; ++year)
        days += LunarCalendar::year(year).length();
    return days;
}

using namespace std::chrono_literals;
static_assert(monthSizeMask(1901) == 0x0752 && LunarCalendar::year(1901).leapMonth == 0);
static_assert(
    monthSizeMask(1902) == 0x0EA5 && monthSizeMask(1903) == 0x164A && LunarCalendar::year(1903).leapMonth == 5);
static_assert(monthSizeMask(1914) == 0x14AB && LunarCalendar::year(1914).leapMonth == 5);
static_assert(monthSizeMask(2020) == 0x152E && LunarCalendar::year(2020).leapMonth == 4);
static_assert(monthSizeMask(2025) == 0x0EA5 && LunarCalendar::year(2025).leapMonth == 6);
static_assert(monthSizeMask(2033) == 0x1752 && LunarCalendar::year(2033).leapMonth == 11);
static_assert(LunarCalendar::year(2033).length() == 384);
static_assert(monthSizeMask(2050) == 0x0DAA && LunarCalendar::year(2050).leapMonth == 3);
// Lunar 1901 begins on 1901-02-19, 2000 on 2000-02-05 (the pickers' epoch), 2033 on 2033-01-31, and
// lunar 2050 ends on 2051-02-10.
static_assert(LunarCalendar::year(1901).newYear == std::chrono::sys_days { 1901y / 2 / 19 });
static_assert(daysOfYears(1901, 1999) == daysBetween(1901y / 2 / 19, 2000y / 2 / 5));
static_assert(daysOfYears(1901, 2032) == daysBetween(1901y / 2 / 19, 2033y / 1 / 31));
static_assert(daysOfYears(1901, 2050) == daysBetween(1901y / 2 / 19, 2051y / 2 / 11));
static_assert(termDaysPlausible());
static_assert(termRow(1901) == Row { 0x66, 0x44, 0x66, 0x56, 0x67, 0x67, 0x88, 0x89, 0x89, 0x99, 0x88, 0x87 });
static_assert(termRow(2000) == Row { 0x66, 0x44, 0x55, 0x45, 0x56, 0x56, 0x77, 0x78, 0x78, 0x88, 0x77, 0x76 });
static_assert(termRow(2020) == Row { 0x65, 0x44, 0x55, 0x44, 0x55, 0x56, 0x67, 0x77, 0x77, 0x88, 0x77, 0x76 });
static_assert(termRow(2033) == Row { 0x55, 0x33, 0x55, 0x45, 0x56, 0x56, 0x77, 0x78, 0x78, 0x88, 0x77, 0x76 });
static_assert(termRow(2034) == Row { 0x55, 0x43, 0x55, 0x55, 0x56, 0x56, 0x78, 0x78, 0x78, 0x88, 0x77, 0x77 });
static_assert(termRow(2050) == Row { 0x55, 0x33, 0x55, 0x45, 0x56, 0x56, 0x77, 0x78, 0x78, 0x88, 0x77, 0x77 });

// The cycle number of 1901 (辛丑) and its era.
constexpr int EraBase = 76;
constexpr int CycleBase = 38;

const LunarCalendar::Year& checkedYear(int year)
{
    if (year < ChineseCalendarDB::FirstYear || year > ChineseCalendarDB::LastYear)
        throw ChineseCalendarDB::InvalidParamter {};
    return LunarCalendar::year(year);
}

} // namespace

int ChineseCalendarDB::GetLeapMonth(int year)
{
    return checkedYear(year).leapMonth;
}

int ChineseCalendarDB::GetYearMonths(int year)
{
    return checkedYear(year).monthCount;
}

int ChineseCalendarDB::GetMonthDays(int year, int month)
{
    const LunarCalendar::Year& lunar = checkedYear(year);
    if (month < 1 || month > lunar.monthCount)
        throw InvalidParamter {};
    return lunar.monthDays[std::size_t(month - 1)];
}

int ChineseCalendarDB::GetYearDays(int year)
{
    return checkedYear(year).length();
}

ChineseCalendarDB::EraAndJiazi ChineseCalendarDB::GetEraAndJiazi(int year)
{
    checkedYear(year);
    int n = CycleBase + (year - FirstYear);
    int jiazi = n % 60 == 0 ? 60 : n % 60;
    int era = EraBase + n / 60 - (n >= 60 && n % 60 == 0 ? 1 : 0);
    return { era, jiazi };
}

int ChineseCalendarDB::GetSolarTermDay(int year, int term)
{
    checkedYear(year);
    if (term < 1 || term > 24)
        throw InvalidParamter {};
    auto days = LunarCalendar::solarTermDays(year, (term + 1) / 2);
    return term % 2 ? days->first : days->second;
}
