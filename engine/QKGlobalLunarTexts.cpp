#include "engine/QKGlobalLunar.h"

#include "engine/CalendarCaptions.h"
#include "engine/QKGlobalCaptions.h"

namespace QKGlobal {

namespace {

std::string monthLetter(int month)
{
    if (month == 11)
        return "十一";
    if (month == 12)
        return "十二";
    return CalendarCaptions::slice("QKAPP_NLYT", std::size_t(month - 1));
}

std::string gridDayName(int day)
{
    return CalendarCaptions::slice("QKAPP_NLRZ", std::size_t(2 * (day - 1)), 2);
}

} // namespace

NLDates GetNLDates(int year, int month, int day, int dayCount)
{
    NLDates result;
    auto lunar = GetNLDate(year, month, 1);
    for (int j = 1; j <= dayCount; ++j) {
        if (!lunar || lunar->day > 29 + lunar->minute)
            lunar = GetNLDate(year, month, j);
        if (!lunar) {
            // Outside the table a day has no lunar date; the arrays still hold one entry per day.
            result.keys.emplace_back();
            result.texts.emplace_back();
            continue;
        }
        std::string key = FormatMonthOrDay(lunar->month) + FormatMonthOrDay(lunar->day);
        result.keys.push_back(lunar->hour ? "+" + key : key);
        if (lunar->day == 1) {
            std::string text = monthLetter(lunar->month) + GetCaptionByKey("QKAPP_Y") + "5";
            result.texts.push_back(lunar->hour ? GetCaptionByKey("QKAPP_RUN") + text : text);
        } else {
            result.texts.push_back(gridDayName(lunar->day));
        }
        lunar->day += 1;
    }
    return result;
}

} // namespace QKGlobal
