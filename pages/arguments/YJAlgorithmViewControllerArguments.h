#pragma once

#include "platform/foundation/Dates.h"

// The almanac page. The page is not built yet: its builder moves this header beside it (see PageRegistry.h).
struct YJAlgorithmViewControllerArguments {
    // setMyCurrentDate: the day shown; its hour pillar follows the clock.
    qk::CFGregorianDate myCurrentDate {};
};
