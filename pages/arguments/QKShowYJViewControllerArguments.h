#pragma once

#include "platform/foundation/Dates.h"

#include <string>

// The day page.
struct QKShowYJViewControllerArguments {
    // setCurrentDate: the day shown; only year, month and day are read.
    qk::CFGregorianDate currentDate {};
    // setZrKey: the activity to point out; empty points out none.
    std::string zrKey;
    // setBFirstYJ: opened by the month grid's slide-in; the page does not read it.
    bool bFirstYJ = false;
};
