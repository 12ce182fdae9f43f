#include "calendar/LunarWheelTitles.h"

#include "engine/IDJChineseCalendar.h"
#include "engine/QKGlobalCaptions.h"

#include <algorithm>
#include <cstdlib>

namespace LunarWheelTitles {

std::string month(const IDJChineseCalendar& calendar, const std::string& key)
{
    if (key.size() < 3 || key[1] != '-' || (key[0] != 'a' && key[0] != 'b'))
        return {};
    int number = std::atoi(key.c_str() + 2);
    const auto& names = calendar.chineseMonths();
    if (number < 1 || number > int(names.size()))
        return {};
    return (key[0] == 'b' ? QKGlobal::GetCaptionByKey("QKAPP_RUN") : std::string()) + names[std::size_t(number - 1)];
}

std::string day(const IDJChineseCalendar& calendar, const std::string& day)
{
    int number = std::atoi(day.c_str());
    const auto& names = calendar.chineseDays();
    return number >= 1 && number <= int(names.size()) ? names[std::size_t(number - 1)] : std::string();
}

int indexOf(const std::vector<std::string>& list, const std::string& value)
{
    auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : int(found - list.begin());
}

} // namespace LunarWheelTitles
