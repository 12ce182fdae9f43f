#include "weather/AirQualityFile.h"

#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/XmlDocument.h"

namespace AirQualityFile {

std::optional<std::vector<AirQualityReading>> getPMData()
{
    auto asked = request();
    if (!asked)
        return std::nullopt;
    return readAnswer(qk::HTTPClient::fetch(std::move(*asked)));
}

std::optional<qk::HTTPRequest> request()
{
    int network = qk::NetworkProbe::dataNetworkTypeFromStatusBar();
    if (network != 1 && network != 2)
        return std::nullopt;
    return qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, path));
}

std::optional<std::vector<AirQualityReading>> readAnswer(const qk::HTTPResult& result)
{
    auto text = qk::HTTPClient::textOf(result);
    if (!text)
        return std::nullopt;
    return read(*text);
}

std::optional<std::vector<AirQualityReading>> read(std::string_view xml)
{
    auto document = qk::XmlDocument::parse(xml);
    if (!document)
        return std::nullopt;
    auto cities = document->nodes("//citys/city");
    if (!cities)
        return std::nullopt;
    std::vector<AirQualityReading> readings;
    for (const auto& city : *cities) {
        auto value = [&](const char* name) -> std::optional<std::string> {
            auto node = city.child(name);
            return node ? std::optional<std::string>(node.text()) : std::nullopt;
        };
        readings.push_back({ value("area"), value("aqi"), value("pm2_5"), value("pm10"), value("no2"), value("so2"),
            value("co"), value("o3"), value("time_point") });
    }
    return readings;
}

const AirQualityReading* readingOf(const std::vector<AirQualityReading>& readings, std::string_view city)
{
    for (const auto& reading : readings) {
        if (reading.area && *reading.area == city)
            return &reading;
    }
    return nullptr;
}

std::string timeOf(std::string_view timePoint)
{
    auto t = timePoint.find('T');
    if (t == std::string_view::npos)
        return {};
    return qk::utf8::substring(timePoint.substr(t + 1), 0, 5);
}

} // namespace AirQualityFile
