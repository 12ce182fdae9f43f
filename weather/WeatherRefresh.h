#pragma once

#include "platform/foundation/Dates.h"

#include <string>
#include <string_view>

// When the weather page fetches as it loads: the standard user defaults key weatherDate holds the
// local time of the last fetch at load.
namespace WeatherRefresh {

inline constexpr const char* weatherDateKey = "weatherDate";
inline constexpr const char* fetchAgainKey = "weatherFetchAgain";
inline constexpr const char* dateFormat = "yyyy-MM-dd HH:mm:ss";

// Due when nothing is stored, when the stored time cannot be read, when four whole hours have
// passed, and when the stored time lies ahead of now (a clock that was set back would otherwise
// keep the page from fetching until that time).
bool isDue(std::string_view weatherDate, qk::Date now);
// The same for the stored time; also due when the last fetch failed, so that the next visit
// (a page of its own) tries again and says so when it fails again, instead of showing a page
// without data and without the notice.
bool isDue(qk::Date now);
// Stores `now` as the time of the last fetch at load.
void stamp(qk::Date now);
// A fetch that failed asks the next load to fetch at once; an answer read whole settles that.
void fetchFailed();
void fetchAnswered();

} // namespace WeatherRefresh
