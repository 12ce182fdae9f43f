#include "weather/SpokenForecast.h"

#include "platform/foundation/Strings.h"
#include "weather/WeatherCache.h"

#include <algorithm>
#include <array>
#include <utility>

namespace SpokenForecast {

namespace {

// The voice names and the espeak-ng Mandarin variants that stand in for them.
constexpr std::array<std::pair<const char*, const char*>, 6> kVoices { {
    { "vixq", "cmn+f2" },
    { "xiaoyu", "cmn+m3" },
    { "vixm", "cmn+f4" },
    { "vixl", "cmn+m1" },
    { "vixx", "cmn+f5" },
    { "vinn", "cmn+f1" },
} };

} // namespace

std::string airQualityWord(std::string_view aqi)
{
    long long value = qk::intValue(aqi);
    if (value <= 0)
        return {};
    if (value <= 50)
        return "优";
    if (value <= 100)
        return "良";
    if (value <= 150)
        return "微污染";
    if (value <= 200)
        return "轻污染";
    if (value <= 300)
        return "中污染";
    return "重污染";
}

std::string sentence(std::string_view city, std::string_view range, std::string_view condition,
    std::string_view windDirection, std::string_view windScale, std::string_view aqi)
{
    std::string text = std::string(city) + "今天" + std::string(range) + "，" + std::string(condition) + "，"
        + std::string(windDirection) + std::string(windScale);
    if (auto word = airQualityWord(aqi); !word.empty())
        text += "，空气质量" + word;
    return qk::trim(text);
}

std::string sentenceFromCache()
{
    using namespace WeatherCache;
    return sentence(text(City), text(Range), text(Condition), text(WindDirection), text(WindScale), text(Aqi));
}

std::optional<std::string> voiceName(const qk::Plist& setting)
{
    if (setting.type() != qk::Plist::Type::Integer && setting.type() != qk::Plist::Type::String
        && setting.type() != qk::Plist::Type::Real)
        return std::nullopt;
    auto value = setting.integer();
    if (value < 0 || value >= static_cast<std::int64_t>(kVoices.size()))
        return std::nullopt;
    return kVoices[static_cast<std::size_t>(value)].first;
}

std::string espeakVoice(const std::optional<std::string>& voiceName)
{
    for (const auto& [name, voice] : kVoices) {
        if (voiceName == name)
            return voice;
    }
    return "cmn";
}

int espeakRate(std::string_view speedSetting)
{
    return std::clamp(static_cast<int>(qk::intValue(speedSetting) * 175 / 50), 80, 450);
}

double loudness(std::string_view volumeSetting)
{
    return std::clamp(static_cast<double>(qk::intValue(volumeSetting)) / 50.0, 0.0, 1.0);
}

} // namespace SpokenForecast
