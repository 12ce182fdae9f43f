#include "weather/WeatherPages.h"

#include "pages/PageRegistry.h"
#include "weather/QKSetXXViewController.h"
#include "weather/QKSetXXViewControllerArguments.h"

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
}
