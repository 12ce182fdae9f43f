// The weather page as a whole, headless against a fixture server: backgrounds, the scroll fade,
// the air quality, the warning rows, the sub-pages they open, and reloads for other cities.
#include "pages/arguments/AQIViewControllerArguments.h"
#include "pages/arguments/TestDataBaseArguments.h"
#include "pages/arguments/YuJingViewControllerArguments.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "testing/SandboxGuard.h"
#include "weather/AirQualityFile.h"
#include "weather/QKWeatherDateView.h"
#include "weather/WeatherCache.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherRefresh.h"
#include "weather/WeatherViewController.h"
#include "weather/getYuJingData.h"
#include "weather/tests/WeatherPageStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <functional>

namespace {

using WeatherLooks::Background;
using weathertest::feed;
using weathertest::feedItem;
using weathertest::WeatherPageStage;

TEST(WeatherLooks, BackgroundRules)
{
    struct Case {
        const char* condition;
        Background afterAnswer;
        Background onAppearing;
        std::optional<Background> cachedPage;
    };
    const Case cases[] {
        { "多云转晴", Background::Other, Background::Sunny, std::nullopt },
        { "小雨", Background::Rain, Background::Rain, Background::Rain },
        { "雷阵雨伴有冰雹", Background::Rain, Background::Rain, Background::Rain },
        { "晴转小雪", Background::Sunny, Background::Snow, std::nullopt },
        { "中雪", Background::Snow, Background::Snow, Background::Snow },
        { "阴", Background::Other, Background::Other, std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherLooks::backgroundAfterAnswer(c.condition), c.afterAnswer) << c.condition;
        EXPECT_EQ(WeatherLooks::backgroundOnAppearing(c.condition), c.onAppearing) << c.condition;
        EXPECT_EQ(WeatherLooks::backgroundOfCachedPage(c.condition), c.cachedPage) << c.condition;
    }
    EXPECT_EQ(WeatherLooks::backgroundFlag(Background::Other), "3");
    for (auto background : { Background::Sunny, Background::Rain, Background::Snow, Background::Other })
        EXPECT_EQ(WeatherLooks::backgroundOfFlag(WeatherLooks::backgroundFlag(background)), background);
    for (const char* flag : { "", "4", "03", "a" })
        EXPECT_EQ(WeatherLooks::backgroundOfFlag(flag), std::nullopt) << flag;
    EXPECT_EQ(WeatherLooks::backgroundPictures(Background::Rain),
        std::make_pair(std::string("雨.jpg"), std::string("雨1.jpg")));
}

// The sunny sky lies behind the weather page, the air-quality and warning pages and the city
// grid, whose labels and buttons sit anywhere in its upper half: a shape drawn into it shows
// through them as a pale patch. Each row of it is one colour across.
TEST(WeatherLooks, TheSunnySkyHasNoShapeBehindTheControls)
{
    auto [first, second] = WeatherLooks::backgroundPictures(Background::Sunny);
    for (const auto& name : { first, second }) {
        std::string file = name.substr(0, name.size() - 4) + "@2x.jpg";
        auto picture = qk::Image::fromFile(qk::files::join(qk::builtBundle(), file));
        ASSERT_TRUE(picture) << file;
        int widest = 0;
        for (int y = 0; y < picture.pixelHeight() / 2; y += 4) {
            qk::Color edge = picture.pixel(0, y);
            for (int x = 0; x < picture.pixelWidth(); x += 4) {
                qk::Color here = picture.pixel(x, y);
                int apart = int(255
                    * std::max({ std::abs(here.r - edge.r), std::abs(here.g - edge.g), std::abs(here.b - edge.b) }));
                widest = std::max(widest, apart);
            }
        }
        // A few steps allow for the picture's compression.
        EXPECT_LE(widest, 8) << file;
    }
}

TEST(WeatherLooks, ScrollFadeAndAirQualityBands)
{
    EXPECT_EQ(WeatherLooks::fadeAlphas(160), std::make_pair(0.5, 0.5));
    EXPECT_EQ(WeatherLooks::fadeAlphas(-40), std::make_pair(1.0, 0.0));
    const std::tuple<const char*, const char*, const char*> bands[] { { "50", "优", "优小.png" },
        { "51", "良", "良小.png" }, { "150", "微污染", "不健康.png" }, { "151", "轻污染", "轻污染2.png" },
        { "200", "轻污染", "轻污染2.png" }, { "300", "中污染", "危险.png" }, { "301", "重污染", "有毒.png" },
        { "abc", "优", "优小.png" } };
    for (const auto& [aqi, word, picture] : bands) {
        auto band = WeatherLooks::airQualityBand(aqi);
        EXPECT_EQ(band.word, word) << aqi;
        EXPECT_EQ(band.picture, picture) << aqi;
    }
}

// A weather answer of nine days at 20 to 30 degrees of `days` (day/night), now `condition`.
std::string answerOf(const std::string& condition, const std::string& days = "多云/晴")
{
    std::string future;
    for (int i = 0; i < 9; ++i)
        future += std::string(i ? "," : "") + "{\"high\":\"30\",\"low\":\"20\",\"text\":\"" + days + "\"}";
    return "{\"weather\":[{\"now\":{\"text\":\"" + condition
        + "\",\"temperature\":\"24\",\"wind_direction\":\"北\",\"wind_scale\":\"3\",\"humidity\":\"35\"},"
          "\"today\":{\"suggestion\":{\"uv\":{\"brief\":\"强\"},\"car_washing\":{\"brief\":\"适宜\"},"
          "\"travel\":{\"brief\":\"适宜\"},\"flu\":{\"brief\":\"少发\"},\"sport\":{\"brief\":\"适宜\"}}},"
          "\"future\":["
        + future + "],\"yesterday\":{\"high\":25,\"low\":12,\"text\":\"晴\"}}]}";
}

class WeatherPageTest : public ::testing::Test {
protected:
    WeatherPageTest()
    {
        stage.serveWeather("101010100", answerOf("多云转晴"));
        stage.serveWeather("101020100", answerOf("小雨"));
        stage.weather.server.addFile("/outside/weather/v1/weather/all.json", answerOf("阴"));
        stage.weather.server.addFile("/PM2D5/pm2_5.xml",
            "<citys><city><area>北京</area><aqi>151</aqi><pm2_5>120</pm2_5><pm10>90</pm10><no2>30</no2><so2>5</so2>"
            "<co>1.1</co><o3>40</o3><time_point>2020-05-23T09:00:00Z</time_point></city>"
            "<city><area>北京</area><aqi>20</aqi></city></citys>");
        stage.weather.serveFeed(feed(feedItem("10101", "省气象台发布寒潮蓝色预警", "p0")
            + feedItem("101010100", "北京市气象台发布道路结冰黄色预警", "p1")
            + feedItem("101010100", "北京市气象台发布暴雨红色预警", "p2")
            + feedItem("101010100", "北京市气象台发布大风蓝色预警", "p3")));
        record<TestDataBaseArguments>("TestDataBase");
        record<YuJingViewControllerArguments>("YuJingViewController");
        record<AQIViewControllerArguments>("AQIViewController");
    }

    template <typename Arguments> void record(const std::string& name)
    {
        PageRegistry::registerPage<Arguments>(name, [this, name](qk::ViewController&, const Arguments& arguments) {
            opened.emplace_back(name, arguments);
            return std::make_shared<qk::ViewController>();
        });
    }
    std::vector<std::string> openedNames() const
    {
        std::vector<std::string> names;
        for (const auto& [name, arguments] : opened)
            names.push_back(name);
        return names;
    }
    static std::string flag() { return qk::UserDefaults::standard().stringForKey("beijingFlag"); }

    WeatherPageStage stage;
    std::vector<std::pair<std::string, std::any>> opened;
};

TEST_F(WeatherPageTest, ThePageWithAirQualityWarningsAndSubPages)
{
    auto page = stage.open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->qing->text(), "多云转晴");
    EXPECT_EQ(flag(), "3"); // after the answer: it begins with 多云
    // The forecast view below shows the answer's life indexes.
    const auto& panel = page->weatherviewcontroller();
    ASSERT_TRUE(panel);
    EXPECT_NE(panel->ziWaiXianLabel->text().find("强"), std::string::npos) << panel->ziWaiXianLabel->text();
    EXPECT_FALSE(panel->zhiShuView()->isHidden());

    // The first reading of 北京 counts.
    EXPECT_FALSE(page->labelKongQiZhiLiang->isHidden());
    EXPECT_EQ(page->labelKongQiZhiLiang->text(), "轻污染");
    EXPECT_EQ(page->kongqiLabel->text(), "120");
    EXPECT_EQ(page->Str_time(), "09:00");
    EXPECT_EQ(WeatherCache::text(WeatherCache::Aqi), "151");

    // Three county warnings: two rows, all three positions kept; the province one is passed over.
    EXPECT_EQ(page->YujingID(), (std::vector<std::string> { "1", "2", "3" }));
    EXPECT_FALSE(page->yujingButton1->isHidden());
    EXPECT_EQ(page->labelYuJingShuoMing->text(), "结冰黄色");
    EXPECT_EQ(page->labelYuJingShuoMing1->text(), "暴雨红色");
    EXPECT_EQ(WeatherCache::text(WeatherCache::FirstWarning), "道路结冰黄色预警");
    EXPECT_EQ(WeatherCache::text(WeatherCache::SecondWarning), "暴雨红色预警");
    stage.harness->saveScreenshot("weather-page");

    // Scrolling fades the second background in.
    page->backScrollView->setContentOffset({ 0, 160 });
    stage.harness->advance(0.1);
    EXPECT_DOUBLE_EQ(page->imagediwen->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(page->tianQiBeiJingImageView->alpha(), 0.5);
    stage.harness->saveScreenshot("weather-page-scrolled");
    page->backScrollView->setContentOffset({ 0, 0 });

    stage.harness->advance(0.5);
    EXPECT_TRUE(stage.harness->tap("pmButton"));
    stage.harness->advance(1);
    ASSERT_TRUE(page->openedPage());
    page->openedPage()->view()->removeFromSuperview(); // the air-quality page closes
    EXPECT_TRUE(stage.harness->tap("yujingButton1"));
    stage.harness->advance(1);
    ASSERT_EQ(openedNames(), (std::vector<std::string> { "AQIViewController", "YuJingViewController" }));
    auto aqi = std::any_cast<AQIViewControllerArguments>(opened[0].second);
    EXPECT_EQ(aqi.strAqi, "151");
    EXPECT_EQ(aqi.strPm25, "120");
    EXPECT_EQ(aqi.strCo, "1.1");
    EXPECT_EQ(aqi.strTime, "09:00");
    EXPECT_EQ(aqi.strTitle, "北京");
    EXPECT_EQ(std::any_cast<YuJingViewControllerArguments>(opened[1].second).yujing.string(), "2");
}

TEST_F(WeatherPageTest, CitySwitchesReplaceTheSubViewAndKeepOneSetOfGestures)
{
    auto page = stage.open();
    for (const char* city : { "101020100", "101280101", "1" })
        stage.reload(city);
    EXPECT_EQ(page->city->text(), "北京");
    int shown = 0;
    for (const auto& subview : page->backScrollView->subviews())
        shown += subview->viewController() != nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(page->weatherviewcontroller()->view()->superview(), page->backScrollView.get());

    // One left swipe on the page opens exactly one city manager.
    stage.harness->swipe({ 250, 300 }, { 80, 300 });
    stage.harness->advance(1);
    ASSERT_EQ(openedNames(), std::vector<std::string> { "TestDataBase" });
    auto manager = std::any_cast<TestDataBaseArguments>(opened[0].second);
    EXPECT_TRUE(manager.openedByWeatherPage);
    EXPECT_EQ(manager.weatherviewcontroller.lock(), page->weatherviewcontroller());
}

TEST_F(WeatherPageTest, RainAfterASwitchAndTheRefreshButton)
{
    auto page = stage.open();
    stage.reload("101020100");
    EXPECT_EQ(page->qing->text(), "小雨");
    EXPECT_EQ(flag(), "1");
    EXPECT_TRUE(page->labelKongQiZhiLiang->isHidden()); // no reading of 上海
    EXPECT_TRUE(page->yujingButton->isHidden());
    EXPECT_EQ(WeatherCache::text(WeatherCache::Aqi), ""); // the answer came while it was hidden
    stage.harness->tap("btnshuaxin");
    stage.harness->advance(1);
    EXPECT_EQ(page->qing->text(), "小雨");
    stage.harness->saveScreenshot("weather-page-rain");
}

// Whether the view shows the picture: two decodes of one picture may run side by side, so
// pictures are told apart by their pixels.
bool showing(const qk::ImageView& view, const std::string& name)
{
    qk::Image expected = qk::Image::named(name);
    const qk::Image& image = view.image();
    if (!image.surface() || image.pixelWidth() != expected.pixelWidth()
        || image.pixelHeight() != expected.pixelHeight())
        return false;
    for (int i = 1; i < 8; ++i) {
        int x = image.pixelWidth() * i / 8, y = image.pixelHeight() * i / 8;
        if (!(image.pixel(x, y) == expected.pixel(x, y)))
            return false;
    }
    return true;
}

bool showing(const qk::ImageView& view, Background background)
{
    return showing(view, WeatherLooks::backgroundPictures(background).first);
}

// A background this process never decoded is decoded on the worker pool and shown once it is
// ready, the page showing what it showed meanwhile, and its twin only once the page scrolls; a
// background asked for later wins over a decode still running for an earlier one.
TEST_F(WeatherPageTest, ABackgroundNeverDecodedShowsOnceTheWorkerPoolDecodedIt)
{
    using WeatherLooks::Background;
    bool rainFresh = !WeatherLooks::decodedBackground(Background::Rain);
    auto page = stage.open();
    EXPECT_TRUE(showing(*page->imagediwen, Background::Other)); // the answer's 多云转晴

    page->showBackground(Background::Rain);
    if (rainFresh) {
        EXPECT_TRUE(showing(*page->imagediwen, Background::Other));
    }
    stage.harness->advance(0);
    EXPECT_TRUE(showing(*page->imagediwen, Background::Rain));
    EXPECT_TRUE(page->imageheise->isHidden());
    std::string rainTwin = WeatherLooks::backgroundPictures(Background::Rain).second;
    if (rainFresh) {
        EXPECT_FALSE(WeatherLooks::decodedBackground(Background::Rain)->second);
        EXPECT_FALSE(showing(*page->tianQiBeiJingImageView, rainTwin));
    }
    page->backScrollView->setContentOffset({ 0, 40 });
    stage.harness->advance(0);
    EXPECT_TRUE(showing(*page->tianQiBeiJingImageView, rainTwin));
    EXPECT_TRUE(showing(*page->imagediwen, Background::Rain));
    page->backScrollView->setContentOffset({ 0, 0 });

    page->showBackground(Background::Snow);
    page->showBackground(Background::Rain);
    stage.harness->advance(0);
    EXPECT_TRUE(showing(*page->imagediwen, Background::Rain));
    ASSERT_TRUE(WeatherLooks::decodedBackground(Background::Snow)); // its decode did finish
    page->showBackground(Background::Snow);
    EXPECT_TRUE(showing(*page->imagediwen, Background::Snow)); // decoded before: at once
}

// The pictures an answer calls for (the forecast's conditions, the air-quality badge, the warnings'
// colours and kinds) are decoded on the worker pool, never on the main loop: each shows once the
// pool is done, the page showing what it showed meanwhile. The stage's bundle is the test's own,
// so none of them was decoded before.
TEST_F(WeatherPageTest, TheAnswersPicturesShowOnceTheWorkerPoolDecodedThem)
{
    auto page = stage.open();
    ASSERT_TRUE(page);
    const auto& panel = page->weatherviewcontroller();
    ASSERT_TRUE(panel);
    // Today's column: 多云 by day, 晴 by night.
    EXPECT_TRUE(showing(*panel->imagetianqi[1], "多云白天.png"));
    EXPECT_TRUE(showing(*panel->imagetianqi[7], "晴晚上.png"));
    EXPECT_TRUE(showing(*page->imageKongQiZhiLiang, "轻污染2.png"));
    for (auto [colour, kind, name] :
        { std::tuple { page->yujingImageView, page->imageViewYuJingFenLei, "道路结冰黄色预警" },
            std::tuple { page->imageViewYuJing1, page->imageViewYuJingFenLei1, "暴雨红色预警" } }) {
        EXPECT_TRUE(showing(*colour, WarningFeed::colourPicture(name).value_or("?"))) << name;
        EXPECT_TRUE(showing(*kind, WarningFeed::typeLook(name).value_or(WarningFeed::TypeLook {}).picture)) << name;
    }

    qk::HTTPResult result;
    result.response.status = 200;
    result.response.body = answerOf("小雨", "小雨/中雪");
    page->downloadWeatherDataFinishedd(result);
    EXPECT_EQ(panel->img_title[1]->text(), "小雨");
    EXPECT_TRUE(showing(*panel->imagetianqi[1], "多云白天.png"));
    EXPECT_TRUE(showing(*panel->imagetianqi[7], "晴晚上.png"));
    stage.harness->advance(0);
    EXPECT_TRUE(showing(*panel->imagetianqi[1], "雨.png"));
    EXPECT_TRUE(showing(*panel->imagetianqi[7], "雪.png"));
}

// The launch decodes the first picture of the background the kept conditions call for, ahead of
// the page: the page shows it at once. Its twin fades in only as the page scrolls, and is decoded
// then, on the worker pool, not at the visit.
TEST_F(WeatherPageTest, APictureDecodedAheadShowsAtOnceAndItsTwinOnceThePageScrolls)
{
    auto page = stage.open();
    WeatherLooks::decodeFirstBackground(Background::Sunny);
    auto prepared = WeatherLooks::decodedBackground(Background::Sunny);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->first);
    std::string twin = WeatherLooks::backgroundPictures(Background::Sunny).second;
    if (prepared->second)
        GTEST_SKIP() << "the twin was decoded earlier in this process";

    page->showBackground(Background::Sunny);
    EXPECT_TRUE(showing(*page->imagediwen, Background::Sunny));
    stage.harness->advance(1);
    EXPECT_FALSE(showing(*page->tianQiBeiJingImageView, twin));
    EXPECT_FALSE(WeatherLooks::decodedBackground(Background::Sunny)->second);

    page->backScrollView->setContentOffset({ 0, 40 });
    EXPECT_FALSE(showing(*page->tianQiBeiJingImageView, twin));
    stage.harness->advance(0);
    EXPECT_TRUE(showing(*page->tianQiBeiJingImageView, twin));
    EXPECT_TRUE(showing(*page->imagediwen, Background::Sunny));
    ASSERT_TRUE(WeatherLooks::decodedBackground(Background::Sunny));
    EXPECT_TRUE(WeatherLooks::decodedBackground(Background::Sunny)->second);
}

// Figures no weather has: the page shows no range and the forecast no curves and no figures,
// rather than a range or a line that reads like 0.
TEST_F(WeatherPageTest, BrokenTemperaturesShowNoRangeAndNoCurve)
{
    std::string broken = answerOf("晴");
    std::string today = "{\"high\":\"30\",\"low\":\"20\",\"text\":\"多云/晴\"}";
    broken.replace(
        broken.find(today), today.size(), "{\"high\":9223372036854775807,\"low\":-2147483648,\"text\":\"多云/晴\"}");
    auto page = stage.open();
    ASSERT_TRUE(page->weatherviewcontroller());
    EXPECT_EQ(page->wendu2->text(), "20℃~30℃");
    const auto* curve = page->weatherviewcontroller()->qkweatherdateview()->curve();
    ASSERT_TRUE(curve->chart());
    EXPECT_TRUE(curve->chart()->drawsCurves());
    EXPECT_EQ(page->weatherviewcontroller()->temp[0]->text(), "25°"); // yesterday's high

    stage.serveWeather("101010100", broken);
    stage.reload("101010100");
    EXPECT_EQ(page->qing->text(), "晴");
    EXPECT_EQ(page->wendu2->text(), "");
    EXPECT_EQ(page->textViewchuanyi->text(), "");
    ASSERT_TRUE(page->weatherviewcontroller());
    curve = page->weatherviewcontroller()->qkweatherdateview()->curve();
    ASSERT_TRUE(curve->chart());
    EXPECT_FALSE(curve->chart()->drawsCurves());
    for (const auto& label : page->weatherviewcontroller()->temp)
        EXPECT_EQ(label->text(), "");
    stage.harness->saveScreenshot("weather-page-broken-temperatures-top");
    page->backScrollView->setContentOffset({ 0, 300 });
    stage.harness->advance(0.5);
    stage.harness->saveScreenshot("weather-page-broken-temperatures");
}

// The air quality and the warnings are requests of the page's queue, not work on the pool: the
// clock sees them in flight, and a page that closes before they answer hears nothing.
TEST_F(WeatherPageTest, AirQualityAndWarningsAreRequestsInFlightThatDieWithThePage)
{
    auto page = stage.open();
    page->getWeatherDate();
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 2u);
    EXPECT_EQ(qk::globalJobsInFlight(), 0);
    stage.harness->advance(1);
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 0u);
    EXPECT_EQ(page->kongqiLabel->text(), "120");
    EXPECT_EQ(page->labelYuJingShuoMing1->text(), "暴雨红色");

    page->getWeatherDate();
    page->view()->removeFromSuperview();
    stage.page.reset();
    std::weak_ptr<QKWeatherViewController> gone = page;
    page.reset();
    EXPECT_TRUE(gone.expired());
    stage.harness->advance(1);
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 0u);
}

TEST_F(WeatherPageTest, ASlowNetworkFetchesNeitherAirQualityNorWarnings)
{
    WeatherCache::update([](qk::Plist& huancun) {
        WeatherCache::set(huancun, WeatherCache::City, "北京");
        WeatherCache::set(huancun, WeatherCache::Condition, "小雨");
        WeatherCache::set(huancun, WeatherCache::Range, "1℃~9℃");
    });
    WeatherRefresh::stamp(qk::Date(qk::now()));
    stage.weather.setNetwork(3);
    stage.weather.server.server().record(20);
    auto page = stage.open();
    EXPECT_EQ(page->wendu2->text(), "1℃~9℃");
    EXPECT_TRUE(page->labelKongQiZhiLiang->isHidden());
    EXPECT_TRUE(page->yujingButton->isHidden());
    EXPECT_TRUE(stage.weather.server.server().requests().empty());
}

// The blur lies behind the forecast only, and the page scrolls no further than the forecast's
// end: no pale band without content under the upper block or below the life indexes.
TEST(WeatherPageLayout, TheBlurAndTheScrollEndWithTheForecast)
{
    const std::pair<qk::DeviceClass, const char*> devices[] { { qk::DeviceClass::Phone35, "320x480" },
        { qk::DeviceClass::Phone47, "375x667" }, { qk::DeviceClass::Phone55, "414x736" } };
    for (auto [device, size] : devices) {
        SCOPED_TRACE(size);
        WeatherPageStage stage("2020-05-23 10:00:00", device);
        stage.serveWeather("101010100", answerOf("晴"));
        auto page = stage.open();
        ASSERT_TRUE(page && page->weatherviewcontroller());
        // After the load, and after a refresh whose answer places the forecast again.
        for (bool answered : { false, true }) {
            SCOPED_TRACE(answered);
            if (answered) {
                page->shuaxin();
                stage.harness->advance(1);
            }
            EXPECT_EQ(page->qing->text(), "晴");
            const qk::Rect forecast = page->weatherviewcontroller()->view()->frame();
            auto* blur = page->backScrollView->viewWithTag(11);
            ASSERT_TRUE(blur);
            EXPECT_DOUBLE_EQ(blur->frame().y(), forecast.y());
            EXPECT_DOUBLE_EQ(blur->frame().maxY(), forecast.maxY());
            EXPECT_DOUBLE_EQ(page->backScrollView->contentSize().height, forecast.maxY());
            // The upper block fills the first screen, above the forecast.
            EXPECT_GE(forecast.y(), page->backScrollView->frame().height());
        }
        page->backScrollView->setContentOffset(
            { 0, page->backScrollView->contentSize().height - page->backScrollView->frame().height() });
        stage.harness->advance(0.5);
        stage.harness->saveScreenshot(std::string("weather-page-bottom-") + size);
    }
}

// The weather answer, the air quality and the warnings come back in whatever order the network
// gives; they fill separate parts of the page, so every order shows the same page.
TEST(WeatherPageAnswers, EveryOrderOfTheAnswersShowsTheSamePage)
{
    auto answer = [](std::string body) {
        qk::HTTPResult result;
        result.response.status = 200;
        result.response.body = std::move(body);
        return result;
    };
    const auto weather = answer(answerOf("多云转晴"));
    const auto airQuality = answer("<citys><city><area>北京</area><aqi>151</aqi><pm2_5>120</pm2_5>"
                                   "<time_point>2020-05-23T09:00:00Z</time_point></city></citys>");
    const auto warnings = answer(feed(feedItem("101010100", "北京市气象台发布道路结冰黄色预警", "p0")
        + feedItem("101010100", "北京市气象台发布大风蓝色预警", "p1")));
    // What the page shows: every named label's text and every named view's visibility.
    std::function<void(const qk::View&, bool, std::string&)> shown
        = [&](const qk::View& view, bool hidden, std::string& into) {
              hidden = hidden || view.isHidden();
              if (!view.name().empty()) {
                  into += view.name() + (hidden ? " hidden" : "");
                  if (const auto* label = dynamic_cast<const qk::Label*>(&view))
                      into += " \"" + label->text() + "\"";
                  into += "\n";
              }
              for (const auto& child : view.subviews())
                  shown(*child, hidden, into);
          };
    std::array<int, 3> order { 0, 1, 2 };
    std::string first;
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        WeatherPageStage stage;
        stage.serverDown(); // the page's own requests fail; the answers come from here
        auto page = stage.open();
        ASSERT_TRUE(page);
        for (int which : order) {
            if (which == 0)
                page->downloadWeatherDataFinishedd(weather);
            else if (which == 1)
                page->onGetResponse1(AirQualityFile::readAnswer(airQuality));
            else
                page->onGetResponse(getYuJingData::readAnswer(warnings));
        }
        stage.harness->advance(1);
        EXPECT_EQ(page->kongqiLabel->text(), "120");
        EXPECT_FALSE(page->labelKongQiZhiLiang->isHidden());
        EXPECT_EQ(page->labelYuJingShuoMing1->text(), "大风蓝色");
        EXPECT_EQ(page->weatherviewcontroller()->img_title[1]->text(), "多云");
        std::string pageShown;
        shown(*page->view(), false, pageShown);
        if (first.empty())
            first = pageShown;
        else
            EXPECT_EQ(pageShown, first);
    } while (std::next_permutation(order.begin(), order.end()));
}

} // namespace
