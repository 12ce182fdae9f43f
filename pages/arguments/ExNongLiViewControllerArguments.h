#pragma once

#include "platform/foundation/Dates.h"

#include <optional>

class IDNLDelegate;

// The lunar date picker that other pages embed. Its view is loaded before the delegate is set, so
// the picker's first report, made while its view loads, reaches no one.
struct ExNongLiViewControllerArguments {
    // initWithFlag: 0 the years 1901 to 2049, 1 a mother's birth years.
    int flag = 0;
    // setDelegate: hears every change of the wheels; not owned, it clears itself before it goes.
    IDNLDelegate* delegate = nullptr;
    // The day whose lunar date the wheels open on; none: today.
    std::optional<qk::Date> date;
};
