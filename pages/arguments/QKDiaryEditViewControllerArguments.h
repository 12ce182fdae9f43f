#pragma once

#include <cstdint>
#include <string>

// The editor of birthdays, anniversaries and own festivals. The page is not built yet: its builder moves this header
// beside it (see PageRegistry.h).
struct QKDiaryEditViewControllerArguments {
    // initWithArrayData: the stored row's createtime in seconds.
    std::int64_t arrayDataKey = 0;
    // setLDisItemKey: the row's time in seconds.
    std::int64_t lDisItemKey = 0;
    // initWithArraySystemData:: the imported contact birthday's createtime in seconds and its title; a key of 0
    // opens no imported row.
    std::int64_t arraySystemDataKey = 0;
    std::string arraySystemDataTitle;
};
