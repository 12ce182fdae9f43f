#include "engine/QKGlobalLunar.h"

#include "engine/CalendarCaptions.h"
#include "engine/QKGlobalCaptions.h"

#include <array>
#include <cstdint>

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

// The grid's names in the captions' current script, put together once per caption generation: a
// month of texts then only copies short strings, with no caption look-up or concatenation per day.
// Each thread keeps its own, as the captions' character cache is read on the main thread only.
struct GridNames {
    std::uint64_t generation = 0;
    bool built = false;
    std::array<std::string, 30> days; // "初一" … "三十"
    std::array<std::string, 12> monthStarts; // "正月5" … "十二月5"
    std::array<std::string, 12> leapMonthStarts; // "闰正月5" …
};

const GridNames& gridNames()
{
    thread_local GridNames names;
    std::uint64_t generation = CaptionGeneration();
    if (names.built && names.generation == generation)
        return names;
    std::string monthWord = GetCaptionByKey("QKAPP_Y");
    std::string leapWord = GetCaptionByKey("QKAPP_RUN");
    for (int day = 1; day <= 30; ++day)
        names.days[std::size_t(day - 1)] = gridDayName(day);
    for (int month = 1; month <= 12; ++month) {
        std::string text = monthLetter(month) + monthWord + "5";
        names.leapMonthStarts[std::size_t(month - 1)] = leapWord + text;
        names.monthStarts[std::size_t(month - 1)] = std::move(text);
    }
    names.generation = generation;
    names.built = true;
    return names;
}

// "0815", or "+0401" in a leap month.
std::string gridKey(const DateComponents& lunar)
{
    char text[5];
    char* end = text;
    if (lunar.hour)
        *end++ = '+';
    for (int value : { lunar.month, lunar.day }) {
        *end++ = char('0' + value / 10);
        *end++ = char('0' + value % 10);
    }
    return std::string(text, end);
}

} // namespace

NLDates GetNLDates(int year, int month, int day, int dayCount)
{
    NLDates result;
    if (dayCount <= 0)
        return result;
    result.keys.reserve(std::size_t(dayCount));
    result.texts.reserve(std::size_t(dayCount));
    const GridNames& names = gridNames();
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
        result.keys.push_back(gridKey(*lunar));
        if (lunar->day == 1)
            result.texts.push_back(
                (lunar->hour ? names.leapMonthStarts : names.monthStarts)[std::size_t(lunar->month - 1)]);
        else
            result.texts.push_back(names.days[std::size_t(lunar->day - 1)]);
        lunar->day += 1;
    }
    return result;
}

} // namespace QKGlobal
