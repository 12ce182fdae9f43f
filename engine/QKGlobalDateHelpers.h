#pragma once

#include "platform/foundation/Dates.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Gregorian date value that pages pass between each other.
using qk::CFGregorianDate;

// Small date and week helpers. "Local" means the Gregorian calendar in the process's time zone
// (TZ) at the time of the call. Weekdays are Monday-first (1 Monday … 7 Sunday) unless a function
// says Sunday-first (1 Sunday … 7 Saturday, the numbering of the memo rows).
namespace QKGlobal {

// An instant, as the platform's date objects are.
using qk::Date;

// The instant of a local date and time; a time that a daylight-saving change skips moves forward.
Date localDate(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

int getMonthWeekday(int year, int month);
int getMonthWeekday(CFGregorianDate date);
int getWeekday(CFGregorianDate date);
int getWeekday(int year, int month, int day);
// ISO 8601 week number of the year.
int getWeekyear(CFGregorianDate date);
// Which occurrence of its weekday the day is in its month: 1-5.
int getWeekNum(int year, int month, int day);
// Monday-first → Sunday-first.
int getDayOfWeek(int weekday);
int getDayCountOfaMonth(int month, int year);

int getYear(Date date);
int getMonth(Date date);
int getDay(Date date);
int getHour(Date date);
int getMinute(Date date);

// Texts and dates, in local time; a text that does not match the format gives no date.
std::optional<Date> NSStringConvertToNSDate(const std::string& text); // "yyyy-MM-dd HH:mm"
std::optional<Date> NSStringConvertToNSDa(const std::string& text); // "MM"
std::optional<Date> NSStringConvertToNSDat(const std::string& text); // "dd"
std::optional<Date> NSStringToNSDate(const std::string& text); // "yyyy"
std::string NSDateConvertToNSString(Date date); // "yyyy-MM-dd HH:mm"
Date NSDateConvertToZZDate(Date date); // seconds dropped

// Whole local days from today to the date: tomorrow 1, yesterday -1.
int dateSpanFromNow(Date date);
int dateSpanFromNow(Date date, Date now);
// Calendar moves keep the local time of day; a day that a move cannot keep (31 January + 1 month)
// is clamped to the end of the month.
Date dateafterMonth(int months, Date date);
Date dateafterYear(int years, Date date);
// The same lunar month and day `years` lunar years later; empty outside the lunar table.
std::optional<Date> dateafterNLYear(int years, Date date);
// The Sunday of the date's Sunday-first week, same time of day.
Date nowDate(Date date);
Date dateAfterDay(int days, Date date);

// The current local year, kept for the process; WriteSystemYear also stores it as a one-number
// array in Documents/systemyear.plist.
void WriteSystemYear();
int GetSystemYear();

// Same count and the very same objects at every index.
template <typename T> bool CompareArray(const std::vector<T>& first, const std::vector<T>& sencondArray)
{
    return first == sencondArray;
}
template <typename T> bool NSArrayIsContainItem(const std::vector<T>& array, const T& subObject)
{
    for (const auto& item : array) {
        if (item == subObject)
            return true;
    }
    return false;
}

} // namespace QKGlobal
