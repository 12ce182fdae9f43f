#include "pages/arguments/AWTableViewControllerArguments.h"
#include "pages/arguments/TestDataBaseArguments.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "weather/QKWeatherDateView.h"
#include "weather/TestDataBase.h"
#include "weather/WeatherPageLink.h"
#include "weather/WeatherViewController.h"
#include "weather/tests/CityPagesStage.h"

#include <gtest/gtest.h>

namespace {

// A cache written for `city`: ten days of words and temperatures.
void cacheFor(const std::string& city)
{
    std::vector<std::string> h(46);
    const std::vector<std::string> days { "晴", "晴间多云", "多云", "小雨", "雷阵雨", "阵雪", "阴", "雾", "中雨" };
    for (int day = 0; day < 6; ++day) {
        h[std::size_t(8 + day)] = days[std::size_t(day)];
        h[std::size_t(14 + day)] = days[std::size_t(day + 1)];
    }
    for (int day = 6; day < 9; ++day) {
        h[std::size_t(26 + day - 6)] = days[std::size_t(day)];
        h[std::size_t(30 + day - 6)] = days[std::size_t(day - 6)];
    }
    h[29] = "大部多云";
    h[33] = "晴";
    h[20] = city;
    h[35] = city;
    h[36] = "强";
    h[37] = "较适宜";
    h[38] = "适宜";
    h[39] = "少发";
    QKGlobal::SetQKSettingsValue("QKSettings_Huancun", texts(h));
    std::vector<std::string> q { "30", "28", "27", "30", "25", "24", "22", "23", "26", "29", "26", "18", "16", "15",
        "14", "12", "10", "13", "15", "17", "16", "0", "0", "10" };
    QKGlobal::SetQKSettingsValue("QKSettings_QXT", texts(q));
}

struct ForecastStage {
    explicit ForecastStage(CityPagesStage::Options options = {})
        : page(std::make_shared<WeatherPageStandIn>())
        , stage(page, options)
    {
    }
    std::shared_ptr<WeatherViewController> show()
    {
        auto forecast = std::make_shared<WeatherViewController>();
        forecast->setQkweatherviewcontroller(page);
        // The weather page shows its weather picture behind the panel.
        page->view()->setBackgroundColor(qk::Color { 0.16, 0.35, 0.55, 1 });
        page->view()->addSubview(forecast->view());
        stage.harness->advance(1);
        return forecast;
    }
    std::shared_ptr<WeatherPageStandIn> page;
    CityPagesStage stage;
};

TEST(ForecastView, ShowsTheCachedForecastOfTheCurrentCity)
{
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone55 }) {
        CityPagesStage::Options options;
        options.dateTime = "2026-12-12 10:00:00"; // a Saturday
        options.device = device;
        ForecastStage fixture(options);
        cacheFor("北京");
        auto forecast = fixture.show();
        EXPECT_TRUE(forecast->imagewushuju->isHidden());
        EXPECT_FALSE(forecast->zhiShuView()->isHidden());
        EXPECT_EQ(forecast->img_title[1]->text(), "晴");
        EXPECT_EQ(forecast->img_title[2]->text(), "多云"); // tomorrow: 晴间多云
        EXPECT_EQ(forecast->img_title[0]->text(), "多云"); // yesterday's 大部多云
        EXPECT_EQ(forecast->weekLabels[3]->text(), "周一");
        EXPECT_EQ(forecast->dayLabels[3]->text(), "14日");
        EXPECT_EQ(forecast->temp[0]->text(), "26°");
        EXPECT_EQ(forecast->temp[0]->frame().y(), 7 * (30 - 26) + 105);
        EXPECT_EQ(forecast->sportLabel->text(), "运动指数网络异常");
        EXPECT_EQ(forecast->ziWaiXianLabel->text(), " 紫外线强");
        auto* strip = forecast->qkweatherdateview();
        ASSERT_TRUE(strip->curve());
        EXPECT_DOUBLE_EQ(strip->contentSize().width, 1.75 * qk::Screen::main().bounds().width());
        fixture.stage.harness->saveScreenshot(
            device == qk::DeviceClass::Phone35 ? "forecast-panel-320x480" : "forecast-panel-414x736");
    }
}

TEST(ForecastView, ACacheOfAnotherCityShowsNoData)
{
    ForecastStage fixture;
    cacheFor("上海");
    auto forecast = fixture.show();
    EXPECT_FALSE(forecast->imagewushuju->isHidden());
    EXPECT_TRUE(forecast->zhiShuView()->isHidden());
    EXPECT_EQ(forecast->img_title[1]->text(), "");
    // The curve data is that city's too: neither its figures nor its curves are shown.
    for (const auto& label : forecast->temp)
        EXPECT_EQ(label->text(), "");
    auto* curve = forecast->qkweatherdateview()->curve();
    ASSERT_TRUE(curve && curve->chart());
    EXPECT_FALSE(curve->chart()->drawsCurves());
}

TEST(ForecastView, ACityWithoutAWeatherRowShowsNoData)
{
    ForecastStage fixture;
    cacheFor("");
    QKGlobal::SetQKSettingsValue("QKSettings_CSXZ", texts({ "0", "0", "101999999", "0", "0", "0", "0", "0", "0" }));
    auto forecast = fixture.show();
    EXPECT_FALSE(forecast->imagewushuju->isHidden());
    EXPECT_EQ(forecast->cityIdentifier(), "101999999");
}

TEST(ForecastView, ARetiredIdIsReadAsItsSuccessor)
{
    ForecastStage fixture;
    cacheFor("无为");
    QKGlobal::SetQKSettingsValue("QKSettings_CSXZ", texts({ "0", "0", "101221603", "0", "0", "0", "0", "0", "0" }));
    auto forecast = fixture.show();
    EXPECT_EQ(forecast->cityIdentifier(), "101220305");
    EXPECT_TRUE(forecast->imagewushuju->isHidden());
}

TEST(ForecastView, RedrawingKeepsOneCurve)
{
    ForecastStage fixture;
    cacheFor("北京");
    auto forecast = fixture.show();
    forecast->reload();
    forecast->reload();
    int curves = 0;
    for (const auto& child : forecast->qkweatherdateview()->subviews())
        curves += dynamic_cast<lineView*>(child.get()) ? 1 : 0;
    EXPECT_EQ(curves, 1);
}

TEST(ForecastView, RefreshAsksTheWeatherPageToSwitchCity)
{
    ForecastStage fixture;
    auto forecast = fixture.show();
    forecast->shuaxin();
    fixture.stage.harness->advance(1);
    EXPECT_EQ(fixture.page->calls, (std::vector<std::string> { "setQiehuanchengshi:1", "reload" }));
    EXPECT_TRUE(forecast->view()->isHidden());
}

TEST(ForecastView, OpeningTheCityManagerAgainReplacesTheOldOne)
{
    ForecastStage fixture;
    auto forecast = fixture.show();
    for (int n = 0; n < 3; ++n)
        forecast->Openchengshi();
    fixture.stage.harness->advance(1);
    auto* manager = dynamic_cast<TestDataBase*>(forecast->cityManager());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->weatherviewcontroller().lock(), forecast);
    EXPECT_FALSE(manager->qkweatherviewcontroller().lock());
    int managers = 0;
    for (const auto& child : forecast->view()->subviews())
        managers += child->name() == "TestDataBaseView" ? 1 : 0;
    EXPECT_EQ(managers, 1);
}

TEST(ForecastView, TheRecommendedAppsLinkFollowsTheWallSwitch)
{
    ForecastStage fixture;
    fixture.stage.standIn<AWTableViewControllerArguments>("AWTableViewController");
    auto forecast = fixture.show();
    fixture.stage.host->wall = 0;
    forecast->pressjingpin();
    EXPECT_TRUE(fixture.stage.opened.empty());
    // 1 is what the samples ship: the tile opens the list as the main screen's gift does.
    for (int wall : { 1, 2 }) {
        SCOPED_TRACE(wall);
        fixture.stage.opened.clear();
        fixture.stage.host->wall = wall;
        forecast->pressjingpin();
        fixture.stage.harness->advance(1);
        ASSERT_EQ(fixture.stage.opened.size(), 1u);
        EXPECT_EQ(fixture.stage.opened[0].as<AWTableViewControllerArguments>().ruKouFlag, "2");
        EXPECT_EQ(fixture.stage.host->navigation->viewControllers().size(), 2u);
        fixture.stage.host->navigation->popViewController(qk::Animated::No);
        fixture.stage.harness->advance(1);
    }
}

} // namespace
