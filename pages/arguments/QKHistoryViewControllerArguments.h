#pragma once

#include "platform/foundation/Dates.h"

// The information page.
struct QKHistoryViewControllerArguments {
    // setCurrentDate: the day whose content the page shows.
    qk::CFGregorianDate currentDate {};
    // setRootcontroller: the main screen opens it, the day page does not.
    bool fromMainScreen = false;
};
