#include "calendar/CalendarPages.h"

#include "calendar/DayMemoSource.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/QKShowYJViewControllerArguments.h"
#include "pages/PageRegistry.h"
#include "userdata/QKGlobalMemoQueries.h"

void registerCalendarPages()
{
    // The day's memos come from the memo queries of the user-data library.
    DayMemoSource::setSource([](qk::CivilDate day) { return QKGlobal::getYiJiRurEdur(day.year, day.month, day.day); },
        [](const QKGlobal::Row& row, qk::CivilDate day) {
            return QKGlobal::getDateBool(row, day.year, day.month, day.day);
        });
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
