#include "pages/Subsystems.h"

#include "birthchart/BearBoyGirlViewController.h"
#include "birthchart/BirthChartSubPages.h"
#include "birthchart/QkSetSCBZvViewController.h"
#include "birthchart/QkSetScvViewController.h"
#include "birthchart/ShengChenTableViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/MingZhongMingXiangArguments.h"
#include "pages/arguments/ShengChenTableViewControllerArguments.h"
#include "pages/arguments/XingXiuViewControllerArguments.h"
#include "pages/arguments/shengChenBaZiViewControllerArguments.h"

void registerBirthChartPages()
{
    // The tools page makes the input page and keeps nothing of it.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QkSetScvViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QkSetScvViewController>();
            page->setQktoolsViewcontroller(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "BearBoyGirlViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<BearBoyGirlViewController>();
        });
    PageRegistry::registerPage<QkSetSCBZvViewControllerArguments>(
        "QkSetSCBZvViewController", [](qk::ViewController&, const QkSetSCBZvViewControllerArguments& arguments) {
            auto page = std::make_shared<QkSetSCBZvViewController>();
            page->setInputs(arguments);
            return page;
        });
    // Opened from a chart (mode 0), the list loads a tapped person into that chart.
    PageRegistry::registerPage<ShengChenTableViewControllerArguments>("ShengChenTableViewController",
        [](qk::ViewController& opener, const ShengChenTableViewControllerArguments& arguments) {
            auto page = std::make_shared<ShengChenTableViewController>();
            page->setShengChenFlag(arguments.shengChenFlag);
            if (arguments.shengChenFlag == 0)
                page->setQkSetSCBZViewController(
                    std::dynamic_pointer_cast<QkSetSCBZvViewController>(opener.shared_from_this()));
            return page;
        });
    PageRegistry::registerPage<shengChenBaZiViewControllerArguments>(
        "shengChenBaZiViewController", [](qk::ViewController&, const shengChenBaZiViewControllerArguments& arguments) {
            auto page = std::make_shared<shengChenBaZiViewController>();
            page->setBaziString(arguments.baziString);
            page->setShengchenString(arguments.shengchenString);
            return page;
        });
    PageRegistry::registerPage<XingXiuViewControllerArguments>(
        "XingXiuViewController", [](qk::ViewController&, const XingXiuViewControllerArguments& arguments) {
            auto page = std::make_shared<XingXiuViewController>();
            page->setTitle(arguments.title);
            return page;
        });
    PageRegistry::registerPage<MingZhongMingXiangArguments>(
        "MingZhongMingXiang", [](qk::ViewController&, const MingZhongMingXiangArguments& arguments) {
            auto page = std::make_shared<MingZhongMingXiang>();
            page->setMingString(arguments.mingString);
            return page;
        });
}
