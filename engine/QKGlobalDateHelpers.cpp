#include "engine/QKGlobalDateHelpers.h"

#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

#include <cstdio>

namespace QKGlobal {

namespace {

using namespace std::chrono;

struct LocalTime {
    sys_days day; // the civil date
    int hour = 0;
    int minute = 0;
    double second = 0;
};

LocalTime localTime(Date date)
{
    qk::DateComponents parts = qk::components(date);
    return { parts.civilDate().days(), parts.hour, parts.minute, parts.second };
}

Date fromLocal(sys_days day, int hour, int minute, double second)
{
    qk::CivilDate civil = qk::CivilDate::fromDays(day);
    return qk::dateFrom(civil.year, civil.month, civil.day, hour, minute, second);
}

Date withDay(Date date, sys_days day)
{
    LocalTime local = localTime(date);
    return fromLocal(day, local.hour, local.minute, local.second);
}

int mondayFirst(sys_days day)
{
    unsigned sundayZero = weekday { day }.c_encoding();
    return sundayZero == 0 ? 7 : int(sundayZero);
}

// The civil date of a Gregorian date value whose fields may run over (the platform normalises
// them the same way).
sys_days civilDay(CFGregorianDate date)
{
    return localTime(localDate(date.year, date.month, date.day, date.hour, date.minute, date.second)).day;
}

// Whole digits only, at least one and at most `maxDigits`; the value through `value`.
bool readNumber(std::string_view& text, std::size_t maxDigits, int& value)
{
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    text.remove_prefix(n);
    return n > 0;
}

bool readLiteral(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

bool validDate(int y, int m, int d)
{
    return year_month_day { year { y } / m / d }.ok();
}

} // namespace

Date localDate(int year, int month, int day, int hour, int minute, double second)
{
    return qk::dateFrom(year, month, day, hour, minute, second);
}

int getMonthWeekday(int year, int month)
{
    return mondayFirst(sys_days { std::chrono::year { year } / month / 1 });
}

int getMonthWeekday(CFGregorianDate date)
{
    return getMonthWeekday(date.year, date.month);
}

int getWeekday(CFGregorianDate date)
{
    return mondayFirst(civilDay(date));
}

int getWeekday(int year, int month, int day)
{
    return mondayFirst(sys_days { std::chrono::year { year } / month / 1 } + days { day - 1 });
}

int getWeekyear(CFGregorianDate date)
{
    sys_days day = civilDay(date);
    sys_days thursday = day - days { mondayFirst(day) - 1 } + days { 3 };
    sys_days firstOfYear { year_month_day { thursday }.year() / 1 / 1 };
    return int((thursday - firstOfYear).count() / 7 + 1);
}

int getWeekNum(int year, int month, int day)
{
    return (day - 1) / 7 + 1;
}

int getDayOfWeek(int weekday)
{
    return weekday == 7 ? 1 : weekday + 1;
}

// Any month number other than 2, 4, 6, 9 and 11 counts as a 31-day month.
int getDayCountOfaMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return qk::isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

int getYear(Date date)
{
    return int(year_month_day { localTime(date).day }.year());
}

int getMonth(Date date)
{
    return int(unsigned(year_month_day { localTime(date).day }.month()));
}

int getDay(Date date)
{
    return int(unsigned(year_month_day { localTime(date).day }.day()));
}

int getHour(Date date)
{
    return localTime(date).hour;
}

int getMinute(Date date)
{
    return localTime(date).minute;
}

std::optional<Date> NSStringConvertToNSDate(const std::string& input)
{
    std::string_view text = input;
    int y, m, d, h, mi;
    if (!readNumber(text, 4, y) || !readLiteral(text, '-') || !readNumber(text, 2, m) || !readLiteral(text, '-')
        || !readNumber(text, 2, d) || !readLiteral(text, ' ') || !readNumber(text, 2, h) || !readLiteral(text, ':')
        || !readNumber(text, 2, mi) || !text.empty())
        return std::nullopt;
    if (!validDate(y, m, d) || h > 23 || mi > 59)
        return std::nullopt;
    return localDate(y, m, d, h, mi);
}

// The one-field parsers leave the other fields at 2000-01-01 00:00 local.
std::optional<Date> NSStringConvertToNSDa(const std::string& input)
{
    std::string_view text = input;
    int m;
    if (!readNumber(text, 2, m) || !text.empty() || m < 1 || m > 12)
        return std::nullopt;
    return localDate(2000, m, 1);
}

std::optional<Date> NSStringConvertToNSDat(const std::string& input)
{
    std::string_view text = input;
    int d;
    if (!readNumber(text, 2, d) || !text.empty() || d < 1 || d > 31)
        return std::nullopt;
    return localDate(2000, 1, d);
}

std::optional<Date> NSStringToNSDate(const std::string& input)
{
    std::string_view text = input;
    int y;
    if (!readNumber(text, 4, y) || !text.empty() || y < 1)
        return std::nullopt;
    return localDate(y, 1, 1);
}

std::string NSDateConvertToNSString(Date date)
{
    LocalTime local = localTime(date);
    year_month_day ymd { local.day };
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", int(ymd.year()), unsigned(ymd.month()),
        unsigned(ymd.day()), local.hour, local.minute);
    return text;
}

Date NSDateConvertToZZDate(Date date)
{
    LocalTime local = localTime(date);
    return fromLocal(local.day, local.hour, local.minute, 0);
}

int dateSpanFromNow(Date date)
{
    return dateSpanFromNow(date, Date(qk::now()));
}

// Counted between civil dates: a local midnight moves against UTC when daylight saving starts or
// ends, and dividing instants by 86400 would then miscount a day.
int dateSpanFromNow(Date date, Date now)
{
    return int((localTime(date).day - localTime(now).day).count());
}

namespace {

Date addMonths(Date date, int months)
{
    LocalTime local = localTime(date);
    year_month_day ymd { local.day };
    year_month target = year_month { ymd.year(), ymd.month() } + std::chrono::months { months };
    auto lastDay = year_month_day_last { target.year(), month_day_last { target.month() } }.day();
    year_month_day moved { target.year(), target.month(), std::min(ymd.day(), lastDay) };
    return fromLocal(sys_days { moved }, local.hour, local.minute, local.second);
}

} // namespace

Date dateafterMonth(int months, Date date)
{
    return addMonths(date, months);
}

Date dateafterYear(int years, Date date)
{
    return addMonths(date, 12 * years);
}

std::optional<Date> dateafterNLYear(int years, Date date)
{
    LocalTime local = localTime(date);
    year_month_day ymd { local.day };
    auto lunar = GetNLDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
    if (!lunar)
        return std::nullopt;
    auto solar = GetGLDate(lunar->year + years, lunar->month, lunar->day);
    if (!solar)
        return std::nullopt;
    return localDate(solar->year, solar->month, solar->day, local.hour, local.minute);
}

Date nowDate(Date date)
{
    sys_days day = localTime(date).day;
    return withDay(date, day - days { weekday { day }.c_encoding() });
}

Date dateAfterDay(int count, Date date)
{
    return withDay(date, localTime(date).day + days { count });
}

namespace {

int g_systemYear = 0;

std::string systemYearPath()
{
    return qk::files::join(qk::Sandbox::documents(), "systemyear.plist");
}

} // namespace

void WriteSystemYear()
{
    g_systemYear = getYear(Date(qk::now()));
    qk::Plist::array({ qk::Plist(g_systemYear) }).writeFile(systemYearPath(), qk::Plist::Atomically::Yes);
}

int GetSystemYear()
{
    if (g_systemYear == 0)
        g_systemYear = getYear(Date(qk::now()));
    return g_systemYear;
}

} // namespace QKGlobal
