#include "calendar/CalendarPages.h"

#include "calendar/QKShowYJViewController.h"
#include "calendar/QKShowYJViewControllerArguments.h"
#include "pages/PageRegistry.h"

void registerCalendarPages()
{
    PageRegistry::registerPage<QKShowYJViewControllerArguments>(
        "QKShowYJViewController", [](qk::ViewController& opener, const QKShowYJViewControllerArguments& arguments) {
            auto page = std::make_shared<QKShowYJViewController>();
            page->setCurrentDate(arguments.currentDate);
            page->setZrKey(arguments.zrKey);
            page->setBFirstYJ(arguments.bFirstYJ);
            page->setQkrootviewController(opener.weak_from_this());
            return page;
        });
}
