#pragma once

#include <memory>
#include <string>

namespace qk {
class ViewController;
}

// The activity list of the auspicious-day search (calendar/QKSelectDateViewController).
struct QKSelectDateViewControllerArguments {
    // setCurDate: the year and month to search, the year followed by the two-digit month
    // ("201507").
    std::string curDate;
    // setRootController: the main screen, which marks the found days in its month grid.
    std::weak_ptr<qk::ViewController> rootController;
};
