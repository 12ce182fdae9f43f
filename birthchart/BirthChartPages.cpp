/*
 * Registers two makers by page name with the page registry, each building a new page that takes no
 * arguments. The input page is also handed a weak reference to its opener, so that reference does
 * not keep the opener alive.
 */
#include "pages/Subsystems.h"

#include "birthchart/BearBoyGirlViewController.h"
#include "birthchart/QkSetScvViewController.h"
#include "pages/PageRegistry.h"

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
}
