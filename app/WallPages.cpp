#include "app/WallPages.h"

#include "app/AWTableViewController.h"
#include "app/QKGsjianjieViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/AWTableViewControllerArguments.h"

void registerWallPages()
{
    PageRegistry::registerPage<AWTableViewControllerArguments>(
        "AWTableViewController", [](qk::ViewController&, const AWTableViewControllerArguments& arguments) {
            std::shared_ptr<AWTableViewController> page;
            if (!arguments.publisherId.empty() && !arguments.placementId.empty())
                page = AWTableViewController::initWithPublisherId(arguments.publisherId, arguments.placementId);
            else
                page = std::make_shared<AWTableViewController>();
            if (!arguments.ruKouFlag.empty())
                page->setRuKouFlag(arguments.ruKouFlag);
            return page;
        });
}

void registerAboutPage()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKGsjianjieViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return QKGsjianjieViewController::initWithNibName("QKGsjianjieViewController", "");
        });
}
