#pragma once

#include <cstdint>

// The editor of birthdays, anniversaries and own festivals. The page is not built yet: its builder moves this header
// beside it (see PageRegistry.h).
struct QKDiaryEditViewControllerArguments {
    // initWithArrayData: the stored row's createtime in seconds.
    std::int64_t arrayDataKey = 0;
    // setLDisItemKey: the row's time in seconds.
    std::int64_t lDisItemKey = 0;
};
