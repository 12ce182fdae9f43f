#pragma once

#include "engine/QKGlobalCaptions.h"

#include <string>

// Date and time texts glued together from numbers, names and captions, so that they follow the
// script setting.
namespace QKGlobal {

std::string FormatGLDateText(int year, int month, int day); // 2024年05月01日
std::string FormatGLDateTextYJ(int year, int month, int day); // 2024年05月
std::string FormatGLDateTextEx(int year, int month, int day); // 2024年5月1日
std::string FormatGLMonthDayTextEx(int month, int day); // 5月1日
// Lunar year, month and day: 2020年四月初一 and a blank; the second with the leap-month name.
std::string FormatNLDateTextt(int year, int month, int day);
std::string FormatNLDateTextt(int year, int month, int day, const CaptionSource& captions);
std::string FormatNLDateTexttt(int year, int month, int day);
std::string FormatNLDateTexttt(int year, int month, int day, const CaptionSource& captions);
// The lunar date of a solar date: 农历闰4月1日; "" outside the lunar table.
std::string FormatNLDateText(int year, int month, int day);
// A blank, then the lunar month and day names of a solar date: 闰四月初一; "" outside the table.
std::string FormatNLDateTtYJ(int year, int month, int day);
std::string FormatNLDateTt(int year, int month, int day);
// Weekday names, 1 Monday … 7 Sunday; any other number names Sunday.
std::string FormatWeekText(int weekday);
std::string FormatZhouText(int weekday);
// A sexagenary code (stem and branch codes in pairs: year, month, day) as 甲辰年  己巳月  …日;
// "" for a code of fewer than six characters.
std::string FormatTGDDateText(const std::string& code, int year, int month, int day);
std::string FormatTGDZDateText(const std::string& code, int year, int month, int day);
std::string FormatXZText(const std::string& code);
// 上午12:05, 下午2:05.
std::string FormatChineseTimeText(int hour, int minutes);
// The hours of a double hour 1-12 and its stem-branch: 23点-1点 (甲子时).
std::string FormatTGDZSC(int period, const std::string& code);
// The name of the solar term on that day, or "".
std::string GetJQBYDate(int year, int month, int day);
std::string replaceStringsFrom(const std::string& text, const std::string& search, const std::string& replacement);
// The page number of a festival by its name in either script; -1 when it has none.
int retunJieRiIDWithName(const std::string& name);

} // namespace QKGlobal
