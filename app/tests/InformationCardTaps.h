#pragma once

#include "info/QKHistoryViewController.h"
#include "platform/ui/TableView.h"
#include "testing/AppHarness.h"

#include <string>

namespace informationpage {

// Scrolls the section of card `id` of the information page into sight and taps the control named
// `control` in it, as a finger would; false when the card has no such visible control.
inline bool tapInCard(qk::testing::AppHarness& harness, QKHistoryViewController& information, const std::string& id,
    const std::string& control)
{
    for (int s = 0; s < information.cards().numberOfSections(); ++s) {
        if (information.cards().cardIdAt(s) != id)
            continue;
        information.tableview->scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
        harness.advance(0.1);
        auto* cell = information.tableview->cellForRowAtIndexPath({ s, 0 });
        auto* view = cell ? cell->viewNamed(control) : nullptr;
        if (!view || view->isHidden())
            continue;
        harness.tap(view->convertPointTo(view->bounds().center(), nullptr));
        harness.advance(1);
        return true;
    }
    return false;
}

} // namespace informationpage
