#include "platform/foundation/Dates.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace qk {

namespace {

using namespace std::chrono;

constexpr long long secondsPerDay = 86400;

long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Whole seconds and the fraction in [0, 1); a non-finite instant reads as the epoch.
std::pair<long long, double> split(double seconds)
{
    if (!std::isfinite(seconds))
        return { 0, 0.0 };
    double whole = std::floor(seconds);
    return { static_cast<long long>(whole), seconds - whole };
}

DateComponents fromFields(CivilDate date, long long secondOfDay, double fraction)
{
    DateComponents result;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    result.hour = int(secondOfDay / 3600);
    result.minute = int(secondOfDay / 60 % 60);
    result.second = double(secondOfDay % 60) + fraction;
    result.weekday = weekdaySundayFirst(date);
    return result;
}

} // namespace

// Civil dates -----------------------------------------------------------------------------------

CivilDate CivilDate::fromDays(sys_days days)
{
    year_month_day ymd(days);
    return { int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())) };
}

sys_days CivilDate::days() const
{
    long long months = (long long)year * 12 + (month - 1);
    auto y = std::chrono::year(int(floorDiv(months, 12)));
    auto m = std::chrono::month(unsigned(months - floorDiv(months, 12) * 12 + 1));
    return sys_days(y / m / 1) + std::chrono::days(day - 1);
}

bool CivilDate::isValid() const
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool isLeapYear(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(long long year, int month)
{
    static constexpr int kDays[12] { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

CivilDate addDays(CivilDate date, long long days)
{
    return CivilDate::fromDays(date.days() + std::chrono::days(days));
}

CivilDate addMonths(CivilDate date, long long months)
{
    long long total = (long long)date.year * 12 + (date.month - 1) + months;
    int year = int(floorDiv(total, 12));
    int month = int(total - floorDiv(total, 12) * 12 + 1);
    return { year, month, std::min(date.day, daysInMonth(year, month)) };
}

CivilDate addYears(CivilDate date, long long years)
{
    return addMonths(date, years * 12);
}

int dayOfYear(CivilDate date)
{
    return int((date.days() - CivilDate { date.year, 1, 1 }.days()).count()) + 1;
}

int weekdaySundayFirst(CivilDate date)
{
    return int(weekday(date.days()).c_encoding()) + 1;
}

int weekdayMondayFirst(CivilDate date)
{
    return int(weekday(date.days()).iso_encoding());
}

namespace {

// The first day of week 1 of `year`.
sys_days firstWeekStart(int year, int firstWeekday, int minimumDays)
{
    sys_days january1 = CivilDate { year, 1, 1 }.days();
    int offset = (weekdaySundayFirst({ year, 1, 1 }) - firstWeekday + 7) % 7;
    sys_days start = january1 - std::chrono::days(offset);
    return 7 - offset >= minimumDays ? start : start + std::chrono::days(7);
}

} // namespace

int weekOfYear(CivilDate date, int firstWeekday, int minimumDaysInFirstWeek)
{
    firstWeekday = std::clamp(firstWeekday, 1, 7);
    minimumDaysInFirstWeek = std::clamp(minimumDaysInFirstWeek, 1, 7);
    sys_days day = date.days();
    if (day >= firstWeekStart(date.year + 1, firstWeekday, minimumDaysInFirstWeek))
        return 1;
    sys_days start = firstWeekStart(date.year, firstWeekday, minimumDaysInFirstWeek);
    if (day < start)
        start = firstWeekStart(date.year - 1, firstWeekday, minimumDaysInFirstWeek);
    return int((day - start).count() / 7) + 1;
}

int isoWeekOfYear(CivilDate date)
{
    return weekOfYear(date, 2, 4);
}

// Time zones and wall-clock times -------------------------------------------------------------------

TimeZone TimeZone::local()
{
    return TimeZone();
}

TimeZone TimeZone::fixed(int secondsFromGMT)
{
    TimeZone zone;
    zone.m_fixedOffset = secondsFromGMT;
    return zone;
}

int TimeZone::secondsFromGMT(Date date) const
{
    if (m_fixedOffset)
        return *m_fixedOffset;
    std::time_t whole = std::time_t(split(date.timeIntervalSince1970()).first);
    std::tm fields {};
    ::tzset(); // follow a TZ changed since the last call
    if (!::localtime_r(&whole, &fields))
        return 0;
    return int(fields.tm_gmtoff);
}

DateComponents components(Date date, TimeZone zone)
{
    auto [whole, fraction] = split(date.timeIntervalSince1970());
    long long shifted = whole + zone.secondsFromGMT(date);
    long long days = floorDiv(shifted, secondsPerDay);
    return fromFields(CivilDate::fromDays(sys_days(std::chrono::days(days))), shifted - days * secondsPerDay, fraction);
}

Date dateFrom(int year, int month, int day, int hour, int minute, double second, TimeZone zone)
{
    auto [wholeSecond, fraction] = split(second);
    long long wallSeconds = (long long)CivilDate { year, month, day }.days().time_since_epoch().count() * secondsPerDay
        + (long long)hour * 3600 + (long long)minute * 60 + wholeSecond;
    if (!zone.isLocal())
        return Date(double(wallSeconds - zone.secondsFromGMT(Date())) + fraction);

    // Let the C library find the offset, daylight saving included. The civil date was already
    // normalised above, so mktime sees ordinary fields.
    long long days = floorDiv(wallSeconds, secondsPerDay);
    long long secondOfDay = wallSeconds - days * secondsPerDay;
    CivilDate civil = CivilDate::fromDays(sys_days(std::chrono::days(days)));
    std::tm fields {};
    fields.tm_year = civil.year - 1900;
    fields.tm_mon = civil.month - 1;
    fields.tm_mday = civil.day;
    fields.tm_hour = int(secondOfDay / 3600);
    fields.tm_min = int(secondOfDay / 60 % 60);
    fields.tm_sec = int(secondOfDay % 60);
    fields.tm_isdst = -1;
    fields.tm_wday = -1; // mktime may legitimately return -1; an untouched tm_wday tells a failure
    std::time_t result = std::mktime(&fields);
    if (fields.tm_wday == -1)
        return Date(double(wallSeconds) + fraction);
    return Date(double(result) + fraction);
}

Date dateFrom(CivilDate date, TimeZone zone)
{
    return dateFrom(date.year, date.month, date.day, 0, 0, 0, zone);
}

Date startOfDay(Date date, TimeZone zone)
{
    DateComponents fields = components(date, zone);
    return dateFrom(fields.year, fields.month, fields.day, 0, 0, 0, zone);
}

CFGregorianDate gregorianDate(Date date, TimeZone zone)
{
    DateComponents fields = components(date, zone);
    return { fields.year, std::int8_t(fields.month), std::int8_t(fields.day), std::int8_t(fields.hour),
        std::int8_t(fields.minute), fields.second };
}

Date absoluteTime(const CFGregorianDate& value, TimeZone zone)
{
    return dateFrom(value.year, value.month, value.day, value.hour, value.minute, value.second, zone);
}

bool isValid(const CFGregorianDate& value)
{
    return CivilDate { value.year, value.month, value.day }.isValid() && value.hour >= 0 && value.hour < 24
        && value.minute >= 0 && value.minute < 60 && value.second >= 0 && value.second < 60;
}

int dayOfWeek(Date date, TimeZone zone)
{
    int sundayFirst = components(date, zone).weekday;
    return sundayFirst == 1 ? 7 : sundayFirst - 1;
}

} // namespace qk
