/*
 * Turns civil dates into weeks, strip columns, pages and sortable numbers or texts, and back
 * again. The functions keep no state; a Cycle holds three anchors that turn moves together. Text
 * passes through monthDayNumber or keyNumber before a date is built from it, so malformed text
 * ends as an empty optional. The numbers follow calendar order, within one year for the month-day
 * form, which lets sectionFor, beforeWeek and reachedWeekEnd compare them as plain integers.
 */
#include "info/DayListWeeks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DayListWeeks {

namespace {

bool allDigits(const std::string& text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

Week weekOf(qk::CivilDate date)
{
    // The column counts from 1, so one is taken off: a Wednesday is column 4 and its Sunday lies 3
    // days back, while a Sunday steps back 0 days.
    qk::CivilDate sunday = qk::addDays(date, -(qk::weekdaySundayFirst(date) - 1));
    Week week;
    for (int k = 0; k < 7; ++k)
        week[std::size_t(k)] = qk::addDays(sunday, k);
    return week;
}

int columnOf(qk::CivilDate date)
{
    return qk::weekdaySundayFirst(date);
}

int columnIn(const Week& week, qk::CivilDate date)
{
    auto found = std::find(week.begin(), week.end(), date);
    return found == week.end() ? 0 : int(found - week.begin()) + 1;
}

Cycle Cycle::around(qk::CivilDate date)
{
    return Cycle { { qk::addDays(date, -7), date, qk::addDays(date, 7) } };
}

Week Cycle::weekOnPage(int page) const
{
    // A page outside 0 to 2 is read as the nearest one, which keeps the index inside the array.
    return weekOf(anchors[std::size_t(std::clamp(page, 0, 2))]);
}

void Cycle::turn(int page)
{
    // Two anchors are kept and one new one is made, so the week spacing holds: anchors on the 7th,
    // 14th and 21st become the 14th, 21st and 28th on page 2.
    if (page == 2)
        anchors = { anchors[1], anchors[2], qk::addDays(anchors[2], 7) };
    else if (page == 0)
        anchors = { qk::addDays(anchors[0], -7), anchors[0], anchors[1] };
}

int pageAt(double offsetX, double width)
{
    if (width <= 0)
        return 1;
    // The page changes at half a width. With a width of 320, offset 159 gives page 0, 160 to 479
    // give page 1, and 480 or more gives page 2.
    return std::clamp(int(std::floor((offsetX - width / 2) / width)) + 1, 0, 2);
}

double circleX(double stripWidth, int column)
{
    double w = stripWidth / 7;
    // Column centre less the circle's radius of 16: on a 350 wide strip column 1 gives 50 - 25 -
    // 16 = 9, and column 0 gives -41, so its right edge is at -9.
    return column * w - w / 2 - 16;
}

std::optional<int> monthDayNumber(const std::string& monthDay)
{
    if (!allDigits(monthDay, 4))
        return std::nullopt;
    // Four digits make 9999 at most, so the conversion can neither throw nor overflow.
    return std::stoi(monthDay);
}

std::optional<long long> keyNumber(const std::string& key)
{
    if (!allDigits(key, 8))
        return std::nullopt;
    return std::stoll(key);
}

int monthDayNumber(qk::CivilDate date)
{
    return date.month * 100 + date.day;
}

std::string monthDayText(qk::CivilDate date)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", date.month % 100, date.day % 100);
    return text;
}

std::string keyText(qk::CivilDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

std::optional<qk::CivilDate> dateOfMonthDay(const std::string& monthDay, int year)
{
    auto number = monthDayNumber(monthDay);
    if (!number)
        return std::nullopt;
    qk::CivilDate date { year, *number / 100, *number % 100 };
    // Must come before the validity check, which would otherwise reject the day in a common year.
    if (date.month == 2 && date.day == 29 && !qk::isLeapYear(year)) {
        int earlier = year - 1, later = year + 1;
        while (!qk::isLeapYear(earlier))
            --earlier;
        while (!qk::isLeapYear(later))
            ++later;
        // For 2023 the choice is 2020 or 2024 and 2024 is nearer; for 2022 both are two years off
        // and 2020 wins.
        date.year = year - earlier <= later - year ? earlier : later;
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<qk::CivilDate> dateOfKey(const std::string& key)
{
    auto number = keyNumber(key);
    if (!number)
        return std::nullopt;
    // 20240229 splits into 2024, 2 and 29.
    qk::CivilDate date { int(*number / 10000), int(*number / 100 % 100), int(*number % 100) };
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<int> sectionFor(const std::vector<long long>& sectionValues, long long value)
{
    if (sectionValues.empty())
        return std::nullopt;
    // The values must ascend for the first match to be the nearest day: in 101, 105, 110 the value
    // 103 gives section 1, and 200 falls through to section 2.
    for (std::size_t s = 0; s < sectionValues.size(); ++s) {
        if (sectionValues[s] >= value)
            return int(s);
    }
    return int(sectionValues.size()) - 1;
}

bool beforeWeek(int day, int sunday)
{
    // Day 103 against Sunday 1228 is smaller as a number but later in time, so it does not count
    // as before.
    bool yearWrap = day >= 100 && day <= 199 && sunday >= 1200 && sunday <= 1299;
    return day < sunday && !yearWrap;
}

bool reachedWeekEnd(int day, int saturday)
{
    // Day 1230 against Saturday 103 is larger as a number but earlier in time, so it has not
    // reached the end.
    bool yearWrap = day >= 1200 && day <= 1299 && saturday >= 100 && saturday <= 199;
    return day >= saturday && !yearWrap;
}

} // namespace DayListWeeks
