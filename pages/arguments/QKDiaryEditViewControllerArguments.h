#pragma once

#include <cstdint>
#include <string>

// The editor of birthdays, anniversaries and own festivals.
struct QKDiaryEditViewControllerArguments {
    // initWithArrayData: the stored row's createtime in seconds; 0 with no imported row makes a new record.
    std::int64_t arrayDataKey = 0;
    // setLDisItemKey: the row's time in seconds.
    std::int64_t lDisItemKey = 0;
    // initWithArraySystemData:: the imported contact birthday's createtime in seconds and its title; a key of 0
    // opens no imported row.
    std::int64_t arraySystemDataKey = 0;
    std::string arraySystemDataTitle;
    // setShengri: the start mode of a new record: 11 the own-festival form, any other value the birthday form.
    int shengri = 0;
};
