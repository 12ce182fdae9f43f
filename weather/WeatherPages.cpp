#include "weather/WeatherPages.h"

#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "weather/QKSetXXViewController.h"
#include "weather/QKSetXXViewControllerArguments.h"
#include "weather/QKWeatherViewController.h"
#include "weather/TestDataBase.h"
#include "weather/TestDataBaseArguments.h"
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

// The weather page and the morning warning check.
void registerWeatherPage()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKWeatherViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKWeatherViewController>();
            page->setRootcontroller(opener.weak_from_this());
            return page;
        });
    SubsystemCalls::registerCall(SubsystemCall::setYuJingGroundReminder, [] { QKGlobal::setYuJingGroundReminder(); });
}

// The city manager: opened by the forecast view for itself, or by the weather page, which hands
// on its forecast view.
void registerCityPages()
{
    PageRegistry::registerPage<TestDataBaseArguments>(
        "TestDataBase", [](qk::ViewController& opener, const TestDataBaseArguments& arguments) {
            auto page = std::make_shared<TestDataBase>();
            if (arguments.openedByWeatherPage) {
                page->setQkweatherviewcontroller(opener.weak_from_this());
                page->setWeatherviewcontroller(arguments.weatherviewcontroller);
            } else {
                page->setWeatherviewcontroller(opener.weak_from_this());
            }
            return page;
        });
}

} // namespace

void registerWeatherPages()
{
    registerCityPages();
    registerCarLimitPages();
    registerWeatherPage();
}
