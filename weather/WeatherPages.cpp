#include "pages/Subsystems.h"

#include "pages/CarLimitData.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/arguments/AQIViewControllerArguments.h"
#include "pages/arguments/QKSetXXViewControllerArguments.h"
#include "pages/arguments/TestDataBaseArguments.h"
#include "pages/arguments/YuJingViewControllerArguments.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/Image.h"
#include "weather/AQIViewController.h"
#include "weather/GetHtmlXianXingDelegate.h"
#include "weather/GetXianXingClass.h"
#include "weather/QKSetXXViewController.h"
#include "weather/QKWeatherViewController.h"
#include "weather/TestDataBase.h"
#include "weather/WeatherCache.h"
#include "weather/WeatherLooks.h"
#include "weather/XianXingClass.h"
#include "weather/YuJingReminder.h"
#include "weather/YuJingViewController.h"

namespace {

// The full-screen backgrounds are the weather page's costliest pictures to decode. The one its
// first visit shows at once follows from the kept conditions, so it is decoded on the worker pool
// while the user still looks at the main screen; the named-picture cache hands it to the page.
// One picture only, so that a launch keeps no more than one screen of pixels for a page it may
// never open: the picture that fades in as the page scrolls, and the backgrounds of other
// conditions, are decoded when shown. The small pictures every visit shows whatever the weather
// (the page's buttons, the life indexes' icons, the badge of a missing forecast: a few kilobytes
// each) come from the same job, by the names the page asks them by, so that its first visit opens
// no file on the main loop for them.
void prepareBackgrounds()
{
    using namespace WeatherLooks;
    Background background = backgroundOnAppearing(WeatherCache::text(WeatherCache::Condition));
    qk::dispatchGlobal([background] {
        decodeFirstBackground(background);
        for (const char* name :
            { "shuaxin", "播音1", "chengshi", "无数据.png", "zhishu_ziwaixian.png", "zhishu_xiche.png",
                "zhishu_lvxing.png", "zhishu_ganmao.png", "zhishu_yundong.png", "zhishu_jingpin.png" })
            qk::Image::named(name);
    });
}

// One download of a city's rota for the information page, alive as long as the page keeps it.
class CarLimitDownload : public GetHtmlXianXingDelegate {
public:
    explicit CarLimitDownload(std::function<void()> stored)
        : m_stored(std::move(stored))
    {
        m_fetcher.setDelegate(this);
    }
    ~CarLimitDownload() override { m_fetcher.setDelegate(nullptr); }
    void start(const std::string& cityKey) { m_fetcher.getHtmlXianXing(cityKey); }
    void sendHtmlXianXingValue(const qk::Plist&) override
    {
        if (m_stored)
            m_stored();
    }

private:
    std::function<void()> m_stored;
    GetXianXingClass m_fetcher;
};

void registerCarLimitData()
{
    CarLimitData::registerFunctions({
        .xianxingshow = [](qk::CFGregorianDate date) { return XianXingClass::xianxingshow(date); },
        .needsDownload =
            [](const std::string& cityKey, qk::CFGregorianDate date) {
                return XianXingClass::needsDownload(XianXingClass::storedFile(), cityKey, date);
            },
        .getHtmlXianXing =
            [](const std::string& cityKey, std::function<void()> stored) {
                auto download = std::make_shared<CarLimitDownload>(std::move(stored));
                download->start(cityKey);
                return std::shared_ptr<void>(download);
            },
        .XianxingString = [](const std::string& cityKey) { return XianXingClass::XianxingString(cityKey); },
        .BeiJingxianxingString = [](qk::CFGregorianDate date) { return XianXingClass::BeiJingxianxingString(date); },
        .TianjinxianxingString = [](qk::CFGregorianDate date) { return XianXingClass::TianjinxianxingString(date); },
    });
}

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
    SubsystemCalls::registerCall(SubsystemCall::prepareWeatherPage, [] { prepareBackgrounds(); });
}

// The warning page (from the weather page's rows and the warning notice) and the air-quality page.
void registerWarningPages()
{
    PageRegistry::registerPage<YuJingViewControllerArguments>(
        "YuJingViewController", [](qk::ViewController&, const YuJingViewControllerArguments& arguments) {
            auto page = std::make_shared<YuJingViewController>();
            page->setYujing(arguments.yujing.string());
            return page;
        });
    PageRegistry::registerPage<AQIViewControllerArguments>(
        "AQIViewController", [](qk::ViewController&, const AQIViewControllerArguments& arguments) {
            auto page = std::make_shared<AQIViewController>();
            page->setStrTime(arguments.strTime);
            page->setStrAqi(arguments.strAqi);
            page->setStrPm25(arguments.strPm25);
            page->setStrPm10(arguments.strPm10);
            page->setStrSo2(arguments.strSo2);
            page->setStrNo2(arguments.strNo2);
            page->setStrO3(arguments.strO3);
            page->setStrCo(arguments.strCo);
            page->setStrTitle(arguments.strTitle);
            return page;
        });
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
    registerCarLimitData();
    registerWeatherPage();
    registerWarningPages();
}
