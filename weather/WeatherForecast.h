#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// One day of the forecast (or yesterday): the day's high and low, already put in order, and its
// condition, the day's and the night's joined by "/" when they differ.
struct WeatherDay {
    long high { 0 };
    long low { 0 };
    std::string text;
    // A figure of the day lay beyond any weather: its high and low mean nothing and are not shown.
    bool broken { false };

    // The condition split at its first "/"; a text without "/" is both.
    static std::pair<std::string, std::string> dayAndNight(std::string_view text);
    std::string dayPart() const { return dayAndNight(text).first; }
    std::string nightPart() const { return dayAndNight(text).second; }
};

// The current conditions, as the weather answer gives them.
struct WeatherNow {
    std::string text; // the condition; it also picks the page's backgrounds
    std::string temperature;
    std::string windDirection;
    std::string windScale;
    std::string humidity;

    std::string windDirectionText() const { return windDirection + "风"; }
    std::string windScaleText() const { return windScale + "级"; }
    std::string humidityText() const { return humidity + "%"; }
};

// The weather answer of the content server's weather file and of the weather service (the same
// JSON document): the current conditions, the life indexes, and ten days in the order every
// reader uses, forecast days 0 (today) to 8 and then yesterday. A forecast of exactly 7 days
// repeats day 6 as days 7 and 8.
class WeatherForecast {
public:
    static constexpr std::size_t dayCount = 10;
    static constexpr std::size_t yesterday = 9;
    // The life indexes, in the order of their cache slots: ultraviolet, car washing, travel,
    // cold risk, sport.
    static constexpr std::array<const char*, 5> indexKeys { "uv", "car_washing", "travel", "flu", "sport" };

    // Why an answer gives no forecast: no "weather" at all (also a body that is not JSON), which
    // counts as a failed request; or a "weather" that lacks a part the reading needs.
    enum class Problem { NoWeather, Malformed };
    static std::variant<WeatherForecast, Problem> read(std::string_view body);

    const std::string& cityName() const { return m_cityName; }
    const WeatherNow& now() const { return m_now; }
    const std::array<WeatherDay, dayCount>& days() const { return m_days; }
    const WeatherDay& today() const { return m_days[0]; }

    // The life indexes: none when the answer has no "today" part, else the five briefs, or
    // Broken when "today" is there but its suggestions cannot be read.
    enum class Indexes { None, Read, Broken };
    Indexes indexes() const { return m_indexes; }
    const std::array<std::string, 5>& indexBriefs() const { return m_indexBriefs; }

    // Today's range, "3℃~8℃"; empty when today's figures are broken.
    std::string rangeText() const;
    // The 24 values of the temperature curve: the largest high, the ten highs, the ten lows, the
    // largest low, the smallest high, the smallest low. None when a day's figures are broken.
    std::optional<std::array<long, 24>> curve() const;

private:
    WeatherForecast() = default;

    std::string m_cityName;
    WeatherNow m_now;
    std::array<WeatherDay, dayCount> m_days;
    Indexes m_indexes { Indexes::None };
    std::array<std::string, 5> m_indexBriefs;
};
