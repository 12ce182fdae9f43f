#include "engine/ChineseDate.h"

#include "engine/ChineseCalendarDB.h"
#include "engine/Invariant.h"
#include "engine/LunarCalendar.h"
#include "engine/SolarDate.h"

#include <chrono>
#include <climits>

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr ChineseDate Epoch { 2000, 1, 1 };
constexpr SolarDate SolarEpoch { 2000, 2, 5 };

// The day count of a date; the pickers' dates and the Gregorian ones meet here. A year or month
// outside the tables throws, as the table look-ups do.
constexpr sys_days dayOf(const ChineseDate& date)
{
    if (date.year < ChineseCalendarDB::FirstYear || date.year > ChineseCalendarDB::LastYear)
        throw ChineseCalendarDB::InvalidParamter {};
    const LunarCalendar::Year& lunar = LunarCalendar::year(date.year);
    if (date.month < 1 || date.month > lunar.monthCount)
        throw ChineseCalendarDB::InvalidParamter {};
    return lunar.newYear + days { lunar.monthStart[std::size_t(date.month - 1)] + date.day - 1 };
}

// The caller keeps `day` inside the tables.
constexpr ChineseDate dateOf(sys_days day)
{
    int year = *LunarCalendar::yearOf(day);
    const LunarCalendar::Year& lunar = LunarCalendar::year(year);
    int offset = int((day - lunar.newYear).count());
    int month = lunar.monthAt(offset);
    return { year, month, offset - lunar.monthStart[std::size_t(month - 1)] + 1 };
}

constexpr sys_days FirstSysDay = LunarCalendar::year(ChineseCalendarDB::FirstYear).newYear;
constexpr sys_days LastSysDay = LunarCalendar::year(ChineseCalendarDB::LastYear).end() - days { 1 };
static_assert(dateOf(FirstSysDay) == ChineseDate(1901, 1, 1));
static_assert(dateOf(LastSysDay) == ChineseDate(2050, 13, 29));
static_assert(dayOf(Epoch) == sys_days { std::chrono::year { 2000 } / 2 / 5 });

} // namespace

bool ChineseDate::IsValidDate() const
{
    if (year < ChineseCalendarDB::FirstYear || year > ChineseCalendarDB::LastYear)
        return false;
    if (month < 1 || month > ChineseCalendarDB::GetYearMonths(year))
        return false;
    return day >= 1 && day <= ChineseCalendarDB::GetMonthDays(year, month);
}

bool ChineseDate::IsPrior(const ChineseDate& ref) const
{
    if (year != ref.year)
        return year < ref.year;
    if (month != ref.month)
        return month < ref.month;
    return day < ref.day;
}

int ChineseDate::YearDay() const
{
    int days = day;
    for (int m = 1; m < month; ++m)
        days += ChineseCalendarDB::GetMonthDays(year, m);
    return days;
}

int ChineseDate::DoDiff(const ChineseDate& ref) const
{
    QK_INVARIANT(!IsPrior(ref));
    return int((dayOf(*this) - dayOf(ref)).count());
}

int ChineseDate::Diff(const ChineseDate& ref) const
{
    return IsPrior(ref) ? -ref.DoDiff(*this) : DoDiff(ref);
}

bool ChineseDate::AdjustDays(int days)
{
    if (days > 0)
        return DoAdjustForward(days);
    if (days == INT_MIN)
        return false;
    if (days < 0)
        return DoAdjustBackward(-days);
    QK_INVARIANT(IsValidDate());
    return true;
}

bool ChineseDate::DoAdjustForward(int n)
{
    QK_INVARIANT(n > 0);
    if (!IsValidDate() || (LastSysDay - dayOf(*this)).count() < n)
        return false;
    *this = dateOf(dayOf(*this) + days { n });
    return true;
}

bool ChineseDate::DoAdjustBackward(int n)
{
    QK_INVARIANT(n > 0);
    if (!IsValidDate() || (dayOf(*this) - FirstSysDay).count() < n)
        return false;
    *this = dateOf(dayOf(*this) - days { n });
    return true;
}

bool ChineseDate::FromYearDay(int days)
{
    if (days < 1 || days > ChineseCalendarDB::GetYearDays(year))
        return false;
    const LunarCalendar::Year& lunar = LunarCalendar::year(year);
    month = lunar.monthAt(days - 1);
    day = days - lunar.monthStart[std::size_t(month - 1)];
    return true;
}

SolarDate ChineseDate::ToSolarDate() const
{
    int days = Diff(Epoch);
    SolarDate tmp = SolarEpoch;
    tmp.AdjustDays(days);
    QK_INVARIANT(tmp.Diff(SolarDate(2000, 2, 5)) == days);
    return tmp;
}
