#include "weather/AirQualityPage.h"

#include "platform/foundation/Strings.h"

namespace AirQualityPage {

AirQualityPageBand band(std::string_view aqi)
{
    long long value = qk::intValue(aqi);
    if (value <= 50)
        return { "优", "今天空气好极了，赶紧呼吸新鲜空气吧！", "今天空氣好極了，趕緊呼吸新鮮空氣吧！", 40.5 };
    if (value <= 100)
        return { "良", "今天空气不错哦，去户外运动吧！", "今天空氣不錯哦，去戶外運動吧！", 78.5 };
    if (value <= 200)
        return { "微污染", "今天空气不算好哦，少进行户外运动吧。", "今天空氣不算好哦，少進行戶外運動吧。", 134.5 };
    if (value <= 300)
        return { "中污染", "今天空气重度污染，尽量少外出，建议带口罩。", "今天空氣重度汙染，盡量少外出，建議帶口罩。",
            200.5 };
    return { "重污染", "今天空气重度污染，不要外出，一定要带口罩。 ", "今天空氣重度汙染，不要外出，壹定要帶口罩。 ",
        267.5 };
}

PointerCentre pointerCentre(double pointerX, double screenWidth, bool widePhone, bool system7)
{
    PointerCentre centre { pointerX, widePhone ? 93.0 : 73.0 };
    if (system7) {
        centre.x += (screenWidth - 320) / 2;
        centre.y += 20;
    }
    return centre;
}

} // namespace AirQualityPage
