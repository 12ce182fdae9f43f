#include "weather/WeatherRefresh.h"

#include "platform/foundation/UserDefaults.h"

namespace WeatherRefresh {

bool isDue(std::string_view weatherDate, qk::Date now)
{
    if (weatherDate.empty())
        return true;
    auto last = qk::DateFormatter(dateFormat).dateFromString(weatherDate);
    if (!last)
        return true;
    double hours = now.timeIntervalSinceDate(*last) / 3600.0;
    return hours < 0 || hours >= 4;
}

bool isDue(qk::Date now)
{
    auto& defaults = qk::UserDefaults::standard();
    return defaults.boolForKey(fetchAgainKey) || isDue(defaults.stringForKey(weatherDateKey), now);
}

void stamp(qk::Date now)
{
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject(weatherDateKey, qk::Plist(qk::DateFormatter(dateFormat).stringFromDate(now)));
    defaults.synchronize();
}

void fetchFailed()
{
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject(fetchAgainKey, qk::Plist(true));
    defaults.synchronize();
}

void fetchAnswered()
{
    auto& defaults = qk::UserDefaults::standard();
    if (!defaults.boolForKey(fetchAgainKey))
        return;
    defaults.removeObject(fetchAgainKey);
    defaults.synchronize();
}

} // namespace WeatherRefresh
