#pragma once

#include "platform/foundation/Dates.h"

// The list of all festivals of one day.
struct QKJieriGengduoViewControllerArguments {
    // setCurrentDate: the day.
    qk::CFGregorianDate currentDate {};
    // setFanhui: how the page returns; 2 when opened from a festival notice.
    int fanhui = 0;
};
