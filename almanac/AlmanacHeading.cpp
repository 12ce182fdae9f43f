#include "almanac/AlmanacHeading.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Strings.h"

#include <array>
#include <string_view>

namespace {

struct Sign {
    int first, last; // month × 100 + day, inclusive
    std::string_view simplified, traditional;
};
// Capricorn takes every day the others leave (22 December to 19 January).
constexpr std::array<Sign, 11> kSigns { {
    { 321, 419, "白羊座", "白羊座" },
    { 420, 520, "金牛座", "金牛座" },
    { 521, 621, "双子座", "雙子座" },
    { 622, 722, "巨蟹座", "巨蟹座" },
    { 723, 822, "狮子座", "獅子座" },
    { 823, 922, "处女座", "處女座" },
    { 923, 1023, "天秤座", "天秤座" },
    { 1024, 1122, "天蝎座", "天蠍座" },
    { 1123, 1221, "射手座", "射手座" },
    { 120, 218, "水瓶座", "水瓶座" },
    { 219, 320, "双鱼座", "雙魚座" },
} };

} // namespace

std::string AlmanacHeading::starSignOf(int month, int day, AlmanacScript script)
{
    int v = month * 100 + day;
    for (const auto& sign : kSigns) {
        if (v >= sign.first && v <= sign.last)
            return std::string(script == AlmanacScript::Traditional ? sign.traditional : sign.simplified);
    }
    return "摩羯座";
}

AlmanacHeading AlmanacHeading::of(qk::CivilDate date, AlmanacScript script)
{
    AlmanacHeading heading;
    heading.monthTitle = std::to_string(date.year) + QKGlobal::GetCaptionByKey("QKAPP_N") + std::to_string(date.month)
        + QKGlobal::GetCaptionByKey("QKAPP_Y");
    heading.dayNumber = std::to_string(date.day);
    if (auto lunar = QKGlobal::GetNLDate(date.year, date.month, date.day)) {
        // Drop the year and its caption (five characters). A leap month keeps its mark: without
        // it the leap month would read as the ordinary month before it.
        std::string text = lunar->hour ? QKGlobal::FormatNLDateTexttt(lunar->year, lunar->month, lunar->day)
                                       : QKGlobal::FormatNLDateTextt(lunar->year, lunar->month, lunar->day);
        heading.nongliStr = qk::utf8::substring(text, 5);
    }
    std::string weekdayName = QKGlobal::FormatWeekText(QKGlobal::getWeekday(date.year, date.month, date.day));
    heading.weekday = "周" + qk::utf8::substring(weekdayName, 2);
    CFGregorianDate gregorian;
    gregorian.year = date.year;
    gregorian.month = static_cast<std::int8_t>(date.month);
    gregorian.day = static_cast<std::int8_t>(date.day);
    heading.weekOfYear = "第" + std::to_string(QKGlobal::getWeekyear(gregorian)) + "周";
    heading.starSign = starSignOf(date.month, date.day, script);
    return heading;
}
