#pragma once

#include "platform/foundation/Dates.h"

// The movies page.
struct MoviesViewControllerArguments {
    // setCurrentDate: the day of the information page that opened it.
    qk::CFGregorianDate currentDate {};
};
