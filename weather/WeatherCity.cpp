#include "weather/WeatherCity.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Strings.h"
#include "platform/net/ServiceURLs.h"
#include "userdata/QKGlobalDatabase.h"

#include <array>
#include <utility>

std::string WeatherCity::storedWeatherId()
{
    return QKGlobal::GetQKSettingsValue("QKSettings_CSXZ").at(2).string();
}

std::string WeatherCity::usedWeatherId(std::string_view stored)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> replaced { {
        { "101221601", "101220105" },
        { "101221602", "101220106" },
        { "101221603", "101220305" },
        { "101221604", "101220503" },
        { "101221605", "101220504" },
    } };
    if (qk::intValue(stored) == 1)
        return "101010100";
    for (const auto& [from, to] : replaced) {
        if (stored == from)
            return std::string(to);
    }
    return std::string(stored);
}

std::optional<WeatherCityRow> WeatherCity::row(const std::string& usedId)
{
    auto rows = QKGlobal::SelectDataBySql("select * from Weather where WeatherID=?", 5, { usedId });
    if (rows.empty())
        return std::nullopt;
    return WeatherCityRow { rows[0][1], rows[0][3], rows[0][4] };
}

std::string WeatherCity::requestURL(const std::optional<WeatherCityRow>& row, const std::string& usedId)
{
    if (row && row->fromContentServer())
        return qk::ServiceURLs::url(qk::Service::Content, "/weather/" + row->fileName + ".txt");
    return qk::ServiceURLs::url(
        qk::Service::Weather, "/v1/weather/all.json?city=" + usedId + "&language=zh-chs&unit=c&aqi=city&key=" + apiKey);
}
