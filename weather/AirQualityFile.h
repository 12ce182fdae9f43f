#pragma once

#include "platform/net/HTTPRequest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One city of the content server's air-quality file; a value the file leaves out is none.
struct AirQualityReading {
    std::optional<std::string> area;
    std::optional<std::string> aqi;
    std::optional<std::string> pm25;
    std::optional<std::string> pm10;
    std::optional<std::string> no2;
    std::optional<std::string> so2;
    std::optional<std::string> co;
    std::optional<std::string> o3;
    std::optional<std::string> timePoint;
};

// The air-quality file /PM2D5/pm2_5.xml of the content server, read synchronously.
namespace AirQualityFile {

inline constexpr const char* path = "/PM2D5/pm2_5.xml";

// The file's cities; none when the data network is not of type 1 or 2, or the file cannot be
// fetched or parsed. Blocks while it fetches.
std::optional<std::vector<AirQualityReading>> getPMData();
// The request for the file, for a request queue; none when the data network is not of type 1 or 2.
std::optional<qk::HTTPRequest> request();
// The cities of an answer; none for a failed request or a file that cannot be parsed.
std::optional<std::vector<AirQualityReading>> readAnswer(const qk::HTTPResult& result);
std::optional<std::vector<AirQualityReading>> read(std::string_view xml);

// The first reading whose area is the city's name.
const AirQualityReading* readingOf(const std::vector<AirQualityReading>& readings, std::string_view city);
// The hours and minutes of a time stamp: the five characters after its first "T" (fewer when the
// stamp is shorter, none without a "T").
std::string timeOf(std::string_view timePoint);

} // namespace AirQualityFile
