#pragma once

#include "platform/graphics/Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// What the weather page makes of the weather besides its texts.
namespace WeatherLooks {

// The dressing advice for the sum of today's high and low; none outside -201…199, where the
// page keeps the advice it shows.
std::optional<std::string> dressingAdvice(long sum);

// The background class kept under the standard user defaults key beijingFlag: "0" sunny, "1"
// rain, "2" snow, "3" anything else; each has a first and a second background picture, named
// with their type: the forecast's condition pictures share some of the names as PNGs.
enum class Background { Sunny, Rain, Snow, Other };
std::string backgroundFlag(Background background);
// The background a kept flag stands for; none for anything but "0" to "3".
std::optional<Background> backgroundOfFlag(std::string_view flag);
std::pair<std::string, std::string> backgroundPictures(Background background);
// A background's first and second picture, decoded.
using BackgroundPictures = std::pair<qk::Image, qk::Image>;
// The full-screen pictures take a tenth of a second to decode. These from the named-picture cache
// when this process decoded them before (ahead of the weather page, or for an earlier answer):
// the first picture, and the second (which fades in only as the page scrolls) where it was
// decoded too, else an empty picture; none while the first never was.
std::optional<BackgroundPictures> decodedBackground(Background background);
// Decodes the background's first picture, notes it decoded and gives it back: for the worker
// pool, ahead of the weather page's first visit or of showing a background never decoded.
qk::Image decodeFirstBackground(Background background);
// Decodes the background's pictures and notes them decoded: for the worker pool.
BackgroundPictures decodeBackground(Background background);
// The first picture of the background the weather page chose for the current conditions (user
// default "beijingFlag"); none for a flag it does not know. The city pages show it.
qk::Image chosenBackground();

// The background for a condition after a weather answer (晴 first, then 多云, rain, snow) and
// on appearing (rain, snow, then a condition ending in 晴), and the pictures a cached page sets
// (rain and snow only; none leaves the pictures as they are).
Background backgroundAfterAnswer(std::string_view condition);
Background backgroundOnAppearing(std::string_view condition);
std::optional<Background> backgroundOfCachedPage(std::string_view condition);

// The alphas of the first and second background picture at a vertical scroll offset.
std::pair<double, double> fadeAlphas(double offsetY);

// The band of an AQI text (a text that is no number counts 0): its word and picture.
struct AirQualityBand {
    std::string word;
    std::string picture;
};
AirQualityBand airQualityBand(std::string_view aqi);

} // namespace WeatherLooks
