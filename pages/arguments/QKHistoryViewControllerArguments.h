#pragma once

#include "platform/foundation/Dates.h"

// The information page.
struct QKHistoryViewControllerArguments {
    // setCurrentDate: the day whose content the page shows.
    qk::CFGregorianDate currentDate {};
};
