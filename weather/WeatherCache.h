#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <functional>
#include <string>

class WeatherForecast;

// The page-text cache QKSettings_Huancun (46 texts: what the weather page last showed, which the
// forecast view, the spoken forecast and the air quality read) and the curve data QKSettings_QXT
// (24 integer texts), both in the settings dictionary.
namespace WeatherCache {

inline constexpr std::size_t slotCount = 46;

enum Slot : std::size_t {
    Range = 0, // today's range "3℃~8℃"
    WindDirection = 1, // "北风"
    WindScale = 2, // "3级"
    Humidity = 3, // "40%"
    Temperature = 4,
    Condition = 5,
    DateText = 6, // nothing writes it
    TimeText = 7, // "HH:mm" of the last answer
    City = 20, // the city whose weather the cache holds
    CityCopy = 24,
    IndexCity = 35, // the city whose life indexes slots 36-40 hold
    FirstIndex = 36,
    FirstWarning = 41,
    SecondWarning = 42,
    Stamp = 43, // the first warning's time or the air-quality time stamp, whichever came last
    Pm25 = 44,
    Aqi = 45,
};

// Where the day and night parts of day `day` (0-8 the forecast, 9 yesterday) go.
std::size_t daySlot(std::size_t day);
std::size_t nightSlot(std::size_t day);

// Slot `slot` of the cache; "" when the cache is shorter.
std::string text(std::size_t slot);
// Changes the cache in the settings dictionary in place, under the settings lock, after making
// sure it has all its slots. Main thread.
void update(const std::function<void(qk::Plist& huancun)>& change);
void set(qk::Plist& huancun, std::size_t slot, std::string text);

// What a weather answer leaves in the cache: the page's texts, the day and night parts of the
// ten days, and the life indexes when the answer has them. `airQualityShown` false empties the
// air-quality slots (43-45).
void storeAnswer(qk::Plist& huancun, const WeatherForecast& forecast, const std::string& cityName,
    const std::string& timeText, bool airQualityShown);

// QKSettings_QXT: the 24 curve values.
void storeCurve(const WeatherForecast& forecast);
// Entry `entry` of the curve data as an integer (0 when missing).
long curveValue(std::size_t entry);

} // namespace WeatherCache
