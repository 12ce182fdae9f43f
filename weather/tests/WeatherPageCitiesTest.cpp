// The city grid reached by taps from the real weather page: a tile switches the page's city.
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "weather/TestDataBase.h"
#include "weather/tests/SettingTexts.h"
#include "weather/tests/WeatherPageStage.h"

#include <gtest/gtest.h>

namespace {

using weathertest::WeatherPageStage;

std::string answer(const std::string& city)
{
    std::string days;
    for (int i = 0; i < 9; ++i)
        days += std::string(i ? "," : "") + R"({"high":"30","low":"20","text":"多云/晴"})";
    return R"({"weather":[{"city_name":")" + city
        + R"(","now":{"text":"晴","temperature":"24","wind_direction":"北","wind_scale":"3","humidity":"35"},"future":[)"
        + days + R"(],"yesterday":{"high":25,"low":12,"text":"晴"}}]})";
}

TEST(WeatherPageCities, ATileTappedOnTheGridSwitchesThePagesCity)
{
    WeatherPageStage stage("2026-12-12 10:00:00");
    stage.serveWeather("101010100", answer("北京"));
    stage.weather.server.addFile("/outside/weather/v1/weather/all.json", answer("广州"));
    QKGlobal::SetQKSettingsValue("QKSettings_CSDZ", texts({ "北京", "广州", "1", "1", "1", "1", "1", "1", "1" }));
    QKGlobal::SetQKSettingsValue(
        "QKSettings_CSDZID", texts({ "101010100", "101280101", "1", "1", "1", "1", "1", "1", "1" }));
    auto page = stage.open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->city->text(), "北京");
    EXPECT_TRUE(stage.harness->find("WeatherView")); // the ten-day panel inside the page

    ASSERT_TRUE(stage.harness->tap("addCityBtn"));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->find("TestDataBaseView"));
    stage.harness->saveScreenshot("citygrid-from-the-weather-page");
    ASSERT_TRUE(stage.harness->tap("city.广州"));
    stage.harness->advance(2);

    EXPECT_EQ(QKGlobal::GetQKSettingsValue("QKSettings_CSXZ").at(2).string(), "101280101");
    EXPECT_EQ(
        qk::UserDefaults::suite("group.quillfen.QKCanlendarRurEdurExtension").stringForKey("WeatherCity"), "101280101");
    EXPECT_EQ(page->city->text(), "广州");
    EXPECT_FALSE(stage.harness->find("TestDataBaseView"));
    stage.harness->saveScreenshot("weather-page-after-the-switch");
}

} // namespace
