#pragma once

#include "platform/foundation/Dates.h"

#include <memory>

namespace qk {
class ViewController;
}

// The almanac page (almanac/YJAlgorithmViewController).
struct YJAlgorithmViewControllerArguments {
    // setMyCurrentDate: the day shown; its hour pillar follows the clock.
    qk::CFGregorianDate myCurrentDate {};
    // setRootviewcontroller: the main screen, whose grid the day search marks; empty when the
    // opener is the main screen itself.
    std::weak_ptr<qk::ViewController> rootviewcontroller;
};
