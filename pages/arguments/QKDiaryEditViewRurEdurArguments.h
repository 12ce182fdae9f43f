#pragma once

#include "platform/foundation/Dates.h"

#include <cstdint>
#include <optional>
#include <string>

// The memo editor. The opener itself is taken as the back pointer it can be: the main screen
// (redrawn on every close), the day page, the memo list, the notes list or the search page
// (told after a save or a deletion).
struct QKDiaryEditViewRurEdurArguments {
    // initWithArrayData: the stored row's createtime in seconds; 0 makes a new memo.
    std::int64_t arrayDataKey = 0;
    // setLDisItemKey: the row's time in seconds.
    std::int64_t lDisItemKey = 0;
    // setBRootOpen: opened from the main screen, and closes back to it.
    bool bRootOpen = false;
    // initWithArraySystemData:: the imported row's createtime in seconds and its title; a key of 0 opens no imported
    // row.
    std::int64_t arraySystemDataKey = 0;
    std::string arraySystemDataTitle;
    // setStartAlreadyDate: the start proposed for a new memo opened from the day page.
    std::optional<qk::Date> startAlreadyDate;
};
