#include "engine/SolarDate.h"

#include "engine/ChineseDate.h"
#include "engine/Invariant.h"
#include "platform/foundation/Dates.h"

#include <array>
#include <climits>

namespace {

constexpr std::array<int, 12> DaysBeforeMonth = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
constexpr long long DaysPer400Years = 146097;

// Wide enough for any int year and any step, so that no intermediate value overflows.
constexpr long long leapYearsBefore(long long year)
{
    if (year == 0)
        return 0;
    return (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400;
}

long long daysInYear(long long year)
{
    return qk::isLeapYear(year) ? 366 : 365;
}

// Day 1 is 0001-01-01.
long long dayNumber(const SolarDate& date)
{
    return 365LL * (date.year - 1LL) + leapYearsBefore(date.year) + date.YearDay();
}

constexpr SolarDate FirstChineseDay { 1901, 2, 19 };
constexpr SolarDate LastChineseDay { 2051, 2, 10 };
constexpr SolarDate Epoch { 2000, 2, 5 };
constexpr ChineseDate ChineseEpoch { 2000, 1, 1 };

} // namespace

bool SolarDate::IsLeapYear(int year)
{
    return qk::isLeapYear(year);
}

int SolarDate::LeapYearsBefore(int year)
{
    return static_cast<int>(leapYearsBefore(year));
}

int SolarDate::DaysInYear(int year)
{
    return static_cast<int>(daysInYear(year));
}

int SolarDate::DaysInMonth(int year, int month)
{
    return qk::daysInMonth(year, month);
}

bool SolarDate::IsValidDate() const
{
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool SolarDate::IsPrior(const SolarDate& ref) const
{
    if (year != ref.year)
        return year < ref.year;
    if (month != ref.month)
        return month < ref.month;
    return day < ref.day;
}

int SolarDate::YearDay() const
{
    QK_INVARIANT(month >= 1 && month <= 12);
    return DaysBeforeMonth[month - 1] + day + (month > 2 && qk::isLeapYear(year) ? 1 : 0);
}

int SolarDate::DoDiff(const SolarDate& ref) const
{
    QK_INVARIANT(!IsPrior(ref));
    return static_cast<int>(dayNumber(*this) - dayNumber(ref));
}

int SolarDate::Diff(const SolarDate& ref) const
{
    return IsPrior(ref) ? -ref.DoDiff(*this) : DoDiff(ref);
}

bool SolarDate::AdjustDays(int days)
{
    if (days > 0)
        return DoAdjustForward(days);
    // −INT_MIN does not exist, and no date lies that far after 0001-01-01 anyway.
    if (days == INT_MIN)
        return false;
    if (days < 0)
        return DoAdjustBackward(-days);
    QK_INVARIANT(IsValidDate());
    return true;
}

bool SolarDate::DoAdjustForward(int days)
{
    QK_INVARIANT(days > 0);
    // An invalid date has no day number to step from; a year past the int range cannot be stored.
    if (!IsValidDate())
        return false;
    long long t = YearDay() + static_cast<long long>(days);
    long long y = year + 400 * (t / DaysPer400Years);
    t %= DaysPer400Years;
    long long c = y + t / 365;
    long long r = t % 365 - (leapYearsBefore(c) - leapYearsBefore(y));
    if (r <= 0) {
        --c;
        r += daysInYear(c);
    }
    if (c > INT32_MAX)
        return false;
    SolarDate target { static_cast<std::int32_t>(c), 1, 1 };
    target.FromYearDay(static_cast<int>(r));
    QK_INVARIANT(target.IsValidDate());
    *this = target;
    return true;
}

bool SolarDate::DoAdjustBackward(int days)
{
    QK_INVARIANT(days > 0);
    if (!IsValidDate() || dayNumber(*this) - dayNumber(SolarDate { 1, 1, 1 }) < days)
        return false;
    // Distance from the target to the last day of this date's year.
    long long x = DaysInYear(year) - YearDay() + static_cast<long long>(days);
    long long y = year - 400 * (x / DaysPer400Years);
    x %= DaysPer400Years;
    long long k = x / 365;
    long long c = y - k;
    long long leapDays = leapYearsBefore(y + 1) - leapYearsBefore(c + 1);
    long long r = x - 365 * k;
    SolarDate target;
    if (leapDays > r) {
        target = SolarDate { static_cast<std::int32_t>(c + 1), 1, 1 };
        target.FromYearDay(static_cast<int>(leapDays - r));
    } else {
        target = SolarDate { static_cast<std::int32_t>(c), 1, 1 };
        target.FromYearDay(static_cast<int>(leapDays - r + daysInYear(c)));
    }
    QK_INVARIANT(target.IsValidDate());
    *this = target;
    return true;
}

bool SolarDate::FromYearDay(int days)
{
    if (days < 1 || days > DaysInYear(year))
        return false;
    int m = 12;
    while (DaysBeforeMonth[m - 1] >= days)
        --m;
    int d = days - DaysBeforeMonth[m - 1];
    if (m >= 3 && qk::isLeapYear(year)) {
        --d;
        if (d == 0) {
            --m;
            d = qk::daysInMonth(year, m);
        }
    }
    month = m;
    day = d;
    return true;
}

bool SolarDate::ToChineseDate(ChineseDate& out) const
{
    // An impossible date such as February 30 would otherwise pass for a day of the following month.
    if (!IsValidDate() || IsPrior(FirstChineseDay) || LastChineseDay.IsPrior(*this))
        return false;
    int days = Diff(Epoch);
    ChineseDate tmp = ChineseEpoch;
    tmp.AdjustDays(days);
    QK_INVARIANT(tmp.Diff(ChineseDate(2000, 1, 1)) == days);
    out = tmp;
    return true;
}
