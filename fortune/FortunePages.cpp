#include "pages/Subsystems.h"

#include "fortune/QKHaoyunViewController.h"
#include "fortune/QKJieMengViewController.h"
#include "fortune/QKMingLIViewController.h"
#include "fortune/QKXingzuotanmiViewController.h"
#include "fortune/QKXingzuoxinggeViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKMingLIViewControllerArguments.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "pages/arguments/QKXingzuoxinggeViewControllerArguments.h"

void registerFortunePages()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKHaoyunViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKHaoyunViewController>();
        });
    // The information page hands over its card dictionary and is the hub's opener; the tools
    // page hands over nothing.
    PageRegistry::registerPage<QKXingzuotanmiViewControllerArguments>("QKXingzuotanmiViewController",
        [](qk::ViewController& opener, const QKXingzuotanmiViewControllerArguments& arguments) {
            auto page = std::make_shared<QKXingzuotanmiViewController>();
            page->setInformationDictionary(arguments.informationDictionary);
            if (arguments.informationDictionary)
                page->setQkhistroyViewcontroller(opener.weak_from_this());
            return page;
        });
    // The birth-chart page pushes the character page for a chart's sign.
    PageRegistry::registerPage<QKXingzuoxinggeViewControllerArguments>("QKXingzuoxinggeViewController",
        [](qk::ViewController&, const QKXingzuoxinggeViewControllerArguments& arguments) {
            auto page = std::make_shared<QKXingzuoxinggeViewController>();
            page->setXingzuo(arguments.xingzuo);
            return page;
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKJieMengViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKJieMengViewController>();
        });
    // The birth-chart page hands over the chart's two codes and its fate stars.
    PageRegistry::registerPage<QKMingLIViewControllerArguments>(
        "QKMingLIViewController", [](qk::ViewController&, const QKMingLIViewControllerArguments& arguments) {
            auto page = std::make_shared<QKMingLIViewController>();
            page->setTaohua(arguments.taohua);
            page->setGuiren(arguments.guiren);
            page->setMingliAry(arguments.mingliAry);
            return page;
        });
}
