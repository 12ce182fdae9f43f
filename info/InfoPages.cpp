#include "pages/Subsystems.h"

#include "info/HaoDouListViewController.h"
#include "info/QKHistoryViewController.h"
#include "info/TodayOFHistoryViewController.h"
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

    // The history and recipe cards' "more" buttons open these.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "TodayOFHistoryViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<TodayOFHistoryViewController>();
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "HaoDouListViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<HaoDouListViewController>();
        });
}
