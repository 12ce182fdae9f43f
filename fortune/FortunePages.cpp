#include "pages/Subsystems.h"

#include "fortune/QKHaoyunViewController.h"
#include "fortune/QKXingzuotanmiViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"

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
}
