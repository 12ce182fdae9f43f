#pragma once

#include "platform/foundation/Dates.h"

#include <string>
#include <string_view>

// When the weather page fetches as it loads: the standard user defaults key weatherDate holds the
// local time of the last fetch at load.
namespace WeatherRefresh {

inline constexpr const char* weatherDateKey = "weatherDate";
inline constexpr const char* dateFormat = "yyyy-MM-dd HH:mm:ss";

// Due when nothing is stored, when the stored time cannot be read, when four whole hours have
// passed, and when the stored time lies ahead of now (a clock that was set back would otherwise
// keep the page from fetching until that time).
bool isDue(std::string_view weatherDate, qk::Date now);
bool isDue(qk::Date now);
// Stores `now` as the time of the last fetch at load.
void stamp(qk::Date now);

} // namespace WeatherRefresh
