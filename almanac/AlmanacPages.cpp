#include "almanac/AlmanacPages.h"

#include "almanac/YJAlgorithmViewController.h"
#include "almanac/YJAlgorithmViewControllerArguments.h"
#include "pages/PageRegistry.h"

void registerAlmanacPages()
{
    PageRegistry::registerPage<YJAlgorithmViewControllerArguments>("YJAlgorithmViewController",
        [](qk::ViewController& opener, const YJAlgorithmViewControllerArguments& arguments) {
            auto page = std::make_shared<YJAlgorithmViewController>();
            page->setMyCurrentDate(arguments.myCurrentDate);
            page->setRootviewcontroller(opener.weak_from_this());
            return page;
        });
}
