// The weather page's data side against a fixture server: the fetch at load, the answer, the
// failure notice, the refresh button, and the spoken forecast.
#include "platform/device/AudioOutput.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "testing/CannedServer.h"
#include "weather/MessageWindow.h"
#include "weather/PcmPlayer.h"
#include "weather/WeatherCache.h"
#include "weather/WeatherRefresh.h"
#include "weather/tests/WeatherPageStage.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using weathertest::WeatherPageStage;

std::string answer(const std::string& condition, const std::string& high, const std::string& low)
{
    std::string days;
    for (int i = 0; i < 9; ++i)
        days += std::string(i ? "," : "") + "{\"high\":" + (i ? "\"30\"" : high) + ",\"low\":\"" + (i ? "20" : low)
            + "\",\"text\":\"多云/晴\"}";
    return "{\"weather\":[{\"city_name\":\"北京\",\"now\":{\"text\":\"" + condition
        + "\",\"temperature\":\"24\",\"wind_direction\":\"北\",\"wind_scale\":\"3\",\"humidity\":\"35\"},"
          "\"future\":["
        + days + "],\"yesterday\":{\"high\":25,\"low\":12,\"text\":\"晴\"}}]}";
}

std::string weatherDate()
{
    return qk::UserDefaults::standard().stringForKey(WeatherRefresh::weatherDateKey);
}

TEST(QKWeatherViewController, AnAnswerFillsThePageAndTheCache)
{
    WeatherPageStage stage;
    stage.serveWeather("101010100", answer("晴", "null", "3"));
    auto page = stage.open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->city->text(), "北京");
    EXPECT_EQ(page->qing->text(), "晴");
    EXPECT_EQ(page->wendu->text(), "24");
    EXPECT_EQ(page->wendu2->text(), "3℃~8℃");
    EXPECT_EQ(page->fengxiangdengjiLabel->text(), "北风  3级");
    EXPECT_EQ(page->shidu->text(), "35%");
    EXPECT_EQ(page->time->text(), "10:00");
    EXPECT_EQ(page->textViewchuanyi->text(), "天气非常冷，建议穿厚棉衣，厚羽绒服，厚棉靴，注意防寒保暖。");
    EXPECT_FALSE(page->activityView->isAnimating());
    EXPECT_EQ(weatherDate(), "2020-05-23 10:00:00");
    EXPECT_EQ(WeatherCache::text(WeatherCache::Range), "3℃~8℃");
    EXPECT_EQ(WeatherCache::text(WeatherCache::City), "北京");
    // The settings file holds it too.
    auto saved = qk::Plist::readFile(qk::files::join(qk::Sandbox::documents(), "QKSettings.plist"));
    EXPECT_EQ(saved.get("QKSettings_Huancun").at(0).string(), "3℃~8℃");
    EXPECT_EQ(saved.get("QKSettings_QXT").at(1).string(), "8");

    // An hour later a new page draws from the cache and does not fetch; the refresh button does,
    // without moving the refresh clock.
    stage.serveWeather("101010100", answer("小雨", "\"20\"", "10"));
    stage.harness->advance(3600);
    auto second = stage.open();
    EXPECT_EQ(second->qing->text(), "晴");
    EXPECT_EQ(second->wendu2->text(), "3℃~8℃");
    second->shuaxin();
    EXPECT_TRUE(second->qing->isHidden());
    stage.harness->advance(1);
    EXPECT_FALSE(second->qing->isHidden());
    EXPECT_EQ(second->qing->text(), "小雨");
    EXPECT_EQ(weatherDate(), "2020-05-23 10:00:00");
}

TEST(QKWeatherViewController, FailuresShowTheNoticeAndKeepTheCache)
{
    struct Case {
        const char* name;
        qk::ContentServer::Fixture fixture;
        double wait;
        const char* notice;
        // An answer that is no HTTP answer, given to every request.
        std::optional<qk::testing::CannedAnswer> canned {};
    };
    // Only an answer that never came means no network; an answer that came but cannot be read
    // says so.
    const char* unreadable = "! 天气数据读取失败";
    const std::string line = "X-Header: " + std::string(100, 'a') + "\r\n";
    const Case cases[] {
        { "404", { 404, "not here" }, 1, unreadable },
        { "not JSON", { 200, "<html>busy</html>" }, 1, unreadable },
        { "empty", { 200, "" }, 1, unreadable },
        { "no weather", { 200, "{\"status\":\"over quota\"}" }, 1, unreadable },
        { "a broken part", { 200, "{\"weather\":[{\"now\":{\"text\":\"晴\"},\"future\":[]}]}" }, 1, unreadable },
        { "server down", {}, 1, "! 无网络" },
        { "no status line", {}, 1, unreadable, "{\"weather\":[]}\r\n\r\n" },
        { "headers without end", {}, 1, unreadable, qk::testing::CannedAnswer("HTTP/1.1 200 OK\r\n", line) },
        { "an unreadable length", {}, 1, unreadable, "HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\n{}" },
    };
    for (const auto& c : cases) {
        WeatherPageStage stage;
        WeatherCache::update([](qk::Plist& huancun) {
            WeatherCache::set(huancun, WeatherCache::City, "北京");
            WeatherCache::set(huancun, WeatherCache::Range, "1℃~9℃");
        });
        std::optional<qk::testing::CannedServer> canned;
        if (c.canned) {
            canned.emplace(std::vector<qk::testing::CannedAnswer>(4, *c.canned));
            qk::ServiceURLs::setBase(qk::Service::Content, canned->url(""));
            qk::ServiceURLs::setBase(qk::Service::Weather, canned->url(""));
        } else if (std::string(c.name) == "server down")
            stage.serverDown();
        else
            stage.serveFixture("101010100", c.fixture);
        auto page = stage.open();
        stage.harness->advance(c.wait);
        ASSERT_TRUE(page->window()) << c.name;
        EXPECT_FALSE(page->window()->messageLabel()->isHidden()) << c.name;
        EXPECT_EQ(page->window()->messageLabel()->text(), c.notice) << c.name;
        EXPECT_FALSE(page->activityView->isAnimating()) << c.name;
        EXPECT_EQ(page->qiehuanchengshi(), "1") << c.name;
        EXPECT_EQ(page->wendu2->text(), "1℃~9℃") << c.name;
        EXPECT_EQ(WeatherCache::text(WeatherCache::Range), "1℃~9℃") << c.name;
        stage.harness->advance(4.5);
        EXPECT_TRUE(page->window()->messageLabel()->isHidden()) << c.name;
    }
}

// Each visit is a page of its own: a failed fetch has the next page fetch at once, however soon it
// comes, so it says again that there is no network instead of showing an empty page without
// the notice; an answer ends that.
TEST(QKWeatherViewController, APageAfterAFailedFetchFetchesAtOnce)
{
    WeatherPageStage stage;
    stage.serverDown();
    for (int visit : { 1, 2 }) {
        SCOPED_TRACE(visit);
        auto page = stage.open();
        ASSERT_TRUE(page->window());
        EXPECT_FALSE(page->window()->isHidden());
        EXPECT_EQ(page->window()->messageLabel()->text(), "! 无网络");
        stage.harness->advance(10);
        page->view()->removeFromSuperview();
    }
    stage.weather.server.useAsContentServer();
    qk::ServiceURLs::setBase(qk::Service::Weather, stage.weather.server.url("/outside/weather"));
    stage.serveWeather("101010100", answer("晴", "8", "3"));
    stage.weather.server.server().record(20);
    EXPECT_EQ(stage.open()->qing->text(), "晴");
    stage.page->view()->removeFromSuperview();
    // Within the hours a page waits between fetches at load, the next one rests on the answer.
    EXPECT_EQ(stage.open()->qing->text(), "晴");
    EXPECT_EQ(stage.weather.server.requestsFor("/weather/101010100.txt"), 1u);
}

TEST(QKWeatherViewController, ABrokenAnswerStoresNothing)
{
    WeatherPageStage stage;
    stage.serveWeather("101010100", "{\"weather\":[{\"now\":{\"text\":\"晴\"},\"future\":[]}]}");
    auto page = stage.open();
    EXPECT_EQ(WeatherCache::text(WeatherCache::City), "");
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "QKSettings.plist")));
    auto lines = stage.weather.sandbox.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "出现异常"), lines.end());
}

TEST(QKWeatherViewController, ACitySwitchFetchesTheNewCitysSource)
{
    WeatherPageStage stage;
    stage.serveWeather("101010100", answer("晴", "8", "3"));
    stage.weather.server.addFile("/outside/weather/v1/weather/all.json", answer("阴", "8", "3"));
    stage.weather.server.server().record(20);
    auto page = stage.open();
    stage.reload("101280101");
    EXPECT_EQ(page->city->text(), "广州");
    EXPECT_EQ(page->qing->text(), "阴");
    EXPECT_EQ(page->qiehuanchengshi(), "2");
    std::vector<std::string> weatherAsked;
    for (const auto& asked : stage.weather.server.server().requests()) {
        if (asked.path.find("weather") != std::string::npos)
            weatherAsked.push_back(asked.path);
    }
    EXPECT_EQ(
        weatherAsked, (std::vector<std::string> { "/weather/101010100.txt", "/outside/weather/v1/weather/all.json" }));
}

TEST(QKWeatherViewController, SpokenForecastStatesAndPlayback)
{
    WeatherPageStage stage;
    stage.serveWeather("101010100", answer("晴", "null", "3"));
    auto page = stage.open();
    WeatherCache::update([](qk::Plist& huancun) { WeatherCache::set(huancun, WeatherCache::Aqi, "60"); });
    page->onStart();
    EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Speaking);
    page->onStart(); // ignored while speaking
    page->onSpeakPaused();
    EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Paused);
    page->onStart();
    page->onSpeakResumed();
    EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Speaking);
    stage.harness->advance(0.1); // the synthesis ends: the player plays the file
    EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Speaking) << "until the speech is heard";
    ASSERT_TRUE(page->pcmPlayer()->isPlaying());
    auto size = qk::files::size(QKWeatherViewController::synthesizedSpeechPath());
    ASSERT_TRUE(size);
    EXPECT_GT(*size, 16000u); // more than half a second of 16 kHz speech
    EXPECT_EQ(page->pcmPlayer()->pcmData().size(), *size + 44);

    // A failed synthesis logs its code and leaves the button working.
    page->onCompleted(20019, "busy");
    EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Idle);
    auto lines = stage.weather.sandbox.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "发生错误：20019 busy"), lines.end());
}

} // namespace
