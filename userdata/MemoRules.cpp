#include "userdata/MemoRules.h"

#include "engine/QKGlobalLunar.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace MemoRules {

Day Day::of(qk::CivilDate date)
{
    Day day;
    day.date = date;
    if (auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day))
        day.lunar = { lunar->year, lunar->month, lunar->day };
    day.weekday = qk::weekdaySundayFirst(date);
    return day;
}

std::vector<Day> Day::ofMonth(int year, int month, int dayCount)
{
    std::vector<Day> days;
    days.reserve(std::size_t(std::max(dayCount, 0)));
    // Within a lunar month the next day is one day on; a new month is converted afresh.
    std::optional<QKGlobal::DateComponents> lunar;
    int weekday = 0;
    for (int d = 1; d <= dayCount; ++d) {
        if (lunar && lunar->day < (lunar->minute ? 30 : 29))
            ++lunar->day;
        else
            lunar = QKGlobal::GetNLDate(year, month, d);
        Day day;
        day.date = { year, month, d };
        if (lunar)
            day.lunar = { lunar->year, lunar->month, lunar->day };
        weekday = d == 1 ? qk::weekdaySundayFirst(day.date) : weekday % 7 + 1;
        day.weekday = weekday;
        days.push_back(day);
    }
    return days;
}

bool notAfterEnd(const BmemoRow& row, qk::CivilDate day)
{
    if (row.lastTimeSet == 0)
        return true;
    auto occurrence = qk::dateFrom(day.year, day.month, day.day, row.startHour(), row.startMinute());
    return static_cast<std::int64_t>(std::floor(occurrence.timeIntervalSince1970())) <= row.lastTimeSet;
}

bool fallsOnRuleDay(const BmemoRow& row, MemoCycle rule, const Day& day)
{
    switch (rule) {
    case MemoCycle::Weekly:
        return day.weekday == row.dayOfWeek;
    case MemoCycle::Monthly:
        return day.date.day == row.start.day;
    case MemoCycle::Yearly:
        return day.date.month == row.start.month && day.date.day == row.start.day;
    case MemoCycle::LunarMonthly:
        return day.lunar.day == row.lunarStart.day;
    case MemoCycle::LunarYearly:
        return day.lunar.month == row.lunarStart.month && day.lunar.day == row.lunarStart.day;
    default:
        return true;
    }
}

bool occursOn(const BmemoRow& row, MemoCycle rule, const Day& day)
{
    if (day.date < row.start)
        return false;
    if (rule != MemoCycle::Once && !notAfterEnd(row, day.date))
        return false;
    // Whole days from the start day, counted on the calendar so a daylight-saving day counts one;
    // only the rules that repeat by a count of days ask.
    auto every
        = [&](long long period) { return period > 0 && (day.date.days() - row.start.days()).count() % period == 0; };
    int interval = row.interval.value_or(0);
    switch (rule) {
    case MemoCycle::Once:
        return day.date == row.start;
    case MemoCycle::Daily:
        return true;
    case MemoCycle::Weekly:
    case MemoCycle::Monthly:
    case MemoCycle::Yearly:
    case MemoCycle::LunarMonthly:
    case MemoCycle::LunarYearly:
        return fallsOnRuleDay(row, rule, day);
    case MemoCycle::EveryNDays:
        return every(interval);
    case MemoCycle::EveryNWeeks:
        return every(7LL * interval);
    case MemoCycle::NthWeekday:
        break;
    }
    return false;
}

} // namespace MemoRules
