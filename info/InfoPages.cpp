#include "pages/Subsystems.h"

#include "info/QKHistoryViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKHistoryViewControllerArguments.h"

void registerInfoPages()
{
    // The main screen (which is kept as the page's root) and the day page open it for a date.
    PageRegistry::registerPage<QKHistoryViewControllerArguments>(
        "QKHistoryViewController", [](qk::ViewController& opener, const QKHistoryViewControllerArguments& arguments) {
            auto page = std::make_shared<QKHistoryViewController>();
            page->setCurrentDate(arguments.currentDate);
            if (arguments.fromMainScreen)
                page->setRootcontroller(opener.weak_from_this());
            return page;
        });
}
