#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

// What the weather page's play button says: one sentence from the page-text cache, and the voice
// chosen in the settings.
namespace SpokenForecast {

// The air-quality word of an AQI text: none (empty) at 0 and below, then 优, 良, 微污染, 轻污染,
// 中污染 and 重污染.
std::string airQualityWord(std::string_view aqi);

// "北京今天3℃~8℃，晴，北风3级，空气质量良", without the air-quality clause when there is no
// word; blanks at both ends are dropped.
std::string sentence(std::string_view city, std::string_view range, std::string_view condition,
    std::string_view windDirection, std::string_view windScale, std::string_view aqi);
// The same from the cache's slots 20, 0, 5, 1, 2 and 45.
std::string sentenceFromCache();

// The voice of the setting QKSETTINGS_WEATHERLS: "vixq", "xiaoyu", "vixm", "vixl", "vixx",
// "vinn" for 0 to 5; none for any other value.
std::optional<std::string> voiceName(const qk::Plist& setting);
// The espeak-ng Mandarin voice that speaks for a voice name; the plain Mandarin voice for none
// or an unknown name.
std::string espeakVoice(const std::optional<std::string>& voiceName);

// The client's speed and volume, 0-100 each, as the page sets them.
inline constexpr const char* speed = "45";
inline constexpr const char* volume = "50";
// espeak-ng's words a minute for a speed of 0-100 (50 is its normal rate), and the loudness
// 0-1 for a volume of 0-100 (50 and above is full scale).
int espeakRate(std::string_view speed);
double loudness(std::string_view volume);

} // namespace SpokenForecast
