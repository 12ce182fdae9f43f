#pragma once

#include "platform/foundation/Dates.h"

// The information page. The page is not built yet: its builder moves this header beside it (see PageRegistry.h).
struct QKHistoryViewControllerArguments {
    // setCurrentDate: the day whose content the page shows.
    qk::CFGregorianDate currentDate {};
};
