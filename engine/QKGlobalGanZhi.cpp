#include "engine/QKGlobalGanZhi.h"

#include "engine/CalendarCaptions.h"
#include "engine/QKGlobalCaptions.h"

namespace QKGlobal {

std::string GetTainGan(int year)
{
    if (year < 1000 || year > 9999)
        return "";
    return CalendarCaptions::slice("QKAPP_ALLTG", std::size_t(year % 10));
}

std::string GetDiZhi(int year)
{
    return year < 0 ? "" : CalendarCaptions::slice("QKAPP_ALLDZ", std::size_t(year % 12));
}

std::string GetShuXiang(int year)
{
    return year < 0 ? "" : CalendarCaptions::slice("QKAPP_ALLSX", std::size_t(year % 12));
}

std::string GetFormatShu(int year)
{
    return GetShuXiang(year);
}

std::string GetFormatTDShu(int year)
{
    return GetTainGan(year) + GetDiZhi(year);
}

std::string GetFormatTDShuxiang(int year)
{
    std::string n = GetCaptionByKey("QKAPP_N");
    return GetTainGan(year) + GetDiZhi(year) + n + "(" + GetShuXiang(year) + n + ")";
}

} // namespace QKGlobal
