#pragma once

#include <memory>
#include <string>

namespace qk {
class ViewController;
}

// The activity list of the auspicious-day search (calendar/QKSelectDateViewController).
struct QKSelectDateViewControllerArguments {
    // setCurDate: the month searched, "yyyyMM".
    std::string curDate;
    // setRootController: the main screen, which receives the result; not owned.
    std::weak_ptr<qk::ViewController> rootController;
};
