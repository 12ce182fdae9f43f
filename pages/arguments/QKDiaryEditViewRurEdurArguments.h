#pragma once

#include <cstdint>

// The memo editor. The page is not built yet: its builder moves this header beside it (see PageRegistry.h).
struct QKDiaryEditViewRurEdurArguments {
    // initWithArrayData: the stored row's createtime in seconds; 0 makes a new memo.
    std::int64_t arrayDataKey = 0;
    // setLDisItemKey: the row's time in seconds.
    std::int64_t lDisItemKey = 0;
    // setBRootOpen: opened from the main screen, and closes back to it.
    bool bRootOpen = false;
};
