#include "pages/Subsystems.h"

#include "almanac/QKVaRirShowViewController.h"
#include "almanac/YJAlgorithmViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKVaRirShowViewControllerArguments.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"

void registerAlmanacPages()
{
    PageRegistry::registerPage<YJAlgorithmViewControllerArguments>("YJAlgorithmViewController",
        [](qk::ViewController& opener, const YJAlgorithmViewControllerArguments& arguments) {
            auto page = std::make_shared<YJAlgorithmViewController>();
            page->setMyCurrentDate(arguments.myCurrentDate);
            page->setRootviewcontroller(
                arguments.rootviewcontroller.expired() ? opener.weak_from_this() : arguments.rootviewcontroller);
            return page;
        });
    PageRegistry::registerPage<QKVaRirShowViewControllerArguments>(
        "QKVaRirShowViewController", [](qk::ViewController&, const QKVaRirShowViewControllerArguments& arguments) {
            auto page = std::make_shared<QKVaRirShowViewController>();
            page->setRiTianGanString(arguments.riTianGanString);
            page->setRiTianGanNum(arguments.riTianGanNum);
            page->setVaRirXiangChongMutArray(arguments.vaRirXiangChongMutArray);
            return page;
        });
}
