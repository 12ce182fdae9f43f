#include "pages/Subsystems.h"

#include "festivals/AddressBookViewController.h"
#include "festivals/QKFestivalDescViewController.h"
#include "festivals/QKFestivalSearchDetailViewController.h"
#include "festivals/QKFestivalSearchViewController.h"
#include "festivals/QKFestivalViewController.h"
#include "festivals/QKHolidayDetailViewController.h"
#include "festivals/QKHolidayViewController.h"
#include "festivals/QKJieriGengduoViewController.h"
#include "festivals/QKNewsFromHtmlViewController.h"
#include "festivals/SMSBlessingViewController.h"
#include "festivals/SMSTableViewController.h"
#include "festivals/SectionsViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/AddressBookViewControllerArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKFestivalViewControllerArguments.h"
#include "pages/arguments/QKHolidayDetailViewControllerArguments.h"
#include "pages/arguments/QKJieriGengduoViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/SMSBlessingViewControllerArguments.h"
#include "pages/arguments/SectionsViewControllerArguments.h"

namespace {

// The description, index, search and web pages of festivals.
void registerFestivalDescriptionPages()
{
    PageRegistry::registerPage<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController",
        [](qk::ViewController&, const QKFestivalDescViewControllerArguments& arguments) {
            auto page = std::make_shared<QKFestivalDescViewController>();
            page->setStrKey(arguments.strKey);
            page->setDataAry(arguments.dataAry);
            page->setKeysArray(arguments.keysArray);
            page->setKeyIndex(arguments.keyIndex);
            page->setFanhui(arguments.fanhui);
            page->setBISShowDarkInfo(arguments.bISShowDarkInfo);
            page->setXiaohua(arguments.xiaohua);
            page->setNextPageFlag(arguments.nextPageFlag);
            page->setFestivalDate(arguments.festivalDate);
            page->setQkhistoryview(arguments.qkhistoryview);
            return page;
        });
    PageRegistry::registerPage<QKNewsFromHtmlViewControllerArguments>("QKNewsFromHtmlViewController",
        [](qk::ViewController&, const QKNewsFromHtmlViewControllerArguments& arguments) {
            if (arguments.classFlag == 1)
                return QKNewsFromHtmlViewController::init(
                    arguments.pageName, arguments.dateString, arguments.classFlag);
            return QKNewsFromHtmlViewController::init(arguments.jieRiPage, arguments.jieRiName);
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKFestivalSearchViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKFestivalSearchViewController>();
        });
    // No page opens the second key search; scripts and tests reach it by name.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKFestivalSearchDetailViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKFestivalSearchDetailViewController>();
        });
    PageRegistry::registerPage<SectionsViewControllerArguments>(
        "SectionsViewController", [](qk::ViewController&, const SectionsViewControllerArguments& arguments) {
            auto page = std::make_shared<SectionsViewController>();
            page->setFlag(arguments.flag);
            page->setTitleText(arguments.title);
            return page;
        });
}

// The greeting library: its categories, the texts of one category and the recipients page.
void registerGreetingPages()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "SMSTableViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<SMSTableViewController>();
        });
    PageRegistry::registerPage<SMSBlessingViewControllerArguments>(
        "SMSBlessingViewController", [](qk::ViewController&, const SMSBlessingViewControllerArguments& arguments) {
            auto page = std::make_shared<SMSBlessingViewController>();
            page->setSmsCategory(arguments.smsCategory);
            page->setFesCategory(arguments.fesCategory);
            page->setBirthdayYN(arguments.birthdayYN);
            page->setRecipientPeople(arguments.recipientPeople);
            page->setTitleString(arguments.titleString);
            return page;
        });
    PageRegistry::registerPage<AddressBookViewControllerArguments>(
        "AddressBookViewController", [](qk::ViewController&, const AddressBookViewControllerArguments& arguments) {
            auto page = std::make_shared<AddressBookViewController>();
            page->setSmsBodyString(arguments.smsBodyString);
            return page;
        });
}

} // namespace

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

    registerFestivalDescriptionPages();
    registerGreetingPages();
}
