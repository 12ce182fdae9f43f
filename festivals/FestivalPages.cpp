#include "festivals/FestivalPages.h"

#include "festivals/QKFestivalViewController.h"
#include "festivals/QKFestivalViewControllerArguments.h"
#include "festivals/QKHolidayDetailViewController.h"
#include "festivals/QKHolidayDetailViewControllerArguments.h"
#include "festivals/QKHolidayViewController.h"
#include "festivals/QKJieriGengduoViewController.h"
#include "festivals/QKJieriGengduoViewControllerArguments.h"
#include "pages/PageRegistry.h"

void registerFestivalPages()
{
    PageRegistry::registerPage<QKFestivalViewControllerArguments>(
        "QKFestivalViewController", [](qk::ViewController& opener, const QKFestivalViewControllerArguments& arguments) {
            auto page = std::make_shared<QKFestivalViewController>();
            page->setQkrootviewController(opener.weak_from_this());
            page->setSelectIndex(arguments.selectIndex);
            page->setShowGlCode(arguments.showGlCode);
            page->setBIsFestival(arguments.bIsFestival);
            page->setTitleName(arguments.titleName);
            return page;
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKHolidayViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKHolidayViewController>();
        });
    // No page opens the holiday detail; scripts and tests reach it by name.
    PageRegistry::registerPage<QKHolidayDetailViewControllerArguments>("QKHolidayDetailViewController",
        [](qk::ViewController&, const QKHolidayDetailViewControllerArguments& arguments) {
            auto page = std::make_shared<QKHolidayDetailViewController>();
            page->setDataAry(arguments.dataAry);
            page->setKeysArray(arguments.keysArray);
            page->setKeyIndex(arguments.keyIndex);
            page->setStrQYGJ(arguments.strQYGJ);
            return page;
        });
    PageRegistry::registerPage<QKJieriGengduoViewControllerArguments>("QKJieriGengduoViewController",
        [](qk::ViewController&, const QKJieriGengduoViewControllerArguments& arguments) {
            auto page = std::make_shared<QKJieriGengduoViewController>();
            page->setCurrentDate(arguments.currentDate);
            page->setFanhui(arguments.fanhui);
            return page;
        });
}
