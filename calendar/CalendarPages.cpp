#include "pages/Subsystems.h"

#include "calendar/DayMemoSource.h"
#include "calendar/ExNongLiViewController.h"
#include "calendar/QKSelectDateDetailViewController.h"
#include "calendar/QKSelectDateViewController.h"
#include "calendar/QKShowYJViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/ExNongLiViewControllerArguments.h"
#include "pages/arguments/QKSelectDateDetailViewControllerArguments.h"
#include "pages/arguments/QKSelectDateViewControllerArguments.h"
#include "pages/arguments/QKShowYJViewControllerArguments.h"
#include "userdata/MemoRules.h"
#include "userdata/UserMemoIndex.h"

void registerCalendarPages()
{
    // The day's memos come from the memos the user-data library keeps in memory (and its index on
    // the start day of one-off memos), so that a day with many of them opens without a scan.
    DayMemoSource::setSource([](qk::CivilDate day) { return UserMemoIndex::ofDay(day.year, day.month, day.day); },
        [](const BmemoRow& memo, qk::CivilDate day) { return MemoRules::notAfterEnd(memo, day); });
    PageRegistry::registerPage<QKShowYJViewControllerArguments>(
        "QKShowYJViewController", [](qk::ViewController& opener, const QKShowYJViewControllerArguments& arguments) {
            auto page = std::make_shared<QKShowYJViewController>();
            page->setCurrentDate(arguments.currentDate);
            page->setZrKey(arguments.zrKey);
            page->setBFirstYJ(arguments.bFirstYJ);
            page->setQkrootviewController(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<QKSelectDateViewControllerArguments>(
        "QKSelectDateViewController", [](qk::ViewController&, const QKSelectDateViewControllerArguments& arguments) {
            auto page = std::make_shared<QKSelectDateViewController>();
            page->setCurDate(arguments.curDate);
            page->setRootController(arguments.rootController);
            return page;
        });
    // The lunar date picker that the record editor embeds.
    PageRegistry::registerPage<ExNongLiViewControllerArguments>(
        "ExNongLiViewController", [](qk::ViewController&, const ExNongLiViewControllerArguments& arguments) {
            auto page = ExNongLiViewController::initWithFlag(arguments.flag);
            page->setOpenDate(arguments.date);
            page->view();
            page->setDelegate(arguments.delegate);
            return page;
        });
    PageRegistry::registerPage<QKSelectDateDetailViewControllerArguments>("QKSelectDateDetailViewController",
        [](qk::ViewController& opener, const QKSelectDateDetailViewControllerArguments& arguments) {
            auto page = std::make_shared<QKSelectDateDetailViewController>();
            page->setDataKeys(arguments.dataKeys);
            page->setCurDate(arguments.curDate);
            page->setRootController(arguments.rootController);
            if (auto* list = dynamic_cast<QKSelectDateViewController*>(&opener))
                page->setParentController(
                    std::static_pointer_cast<QKSelectDateViewController>(list->shared_from_this()));
            return page;
        });
}
