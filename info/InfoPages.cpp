#include "pages/Subsystems.h"

#include "info/MoviesViewController.h"
#include "info/QKHistoryViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/MoviesViewControllerArguments.h"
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
    // The information page's movie card opens it for the page's day.
    PageRegistry::registerPage<MoviesViewControllerArguments>(
        "MoviesViewController", [](qk::ViewController&, const MoviesViewControllerArguments& arguments) {
            auto page = std::make_shared<MoviesViewController>();
            page->setCurrentDate(arguments.currentDate);
            return page;
        });
}
