#pragma once

#include "platform/foundation/Dates.h"

#include <cstdint>
#include <optional>

// The repeat rule picker of the memo editor, which is its opener.
struct QKDiaryRemindReplayViewControllerArguments {
    // initWithDate: the memo's start, shown at the top.
    qk::Date dateNow;
    // setCategoryIndex: the memo's repeat rule (MemoCycle).
    int categoryIndex = 0;
    // setYear: N − 1 of an every-N rule; −1 for none.
    int year = -1;
    // setYear1: the every-N unit, 0 days, 1 weeks.
    int year1 = 0;
    // setEndTime: the end of the series; none is never.
    std::optional<qk::Date> endTime;
    // setTimeIntervalkey: kept, never used.
    std::int64_t timeIntervalkey = 0;
};
