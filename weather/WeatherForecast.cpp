#include "weather/WeatherForecast.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Strings.h"

#include <algorithm>

namespace {

// Degrees no place on earth has seen; a figure beyond them is a broken answer, taken as missing.
constexpr long kLowestTemperature = -100;
constexpr long kHighestTemperature = 100;

// A temperature given as a number or as a text holding one, within the plausible range.
std::optional<long> temperature(const qk::Json& value)
{
    if (value.is_number())
        return qk::boundedInteger(value.get<double>(), kLowestTemperature, kHighestTemperature);
    if (value.is_string())
        return qk::boundedInteger(
            double(qk::intValue(value.get<std::string>())), kLowestTemperature, kHighestTemperature);
    return std::nullopt;
}

// A value that stands for a figure: a number, or a text that would be read as one.
bool isFigure(const qk::Json& value)
{
    return value.is_number() || value.is_string();
}

// A text the answer shows as it is; a number is shown in digits.
std::string shown(const qk::Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return {};
    const auto& value = object[key];
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    return {};
}

// A day object; none when its condition is not a text. Today may lack its high: it is taken as
// five degrees above the low.
std::optional<WeatherDay> readDay(const qk::Json& day, bool isToday)
{
    if (!day.is_object() || !day.contains("text") || !day["text"].is_string())
        return std::nullopt;
    auto lowFigure = day.contains("low") ? temperature(day["low"]) : std::nullopt;
    auto high = day.contains("high") ? temperature(day["high"]) : std::nullopt;
    long low = lowFigure.value_or(0);
    long a = high.value_or(isToday && (!day.contains("high") || day["high"].is_null()) ? low + 5 : 0);
    bool broken = (day.contains("low") && isFigure(day["low"]) && !lowFigure)
        || (day.contains("high") && isFigure(day["high"]) && !high);
    return WeatherDay { std::max(a, low), std::min(a, low), day["text"].get<std::string>(), broken };
}

} // namespace

std::pair<std::string, std::string> WeatherDay::dayAndNight(std::string_view text)
{
    auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return { std::string(text), std::string(text) };
    return { std::string(text.substr(0, slash)), std::string(text.substr(slash + 1)) };
}

std::variant<WeatherForecast, WeatherForecast::Problem> WeatherForecast::read(std::string_view body)
{
    auto json = qk::parseJson(body, "weather answer");
    if (!json || !json->is_object() || !json->contains("weather"))
        return Problem::NoWeather;
    const auto& weather = (*json)["weather"];
    if (!weather.is_array() || weather.empty() || !weather[0].is_object())
        return Problem::Malformed;
    const auto& first = weather[0];
    if (!first.contains("now") || !first["now"].is_object() || !first["now"].contains("text")
        || !first["now"]["text"].is_string())
        return Problem::Malformed;
    if (!first.contains("future") || !first["future"].is_array() || !first.contains("yesterday"))
        return Problem::Malformed;
    const auto& future = first["future"];
    if (future.size() < 7 || future.size() == 8)
        return Problem::Malformed;

    WeatherForecast forecast;
    forecast.m_cityName = shown(first, "city_name");
    const auto& now = first["now"];
    forecast.m_now = WeatherNow { now["text"].get<std::string>(), shown(now, "temperature"),
        shown(now, "wind_direction"), shown(now, "wind_scale"), shown(now, "humidity") };
    for (std::size_t i = 0; i < dayCount; ++i) {
        std::size_t futureIndex = future.size() == 7 ? std::min<std::size_t>(i, 6) : i;
        const qk::Json& source = i == yesterday ? first["yesterday"] : future[futureIndex];
        auto day = readDay(source, i == 0);
        if (!day)
            return Problem::Malformed;
        forecast.m_days[i] = *day;
    }

    if (first.contains("today") && !first["today"].empty()) {
        forecast.m_indexes = Indexes::Broken;
        const auto& today = first["today"];
        if (today.is_object() && today.contains("suggestion") && today["suggestion"].is_object()) {
            const auto& suggestion = today["suggestion"];
            bool complete = true;
            for (std::size_t i = 0; i < indexKeys.size() && complete; ++i) {
                complete = suggestion.contains(indexKeys[i]) && suggestion[indexKeys[i]].is_object();
                if (complete)
                    forecast.m_indexBriefs[i] = shown(suggestion[indexKeys[i]], "brief");
            }
            if (complete)
                forecast.m_indexes = Indexes::Read;
        }
    }
    return forecast;
}

std::string WeatherForecast::rangeText() const
{
    if (today().broken)
        return {};
    return std::to_string(today().low) + "℃~" + std::to_string(today().high) + "℃";
}

std::optional<std::array<long, 24>> WeatherForecast::curve() const
{
    if (std::ranges::any_of(m_days, &WeatherDay::broken))
        return std::nullopt;
    std::array<long, 24> curve {};
    long largestHigh = m_days[0].high, smallestHigh = m_days[0].high;
    long largestLow = m_days[0].low, smallestLow = m_days[0].low;
    for (std::size_t i = 0; i < dayCount; ++i) {
        curve[1 + i] = m_days[i].high;
        curve[11 + i] = m_days[i].low;
        largestHigh = std::max(largestHigh, m_days[i].high);
        smallestHigh = std::min(smallestHigh, m_days[i].high);
        largestLow = std::max(largestLow, m_days[i].low);
        smallestLow = std::min(smallestLow, m_days[i].low);
    }
    curve[0] = largestHigh;
    curve[21] = largestLow;
    curve[22] = smallestHigh;
    curve[23] = smallestLow;
    return curve;
}
