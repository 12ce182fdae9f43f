#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>
#include <vector>

// One holiday entry shown on a page of its own.
struct QKHolidayDetailViewControllerArguments {
    // setDataAry: the entry (name, period, days off, make-up working days, festival-key prefix).
    qk::Plist dataAry;
    // setKeysArray and setKeyIndex: handed on to the description page.
    std::vector<std::string> keysArray;
    int keyIndex = 0;
    // setStrQYGJ: the region's caption key.
    std::string strQYGJ;
};
