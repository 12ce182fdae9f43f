#pragma once

#include "engine/QKGlobalDateHelpers.h"

#include <optional>
#include <string>
#include <vector>

// Gregorian-lunar conversion over the compiled-in lunar year table (lunar years 1810-2172) and the
// names of lunar months and days.
namespace QKGlobal {

// The platform's date-components value as the conversions fill it. For a lunar date `hour` is 1 in
// a leap month (else 0) and `minute` is the month's size digit (1 = 30 days, 0 = 29 days).
using DateComponents = qk::DateComponents;

// Solar date → lunar date. A day past the end of its month rolls into the next month. Empty
// outside the table: before the first lunar new year (1810-02-04) or after 2172-12-31.
std::optional<DateComponents> GetNLDate(int year, int month, int day);
// Lunar year, ordinary month 1-12, day → solar year, month and day. Empty for a lunar year
// outside 1810-2172, a month out of range, or a day the month does not have (day 30 of a
// 29-day month).
std::optional<DateComponents> GetGLDate(int year, int month, int day);
// The same for a day of the leap month `month`; empty when the year has no leap month `month`.
std::optional<DateComponents> GetGLRunDate(int year, int month, int day);
std::optional<DateComponents> GetGLDat(int year, int month, int day);
std::optional<DateComponents> GetGLRunDat(int year, int month, int day);

// Year, month and day of an instant in the local calendar.
DateComponents getDateComponents(Date date);

// The month grid's lunar keys ("0815", "+0401" in a leap month) and texts, one per solar day of
// the month from day 1. A text that starts a lunar month ends in the marker "5".
struct NLDates {
    std::vector<std::string> keys;
    std::vector<std::string> texts;
};
NLDates GetNLDates(int year, int month, int day, int dayCount);

// "07" below 10, else "12".
std::string FormatMonthOrDay(int value);
// Lunar month names "正" … "腊"; empty outside 1-12.
std::string FormatMonthOrDayy(int month);
// Leap-month names "闰正" … "闰腊"; empty outside 1-12.
std::string FormatMonthOrDayyyy(int month);
// Lunar day names "初一" … "三十"; empty outside 1-30.
std::string FormatMonthOrDayyy(int day);

} // namespace QKGlobal
