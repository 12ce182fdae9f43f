#pragma once

#include "platform/foundation/Dates.h"

#include <string>

// The day page. The page is not built yet: its builder moves this header beside it (see PageRegistry.h).
struct QKShowYJViewControllerArguments {
    // setCurrentDate: the day shown; only year, month and day are read.
    qk::CFGregorianDate currentDate {};
    // setZrKey: the activity to point out; empty points out none.
    std::string zrKey;
};
