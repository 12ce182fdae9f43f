#pragma once

#include "platform/foundation/Dates.h"

// The almanac page (almanac/YJAlgorithmViewController).
struct YJAlgorithmViewControllerArguments {
    // setMyCurrentDate: the day shown; its hour pillar follows the clock.
    qk::CFGregorianDate myCurrentDate {};
};
