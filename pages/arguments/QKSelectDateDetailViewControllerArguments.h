#pragma once

#include <memory>
#include <string>

namespace qk {
class ViewController;
}

// The item list of the auspicious-day search (calendar/QKSelectDateDetailViewController). The
// opener, when it is the activity list, becomes the parent controller.
struct QKSelectDateDetailViewControllerArguments {
    // setDataKeys: the activity's item codes, one row per character.
    std::string dataKeys;
    // setCurDate: the month searched, "yyyyMM".
    std::string curDate;
    // setRootController: the main screen, which receives the result; not owned.
    std::weak_ptr<qk::ViewController> rootController;
};
