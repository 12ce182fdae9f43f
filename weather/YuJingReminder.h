#pragma once

#include "platform/foundation/Dates.h"
#include "weather/getYuJingData.h"

#include <optional>
#include <string>
#include <vector>

// The morning warning check: which warnings of the warning feed concern the current weather city,
// and the notice at 08:00:10 for a warning not announced before. It keeps the positions of the
// city's warnings (counted over the linked items, as the warning page counts them) in the setting
// YuJingArray, the notice text in YuJingContents and the publication time last announced in
// YuJingTime. The feed is fetched on a worker; everything here runs on the main thread, where the
// settings dictionary is written.
class YuJingReminder {
public:
    static constexpr const char* userInfoKey = "yujingNotifition";

    // Filters the feed by the current city and stores what it found; with no warning for the
    // city nothing changes.
    static void onGetResponse(const std::optional<std::vector<WarningItem>>& items);
    // The check proper: the filter, then the notice for `now`'s day, unless its warning time was
    // announced before. Earlier warning notices are cancelled first.
    static void setYuJingGroundReminder(const std::optional<std::vector<WarningItem>>& items, qk::Date now);

    // The last warning time and text the filter built in this process (empty until it found one
    // or two warnings).
    static const std::string& lastWarningTime();
    static const std::string& lastWarningText();
    // Back to a fresh process (tests).
    static void forgetLastWarning();
};

// The check as the application shell calls it, from its background timer. Main thread only: the
// feed is requested without blocking, and the answer read on the main loop.
namespace QKGlobal {

// Fetches the feed, then filters and stores.
void onGetResponse();
// Fetches the feed, then runs the check.
void setYuJingGroundReminder();

} // namespace QKGlobal
