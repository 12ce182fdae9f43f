#include "weather/WeatherPages.h"

#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "weather/QKWeatherViewController.h"
#include "weather/YuJingReminder.h"

void registerWeatherPages()
{
    // The weather page, the morning warning check.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKWeatherViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKWeatherViewController>();
            page->setRootcontroller(opener.weak_from_this());
            return page;
        });
    SubsystemCalls::registerCall(SubsystemCall::setYuJingGroundReminder, [] { QKGlobal::setYuJingGroundReminder(); });
}
