#include "engine/ChineseDate.h"

#include "engine/ChineseCalendarDB.h"
#include "engine/Invariant.h"
#include "engine/SolarDate.h"

#include <climits>

namespace {

constexpr ChineseDate FirstDay { ChineseCalendarDB::FirstYear, 1, 1 };
constexpr ChineseDate LastDay { ChineseCalendarDB::LastYear, 13, 29 };
constexpr ChineseDate Epoch { 2000, 1, 1 };
constexpr SolarDate SolarEpoch { 2000, 2, 5 };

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
    int days = 0;
    for (int y = ref.year; y < year; ++y)
        days += ChineseCalendarDB::GetYearDays(y);
    return days + YearDay() - ref.YearDay();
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

bool ChineseDate::DoAdjustForward(int days)
{
    QK_INVARIANT(days > 0);
    if (LastDay.IsPrior(*this) || LastDay.DoDiff(*this) < days)
        return false;
    ChineseDate target = *this;
    int t = YearDay() + days;
    while (t > ChineseCalendarDB::GetYearDays(target.year)) {
        t -= ChineseCalendarDB::GetYearDays(target.year);
        ++target.year;
    }
    target.FromYearDay(t);
    *this = target;
    return true;
}

bool ChineseDate::DoAdjustBackward(int days)
{
    QK_INVARIANT(days > 0);
    if (IsPrior(FirstDay) || DoDiff(FirstDay) < days)
        return false;
    ChineseDate target = *this;
    // Distance from the target to the last day of the current year: a target that is the last day of an
    // earlier year lands on that day rather than on day 0 of the year after.
    int r = days + ChineseCalendarDB::GetYearDays(year) - YearDay();
    while (r >= ChineseCalendarDB::GetYearDays(target.year)) {
        r -= ChineseCalendarDB::GetYearDays(target.year);
        --target.year;
    }
    target.FromYearDay(ChineseCalendarDB::GetYearDays(target.year) - r);
    *this = target;
    return true;
}

bool ChineseDate::FromYearDay(int days)
{
    if (days < 1 || days > ChineseCalendarDB::GetYearDays(year))
        return false;
    int m = 1;
    while (days > ChineseCalendarDB::GetMonthDays(year, m)) {
        days -= ChineseCalendarDB::GetMonthDays(year, m);
        ++m;
    }
    month = m;
    day = days;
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
