#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string_view>

// The compiled-in festival calendar of every region: the fixed solar and lunar dates, the
// holidays that move with the weekday or with Easter, and the short per-year tables. The yearly
// festival lists read these tables directly; the built-in festival rows of the seed user database
// are generated from them, so the month grid and the day lists show the same festivals.
namespace QKGlobal::FestivalTables {

// A date written MMDD (solar, or lunar month and day) → festival caption key.
struct DateKey {
    std::string_view date;
    std::string_view key;
};

struct Region {
    std::string_view key; // region key of the yearly lists ("QKGJ_CN", "QKGJ_GJ", …)
    std::string_view rowRegionKey; // region key whose FestivalRegionCode the festival rows carry
    std::span<const DateKey> solar;
    std::span<const DateKey> lunar;
};

// In the order the yearly list walks them.
std::span<const Region> regions();
const Region* region(std::string_view key);

// The solar date in the solar year `year` of a lunar date key MMDD: the date in lunar year `year`,
// or in the lunar year before when that one falls into the next solar year. A day of 30 or more
// is the last day of the month, kept on the 29th in a short month (New Year's Eve is keyed
// "1231"). None outside the lunar table.
std::optional<std::chrono::year_month_day> solarDateInYear(int year, std::string_view lunarDate);
// Whether the key names the last day of a lunar month, which moves between the 29th and the 30th.
bool isLastDayOfLunarMonth(std::string_view lunarDate);

enum class WeekdayRule {
    FirstMonday,
    SecondMonday,
    ThirdMonday,
    LastMonday,
    MondayOnOrBefore25th,
    FourthThursday,
    FirstFriday,
    SecondSunday,
    ThirdSunday,
    FourthSunday,
    LastSunday,
    SecondWednesday,
    SecondThursday,
};

// Day of the month on which the rule falls in that year.
int dayOfRule(WeekdayRule rule, int year, int month);
// The same from the weekday of the month's 1st (1 Monday … 7 Sunday) and the month's length.
int dayOfRuleInMonth(WeekdayRule rule, int firstWeekday, int daysInMonth);

// The same rule as an occurrence of a weekday: week_of_month (1-5) and day_of_week (1 Sunday …
// 7 Saturday). None for rules that count from the month's end or from a day.
struct WeekOfMonth {
    int weekOfMonth;
    int dayOfWeek;
};
std::optional<WeekOfMonth> weekOfMonthOf(WeekdayRule rule);

struct WeekdayHoliday {
    std::string_view region;
    std::string_view key;
    int month;
    WeekdayRule rule;
};
std::span<const WeekdayHoliday> weekdayHolidays();
// The weekday holidays of the yearly list's fixed table, without Mother's and Father's Day: the
// ones the month writers and the day look-ups of a region add to its dictionaries.
bool isRegionWeekdayHoliday(const WeekdayHoliday& holiday);
// World days that fall on a weekday of a month (region "QKGJ_GJ"); only the month writers and
// the day look-ups use them.
std::span<const WeekdayHoliday> worldWeekdayDays();

// Holidays that keep their distance from Easter Sunday. Easter Sunday and Monday are listed only
// for the region's own list; Good Friday also in the list of all regions.
struct EasterHoliday {
    std::string_view region;
    std::string_view key;
    int daysFromEaster;
    bool inListOfAll;
};
std::span<const EasterHoliday> easterHolidays();

// Easter Sunday and Good Friday are tabled for these years.
inline constexpr int kEasterFirstYear = 2005;
inline constexpr int kEasterLastYear = 2107;
// Western Easter Sunday of the Gregorian calendar (the anonymous Gregorian computus) as
// month * 100 + day.
constexpr int easterSunday(int year)
{
    int a = year % 19;
    int b = year / 100;
    int c = year % 100;
    int d = b / 4;
    int e = b % 4;
    int f = (b + 8) / 25;
    int g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30;
    int i = c / 4;
    int k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    int month = (h + l - 7 * m + 114) / 31;
    int day = (h + l - 7 * m + 114) % 31 + 1;
    return month * 100 + day;
}

// Holidays whose dates are announced year by year.
struct YearDateKey {
    int year;
    std::string_view key;
    std::string_view date;
};
// Islamic festivals (QKGJ_YSLJ), 2013-2016; listed for that region's own list only.
std::span<const YearDateKey> islamicHolidays();
inline constexpr std::string_view kIslamicRegion = "QKGJ_YSLJ";
// Singapore's moving public holidays, 2010-2013.
std::span<const YearDateKey> singaporeHolidays();
inline constexpr std::string_view kSingaporeRegion = "QKGJ_XJP";

// The first year in which a region keeps a festival: a day made by a law, a proclamation or a
// change of sovereignty is kept from the year it took effect. 0 for festivals older than every
// table.
int firstYearOf(std::string_view region, std::string_view key);
struct FirstYear {
    std::string_view region; // region key of the yearly lists
    std::string_view key;
    int year;
};
std::span<const FirstYear> firstYears();
inline bool keptInYear(std::string_view region, std::string_view key, int year)
{
    return year >= firstYearOf(region, key);
}

// The nines and dog days that begin in a solar month, with their entry (group, index) of the
// nines table, in the order the day lists add them.
struct NineDay {
    int month;
    std::string_view key;
    int group;
    int index;
};
std::span<const NineDay> nineDays();
// Caption keys of the first and second solar term of a month (1-12).
std::array<std::string_view, 2> termKeys(int month);

// Regions whose yearly list carries Qingming and the winter solstice.
bool listsTermFestivals(std::string_view regionKey);

} // namespace QKGlobal::FestivalTables
