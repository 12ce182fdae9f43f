#include "weather/WeatherCache.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Strings.h"
#include "weather/WeatherForecast.h"

namespace WeatherCache {

namespace {

constexpr const char* kHuancun = "QKSettings_Huancun";
constexpr const char* kCurve = "QKSettings_QXT";

} // namespace

std::size_t daySlot(std::size_t day)
{
    if (day < 6)
        return 8 + day;
    if (day == WeatherForecast::yesterday)
        return 29;
    return 26 + (day - 6);
}

std::size_t nightSlot(std::size_t day)
{
    if (day < 6)
        return 14 + day;
    if (day == WeatherForecast::yesterday)
        return 33;
    return 30 + (day - 6);
}

std::string text(std::size_t slot)
{
    return QKGlobal::GetQKSettingsValue(kHuancun).at(slot).string();
}

void update(const std::function<void(qk::Plist& huancun)>& change)
{
    qk::Plist settings = QKGlobal::GetGlobalDictQKSettings();
    if (!settings)
        return;
    auto lock = QKGlobal::LockGlobalDictQKSettings();
    qk::Plist huancun = settings.get(kHuancun);
    if (huancun.type() != qk::Plist::Type::Array) {
        huancun = qk::Plist::array();
        settings.set(kHuancun, huancun);
    }
    while (huancun.size() < slotCount)
        huancun.append(qk::Plist(""));
    change(huancun);
}

void set(qk::Plist& huancun, std::size_t slot, std::string text)
{
    huancun.replaceAt(slot, qk::Plist(std::move(text)));
}

void storeAnswer(qk::Plist& huancun, const WeatherForecast& forecast, const std::string& cityName,
    const std::string& timeText, bool airQualityShown)
{
    const auto& now = forecast.now();
    set(huancun, Range, forecast.rangeText());
    set(huancun, WindDirection, now.windDirectionText());
    set(huancun, WindScale, now.windScaleText());
    set(huancun, Humidity, now.humidityText());
    set(huancun, Temperature, now.temperature);
    set(huancun, Condition, now.text);
    set(huancun, TimeText, timeText);
    set(huancun, City, cityName);
    set(huancun, CityCopy, cityName);
    if (!airQualityShown) {
        set(huancun, Pm25, "");
        set(huancun, Aqi, "");
        set(huancun, Stamp, "");
    }
    for (std::size_t day = 0; day < WeatherForecast::dayCount; ++day) {
        set(huancun, daySlot(day), forecast.days()[day].dayPart());
        set(huancun, nightSlot(day), forecast.days()[day].nightPart());
    }
    if (forecast.indexes() == WeatherForecast::Indexes::Read) {
        for (std::size_t i = 0; i < forecast.indexBriefs().size(); ++i)
            set(huancun, FirstIndex + i, forecast.indexBriefs()[i]);
        set(huancun, IndexCity, cityName);
    }
}

void storeCurve(const WeatherForecast& forecast)
{
    // Broken figures leave the curve without values: the chart then draws no line and no figures.
    qk::Plist curve = qk::Plist::array();
    auto values = forecast.curve();
    for (std::size_t entry = 0; entry < 24; ++entry)
        curve.append(qk::Plist(values ? std::to_string((*values)[entry]) : std::string()));
    QKGlobal::SetQKSettingsValue(kCurve, curve);
}

long curveValue(std::size_t entry)
{
    return static_cast<long>(qk::intValue(QKGlobal::GetQKSettingsValue(kCurve).at(entry).string()));
}

} // namespace WeatherCache
