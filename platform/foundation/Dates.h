#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qk {

// Civil dates of the proleptic Gregorian calendar, computed through one day count
// (std::chrono::sys_days), never by stepping 86,400 seconds through a time zone.
struct CivilDate {
    int year { 1970 };
    int month { 1 };
    int day { 1 };

    static CivilDate fromDays(std::chrono::sys_days days);
    // Days since 1970-01-01. A day or month outside its range rolls over: (2024, 3, 0) is the
    // last day of February, (2024, 13, 1) is 2025-01-01.
    std::chrono::sys_days days() const;
    bool isValid() const;
    auto operator<=>(const CivilDate&) const = default;
};

// The Gregorian rules, for any year (no range of the standard library's calendar types applies).
bool isLeapYear(long long year);
int daysInMonth(long long year, int month); // 0 for a month outside 1-12
CivilDate addDays(CivilDate date, long long days);
// Months and years keep the day where the target month has it, else take its last day:
// 2024-01-31 + 1 month is 2024-02-29; 2024-02-29 + 1 year is 2025-02-28.
CivilDate addMonths(CivilDate date, long long months);
CivilDate addYears(CivilDate date, long long years);
int dayOfYear(CivilDate date); // 1-366
int weekdaySundayFirst(CivilDate date); // 1 Sunday … 7 Saturday
int weekdayMondayFirst(CivilDate date); // 1 Monday … 7 Sunday
int isoWeekOfYear(CivilDate date); // weeks from Monday; week 1 holds the year's first Thursday
// Week of the year for weeks starting on `firstWeekday` (1 Sunday … 7 Saturday) where week 1 is
// the first week with at least `minimumDaysInFirstWeek` days of the year. Days before it are in
// the last week of the year before; days after the last full week may be week 1 of the next year.
int weekOfYear(CivilDate date, int firstWeekday, int minimumDaysInFirstWeek = 1);

// An instant: seconds since 1970-01-01 00:00:00 UTC, with fractions, like the phone's date object.
class Date {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::duration<double>>;

    Date() = default;
    explicit Date(double secondsSince1970)
        : m_seconds(secondsSince1970)
    {
    }
    Date(TimePoint timePoint)
        : m_seconds(timePoint.time_since_epoch().count())
    {
    }

    double timeIntervalSince1970() const { return m_seconds; }
    double timeIntervalSinceDate(Date other) const { return m_seconds - other.m_seconds; }
    Date dateByAddingTimeInterval(double seconds) const { return Date(m_seconds + seconds); }
    TimePoint timePoint() const { return TimePoint(std::chrono::duration<double>(m_seconds)); }
    auto operator<=>(const Date&) const = default;

private:
    double m_seconds { 0 };
};

// Where wall-clock times are read: the process's zone (TZ, through the C library, daylight
// saving included), or a fixed offset from GMT.
class TimeZone {
public:
    static TimeZone local();
    static TimeZone gmt() { return fixed(0); }
    static TimeZone fixed(int secondsFromGMT);

    bool isLocal() const { return !m_fixedOffset; }
    int secondsFromGMT(Date date) const;
    bool operator==(const TimeZone&) const = default;

private:
    std::optional<int> m_fixedOffset;
};

// Wall-clock fields of an instant.
struct DateComponents {
    int year { 1970 };
    int month { 1 };
    int day { 1 };
    int hour { 0 };
    int minute { 0 };
    double second { 0 };
    int weekday { 5 }; // 1 Sunday … 7 Saturday, as the platform's calendar numbers them

    CivilDate civilDate() const { return { year, month, day }; }
    bool operator==(const DateComponents&) const = default;
};

DateComponents components(Date date, TimeZone zone = TimeZone::local());
// The instant that reads as the given wall-clock time; fields outside their ranges roll over.
// A time skipped by a daylight-saving change moves forward by the change; a time that occurs
// twice gives one of the two.
Date dateFrom(
    int year, int month, int day, int hour = 0, int minute = 0, double second = 0, TimeZone zone = TimeZone::local());
Date dateFrom(CivilDate date, TimeZone zone = TimeZone::local());
Date startOfDay(Date date, TimeZone zone = TimeZone::local());

// The Gregorian date value the application passes between screens.
struct CFGregorianDate {
    std::int32_t year { 1970 };
    std::int8_t month { 1 };
    std::int8_t day { 1 };
    std::int8_t hour { 0 };
    std::int8_t minute { 0 };
    double second { 0 };
};

CFGregorianDate gregorianDate(Date date, TimeZone zone = TimeZone::local());
Date absoluteTime(const CFGregorianDate& value, TimeZone zone = TimeZone::local());
bool isValid(const CFGregorianDate& value);
int dayOfWeek(Date date, TimeZone zone = TimeZone::local()); // 1 Monday … 7 Sunday

// Formats and parses dates with a pattern of field letters:
//   yyyy yy y  year (four digits, last two, as is)   M MM  month     MMM MMMM  "5月"
//   d dd  day        H HH  hour 0-23    h hh  hour 1-12    m mm  minute    s ss  second
//   S…  fractions of a second    a  half-day symbol    E EE EEE  "周日"    EEEE  "星期日"
//   Z ZZ ZZZ  offset "+0800"
// Any other character is literal text, Chinese included; text between apostrophes is literal
// and '' is an apostrophe. Parsing must consume the whole text and rejects impossible fields
// (month 13, 30 February). Numeric fields take as many digits as are there, except where two
// numeric fields abut ("yyyyMMdd"): then each takes its pattern's width. Fields not in the pattern
// default to 1970-01-01 00:00:00; "yy" reads 69-99 as 19xx and 00-68 as 20xx.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern = {}, TimeZone zone = TimeZone::local());

    const std::string& dateFormat() const { return m_pattern; }
    void setDateFormat(std::string pattern) { m_pattern = std::move(pattern); }
    const TimeZone& timeZone() const { return m_zone; }
    void setTimeZone(TimeZone zone) { m_zone = zone; }
    // Half-day symbols; "上午" and "下午" unless set.
    const std::string& AMSymbol() const { return m_am; }
    void setAMSymbol(std::string symbol) { m_am = std::move(symbol); }
    const std::string& PMSymbol() const { return m_pm; }
    void setPMSymbol(std::string symbol) { m_pm = std::move(symbol); }

    std::string stringFromDate(Date date) const;
    std::optional<Date> dateFromString(std::string_view text) const;

private:
    std::string m_pattern;
    TimeZone m_zone;
    std::string m_am { "上午" };
    std::string m_pm { "下午" };
};

} // namespace qk
