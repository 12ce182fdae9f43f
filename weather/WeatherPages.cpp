#include "weather/WeatherPages.h"

#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "weather/QKSetXXViewController.h"
#include "weather/QKSetXXViewControllerArguments.h"
#include "weather/QKWeatherViewController.h"
#include "weather/YuJingReminder.h"

namespace {

// The car-plate restriction settings, opened from the tools page and the information page.
void registerCarLimitPages()
{
    PageRegistry::registerPage<QKSetXXViewControllerArguments>(
        "QKSetXXViewController", [](qk::ViewController& opener, const QKSetXXViewControllerArguments& arguments) {
            auto page = std::make_shared<QKSetXXViewController>();
            page->setInfomationFlag(arguments.infomationFlag);
            if (arguments.infomationFlag == 10)
                page->setQkhistoryViewController(opener.weak_from_this());
            return page;
        });
}

} // namespace

void registerWeatherPages()
{
    registerCarLimitPages();
    // The weather page, the morning warning check.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKWeatherViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKWeatherViewController>();
            page->setRootcontroller(opener.weak_from_this());
            return page;
        });
    SubsystemCalls::registerCall(SubsystemCall::setYuJingGroundReminder, [] { QKGlobal::setYuJingGroundReminder(); });
}
