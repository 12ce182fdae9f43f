#include "pages/Subsystems.h"

#include "info/HaoDouListViewController.h"
#include "info/HotNewsViewController.h"
#include "info/InformationCards.h"
#include "info/MJTableViewController.h"
#include "info/MoviesViewController.h"
#include "info/QKHistoryViewController.h"
#include "info/QKSetXXXXViewController.h"
#include "info/TabEditViewController.h"
#include "info/TodayOFHistoryViewController.h"
#include "info/WebBrowserViewController.h"
#include "pages/NewsListOpening.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/arguments/HotNewsViewControllerArguments.h"
#include "pages/arguments/MJTableViewControllerArguments.h"
#include "pages/arguments/MoviesViewControllerArguments.h"
#include "pages/arguments/QKHistoryViewControllerArguments.h"
#include "pages/arguments/QKSetXXXXViewControllerArguments.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/foundation/Clock.h"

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
    SubsystemCalls::registerCall(SubsystemCall::prepareInformationPage, [] {
        InformationCards::prepareAhead();
        QKHistoryViewController::prepareText(qk::gregorianDate(qk::Date(qk::now())));
    });
    // The restriction detail page: from the information page's restriction card and from the
    // restriction settings' policy list.
    PageRegistry::registerPage<QKSetXXXXViewControllerArguments>(
        "QKSetXXXXViewController", [](qk::ViewController&, const QKSetXXXXViewControllerArguments& arguments) {
            auto page = std::make_shared<QKSetXXXXViewController>();
            page->setFlag(unsigned(arguments.flag));
            page->setCity(arguments.city);
            page->setWeihao(arguments.weihao);
            return page;
        });
    // The card edit page, from the information page's edit button.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "TabEditViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<TabEditViewController>();
            page->setQkhistoryViewController(
                std::dynamic_pointer_cast<QKHistoryViewController>(opener.weak_from_this().lock()));
            return page;
        });

    // Every card page opens it; the information page, which offers the news list, is kept as the
    // page "more" asks for it, and the news list page as its opener.
    PageRegistry::registerPage<WebBrowserViewControllerArguments>(
        "WebBrowserViewController", [](qk::ViewController& opener, const WebBrowserViewControllerArguments& arguments) {
            auto page = WebBrowserViewController::init(arguments.url, arguments.imageUrl);
            page->setTurnFlag(arguments.turnFlag);
            if (dynamic_cast<NewsListOpening*>(&opener))
                page->setHistoryViewController(opener.weak_from_this());
            else if (arguments.turnFlag == 2)
                page->setMjTableViewController(opener.weak_from_this());
            return page;
        });
    // The news list, opened by the information page's news card (and by the browser through it).
    PageRegistry::registerPage<MJTableViewControllerArguments>(
        "MJTableViewController", [](qk::ViewController& opener, const MJTableViewControllerArguments& arguments) {
            auto page = std::make_shared<MJTableViewController>(arguments.firstPage, arguments.nextPageUrl);
            page->setHistoryViewController(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<HotNewsViewControllerArguments>(
        "HotNewsViewController", [](qk::ViewController&, const HotNewsViewControllerArguments& arguments) {
            auto page = std::make_shared<HotNewsViewController>();
            page->setHotNewArray(arguments.hotNewArray);
            return page;
        });
    // The information page's movie card opens it for the page's day.
    PageRegistry::registerPage<MoviesViewControllerArguments>(
        "MoviesViewController", [](qk::ViewController&, const MoviesViewControllerArguments& arguments) {
            auto page = std::make_shared<MoviesViewController>();
            page->setCurrentDate(arguments.currentDate);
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
