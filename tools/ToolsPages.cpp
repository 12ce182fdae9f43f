#include "pages/Subsystems.h"

#include "pages/PageRegistry.h"
#include "pages/arguments/CaiPiaoBaoViewControllerArguments.h"
#include "pages/arguments/CompassViewControllerArguments.h"
#include "tools/CaiPiaoBaoViewController.h"
#include "tools/CompassViewController.h"
#include "tools/QKRiQiTuiSuanViewController.h"
#include "tools/QKToolsViewController.h"
#include "tools/QKUnitConversionViewController.h"

void registerToolsPages()
{
    // The tools page is opened by the main screen, which it hands on to the pages that refresh it.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKToolsViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKToolsViewController>();
            page->setQkrootviewController(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<CaiPiaoBaoViewControllerArguments>(
        "CaiPiaoBaoViewController", [](qk::ViewController&, const CaiPiaoBaoViewControllerArguments& arguments) {
            return CaiPiaoBaoViewController::init(arguments.urlString);
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKRiQiTuiSuanViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKRiQiTuiSuanViewController>();
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKUnitConversionViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKUnitConversionViewController>();
        });
    PageRegistry::registerPage<CompassViewControllerArguments>(
        "CompassViewController", [](qk::ViewController&, const CompassViewControllerArguments& arguments) {
            auto page = std::make_shared<CompassViewController>();
            page->setGodArray(arguments.luoPanArray);
            return page;
        });
}
