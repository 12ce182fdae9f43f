// The weather page reached the way a user reaches it: the weather button of the main screen, a
// drag to the right back, a relaunch of the same home an hour later and one with the content
// server down, the city manager with the hot cities and the picker, and the spoken forecast.
#include "MainScreenStage.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Strings.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "userdata/BmemoStore.h"
#include "weather/DataBase.h"
#include "weather/MessageWindow.h"
#include "weather/PcmPlayer.h"
#include "weather/QKWeatherDateView.h"
#include "weather/QKWeatherViewController.h"
#include "weather/RegularlyCityViewController.h"
#include "weather/TestDataBase.h"
#include "weather/WeatherViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

using namespace mainscreen;

namespace {

std::string sample(const std::string& path)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/resources/sample-content" + path);
    std::stringstream text;
    text << in.rdbuf();
    using namespace std::chrono;
    return qk::ContentServer::fillSampleDates(text.str(), year { 2020 } / May / 23);
}

std::string sizeName(qk::DeviceClass device)
{
    return device == qk::DeviceClass::Phone55 ? "414x736" : "320x568";
}

// The main screen with the real weather pages, their answers served by the stage's server.
class WeatherFlow {
public:
    explicit WeatherFlow(qk::DeviceClass size)
        : device(size)
        , stage({ .device = size })
    {
        registerWeatherPages();
        registerMemoBook();
        qk::ServiceURLs::setBase(qk::Service::Weather, stage.server.url("/outside/weather"));
        qk::ServiceURLs::setBase(qk::Service::WarningFeed, stage.server.url("/outside/warning"));
        stage.server.addFile("/weather/101010100.txt", sample("/weather/101010100.txt"));
        stage.server.addFile("/outside/weather/v1/weather/all.json", sample("/outside/weather/v1/weather/all.json"));
        stage.server.addFile("/PM2D5/pm2_5.xml", sample("/PM2D5/pm2_5.xml"));
    }
    ~WeatherFlow() { qk::ServiceURLs::reset(); }

    // A new run of the program in the same home, at `dateTime`.
    void relaunch(const std::string& dateTime)
    {
        stage.harness->advance(1);
        stage.harness.reset();
        stage.app.reset();
        QKGlobal::ResetGlobalDictionaries();
        qk::testing::AppHarness::Options options;
        options.device = device;
        options.dateTime = dateTime;
        stage.harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return stage.app = std::make_shared<MainScreenApp>(); }, options);
        ASSERT_TRUE(stage.launch());
    }

    // The weather button of the bottom bar, then the page it shows.
    QKWeatherViewController* openWeather()
    {
        // The bar names its buttons after their pictures: the weather one is "btnhuangli".
        EXPECT_TRUE(stage.harness->tap("btnhuangli"));
        stage.harness->advance(1);
        auto* view = stage.harness->find("QKWeatherViewController");
        return view ? dynamic_cast<QKWeatherViewController*>(view->viewController()) : nullptr;
    }

    void dragRight()
    {
        stage.harness->swipe({ 40, 300 }, { 300, 300 }, 0.3);
        stage.harness->advance(1);
    }

    qk::DeviceClass device;
    MainScreenStage stage;
};

bool hasBackground(QKWeatherViewController& page)
{
    return page.imagediwen->image() && !page.imagediwen->isHidden() && page.imagediwen->alpha() > 0;
}

int rowOf(const std::vector<ProvinceObject>& rows, const std::string& name)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].proName().value_or("") == name || rows[i].zonename().value_or("") == name)
            return int(i);
    return -1;
}

TEST(WeatherFlow, EveryVisitHasABackgroundAndADragToTheRightCloses)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(sizeName(device));
        WeatherFlow flow(device);
        ASSERT_TRUE(flow.stage.launch());
        auto* page = flow.openWeather();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->city->text(), "北京");
        EXPECT_EQ(page->qing->text(), "晴");
        EXPECT_TRUE(hasBackground(*page));
        // The forecast arrived: no "no data" badge over the chart.
        ASSERT_TRUE(page->weatherviewcontroller());
        EXPECT_TRUE(page->weatherviewcontroller()->imagewushuju->isHidden());
        flow.stage.harness->saveScreenshot("weather-flow-1-first-visit-" + sizeName(device));
        // The forecast under the upper block.
        page->backScrollView->setContentOffset(
            { 0, page->backScrollView->contentSize().height - page->backScrollView->frame().height() });
        flow.stage.harness->advance(0.5);
        flow.stage.harness->saveScreenshot("weather-flow-1-forecast-" + sizeName(device));
        page->backScrollView->setContentOffset({ 0, 0 });
        // The air quality opens its page.
        ASSERT_TRUE(flow.stage.harness->tap("pmButton"));
        flow.stage.harness->advance(1);
        ASSERT_NE(flow.stage.harness->find("labelyou"), nullptr);
        flow.stage.harness->saveScreenshot("weather-flow-1-air-quality-" + sizeName(device));
        page->openedPage()->view()->setHidden(true);

        flow.dragRight();
        EXPECT_TRUE(page->view()->isHidden());
        EXPECT_EQ(flow.stage.harness->find("QKWeatherViewController"), nullptr);
        // Gone from the main screen, not only hidden: visits do not pile up pages.
        EXPECT_EQ(page->view()->superview(), nullptr);

        // An hour later, within the cache time: no answer, the cached page and its background.
        flow.relaunch("2020-05-23 11:00:00");
        page = flow.openWeather();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->qing->text(), "晴");
        EXPECT_TRUE(hasBackground(*page));
        EXPECT_TRUE(page->weatherviewcontroller()->imagewushuju->isHidden());
        flow.stage.harness->saveScreenshot("weather-flow-2-an-hour-later-" + sizeName(device));
        // A drag on the ten-day chart leaves the page open; Escape, the desktop's way back, closes it.
        page->backScrollView->setContentOffset(
            { 0, page->backScrollView->contentSize().height - page->backScrollView->frame().height() });
        flow.stage.harness->advance(0.5);
        auto* chart = flow.stage.harness->find("qkweatherdateview");
        ASSERT_NE(chart, nullptr);
        qk::Point onChart = chart->convertPointTo(chart->bounds().center(), nullptr);
        flow.stage.harness->swipe(onChart, onChart + qk::Point { 100, 0 }, 0.3);
        flow.stage.harness->advance(1);
        ASSERT_NE(flow.stage.harness->find("QKWeatherViewController"), nullptr);
        EXPECT_TRUE(qk::Application::shared().pressKey(qk::Key::Escape));
        flow.stage.harness->advance(1);
        EXPECT_EQ(flow.stage.harness->find("QKWeatherViewController"), nullptr);

        // The same with the content server down; a fetch now fails and says there is no network.
        qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
        qk::ServiceURLs::setBase(qk::Service::Weather, "http://127.0.0.1:9");
        flow.relaunch("2020-05-23 15:00:00");
        page = flow.openWeather();
        ASSERT_TRUE(page);
        EXPECT_TRUE(hasBackground(*page));
        EXPECT_EQ(page->qing->text(), "晴");
        ASSERT_TRUE(page->window());
        EXPECT_EQ(page->window()->messageLabel()->text(), "! 无网络");
        // The notice stands at the right end of the screen's top strip, whatever its width.
        const qk::Rect notice
            = page->window()->messageLabel()->convertRectTo(page->window()->messageLabel()->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(notice.maxX(), qk::Screen::main().bounds().width());
        EXPECT_DOUBLE_EQ(page->window()->frame().width(), qk::Screen::main().bounds().width());
        flow.stage.harness->saveScreenshot("weather-flow-3-server-down-" + sizeName(device));
        flow.dragRight();
        EXPECT_TRUE(page->view()->isHidden());

        // The notice's strip lies over the top of the screen: a memo written next is saved by the
        // editor's 保存 beneath it, at once and after the notice has gone.
        for (double wait : { 0.0, 10.0 }) {
            SCOPED_TRACE(wait);
            flow.stage.harness->advance(wait);
            ASSERT_TRUE(flow.stage.harness->tap("AddActrionButton"));
            flow.stage.harness->advance(1);
            ASSERT_NE(flow.stage.harness->find("QKDiaryEditViewRurEdur"), nullptr);
            std::string text = "午饭" + std::to_string(int(wait));
            flow.stage.harness->type(text);
            ASSERT_TRUE(flow.stage.harness->tap("btnDone"));
            flow.stage.harness->advance(1);
            EXPECT_EQ(flow.stage.harness->find("QKDiaryEditViewRurEdur"), nullptr);
            EXPECT_EQ(BmemoStore::findWhere("content=?1", { text }).size(), 1u);
        }
    }
}

TEST(WeatherFlow, WithoutAForecastTheChartShowsOnlyItsNotice)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(sizeName(device));
        WeatherFlow flow(device);
        // A first visit with the content server down: nothing was ever cached.
        qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
        qk::ServiceURLs::setBase(qk::Service::Weather, "http://127.0.0.1:9");
        ASSERT_TRUE(flow.stage.launch());
        auto* page = flow.openWeather();
        ASSERT_TRUE(page);
        auto forecast = page->weatherviewcontroller();
        ASSERT_TRUE(forecast);
        auto figures = [&] {
            std::vector<std::string> texts;
            for (const auto& label : forecast->temp)
                texts.push_back(label->text());
            return texts;
        };
        auto curveDrawn = [&] {
            auto* curve = forecast->qkweatherdateview()->curve();
            return curve && curve->chart() && curve->chart()->drawsCurves();
        };
        EXPECT_FALSE(forecast->imagewushuju->isHidden());
        EXPECT_EQ(figures(), std::vector<std::string>(20));
        EXPECT_FALSE(curveDrawn());
        page->backScrollView->setContentOffset(
            { 0, page->backScrollView->contentSize().height - page->backScrollView->frame().height() });
        flow.stage.harness->advance(0.5);
        flow.stage.harness->saveScreenshot("weather-flow-7-no-forecast-" + sizeName(device));

        // The server answers again: the refresh button brings the real figures and their curves.
        flow.stage.server.useAsContentServer();
        qk::ServiceURLs::setBase(qk::Service::Weather, flow.stage.server.url("/outside/weather"));
        page->backScrollView->setContentOffset({ 0, 0 });
        ASSERT_TRUE(flow.stage.harness->tap("btnshuaxin"));
        flow.stage.harness->advance(1);
        forecast = page->weatherviewcontroller();
        ASSERT_TRUE(forecast);
        EXPECT_TRUE(forecast->imagewushuju->isHidden());
        EXPECT_TRUE(curveDrawn());
        const qk::Plist curve = QKGlobal::GetQKSettingsValue("QKSettings_QXT");
        EXPECT_EQ(forecast->temp[1]->text(), curve.at(1).string() + "°"); // today's high
        EXPECT_EQ(forecast->temp[7]->text(), curve.at(11).string() + "°"); // today's low
        page->backScrollView->setContentOffset(
            { 0, page->backScrollView->contentSize().height - page->backScrollView->frame().height() });
        flow.stage.harness->advance(0.5);
        flow.stage.harness->saveScreenshot("weather-flow-7-forecast-arrived-" + sizeName(device));
    }
}

TEST(WeatherFlow, EveryVisitWithTheServerDownSaysThereIsNoNetwork)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        WeatherFlow flow(device);
        const std::string size = std::to_string(int(qk::Screen::main().bounds().width())) + "x"
            + std::to_string(int(qk::Screen::main().bounds().height()));
        SCOPED_TRACE(size);
        qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
        qk::ServiceURLs::setBase(qk::Service::Weather, "http://127.0.0.1:9");
        ASSERT_TRUE(flow.stage.launch());
        // A first visit that finds nothing, then a second one within the hours a fetch at load
        // waits for: each tries the server, and each says it could not reach it.
        for (int visit : { 1, 2 }) {
            SCOPED_TRACE(visit);
            auto* page = flow.openWeather();
            ASSERT_TRUE(page);
            EXPECT_EQ(page->city->text(), "北京");
            EXPECT_TRUE(hasBackground(*page));
            ASSERT_TRUE(page->window());
            EXPECT_FALSE(page->window()->isHidden());
            EXPECT_EQ(page->window()->messageLabel()->text(), "! 无网络");
            EXPECT_FALSE(page->weatherviewcontroller()->imagewushuju->isHidden());
            flow.stage.harness->saveScreenshot(
                "weather-flow-8-server-down-visit-" + std::to_string(visit) + "-" + size);
            flow.dragRight();
            EXPECT_EQ(flow.stage.harness->find("QKWeatherViewController"), nullptr);
            flow.stage.harness->advance(10); // the notice has gone
        }
        // The server back: the next visit fetches at once, and the one after that rests on it.
        flow.stage.server.useAsContentServer();
        qk::ServiceURLs::setBase(qk::Service::Weather, flow.stage.server.url("/outside/weather"));
        auto* page = flow.openWeather();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->qing->text(), "晴");
        EXPECT_FALSE(page->window());
        flow.dragRight();
        const auto asked = flow.stage.server.requestsFor("/weather/101010100.txt");
        page = flow.openWeather();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->qing->text(), "晴");
        EXPECT_EQ(flow.stage.server.requestsFor("/weather/101010100.txt"), asked);
    }
}

TEST(WeatherFlow, HotCitiesAndThePickerAddTheirCities)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(sizeName(device));
        WeatherFlow flow(device);
        ASSERT_TRUE(flow.stage.launch());
        auto* page = flow.openWeather();
        ASSERT_TRUE(page);
        auto& harness = *flow.stage.harness;
        ASSERT_TRUE(harness.tap("addCityBtn"));
        harness.advance(1);
        auto grid = std::dynamic_pointer_cast<TestDataBase>(page->openedPage());
        ASSERT_TRUE(grid);

        // 苏州 from the hot cities.
        ASSERT_TRUE(harness.tap("addbutton"));
        harness.advance(1);
        ASSERT_TRUE(grid->regularlyCityViewController());
        harness.saveScreenshot("weather-flow-4-hot-cities-" + sizeName(device));
        ASSERT_TRUE(harness.tap("selectcity.苏州"));
        harness.advance(1);

        // 广东省 / 广州市 / 荔湾区 from the picker behind "更多".
        ASSERT_TRUE(harness.tap("addbutton"));
        harness.advance(1);
        ASSERT_TRUE(harness.tap("selectcity.更多"));
        harness.advance(1);
        ASSERT_FALSE(grid->picker->isHidden());
        // Turns a wheel to the row of `name`, as a user's turn would, and gives that row.
        auto turn = [&](const std::vector<ProvinceObject>& rows, const std::string& name, int wheel) {
            int row = rowOf(rows, name);
            EXPECT_GE(row, 0) << name;
            row = std::max(row, 0);
            grid->picker->selectRow(row, wheel);
            grid->didSelectRow(*grid->picker, row, wheel);
            return rows.at(std::size_t(row));
        };
        auto& db = DataBase::shareDataBase();
        auto guangdong = turn(db.searchProvinceTableInfo(), "广东省", 0);
        auto guangzhou = turn(
            db.searchCityInProvince("select * from T_City WHERE ProID=" + std::to_string(guangdong.proId()) + ";"),
            "广州市", 1);
        turn(db.searchZoneInCity("select * from T_Zone WHERE CityID=" + std::to_string(guangzhou.cityId()) + ";"),
            "荔湾区", 2);
        harness.saveScreenshot("weather-flow-5-picker-" + sizeName(device));
        ASSERT_TRUE(harness.tap("toolbarItemDonePressed"));
        harness.advance(1);

        std::vector<std::string> titles;
        for (const auto& item : grid->items())
            if (!item->titleText().empty()) // the add tile has no title
                titles.push_back(item->titleText());
        EXPECT_EQ(titles, (std::vector<std::string> { "北京", "苏州", "荔湾区" }));
        qk::Plist ids = QKGlobal::GetQKSettingsValue("QKSettings_CSDZID");
        EXPECT_EQ(ids.at(1).string(), "101190401");
        EXPECT_EQ(ids.at(2).string(), "101280106");
        harness.saveScreenshot("weather-flow-6-cities-added-" + sizeName(device));
    }
}

TEST(WeatherFlow, LeavingWhileTheForecastIsSpokenStopsTheSound)
{
    WeatherFlow flow(qk::DeviceClass::Phone4);
    ASSERT_TRUE(flow.stage.launch());
    auto* page = flow.openWeather();
    ASSERT_TRUE(page);
    ASSERT_TRUE(flow.stage.harness->tap("addPlayBtn"));
    flow.stage.harness->advance(0.1); // the synthesis ends: the player plays the file
    ASSERT_TRUE(page->pcmPlayer()->isPlaying());
    flow.dragRight();
    EXPECT_TRUE(page->view()->isHidden());
    EXPECT_FALSE(page->pcmPlayer()->isPlaying());
    EXPECT_FALSE(page->synthesizer()->isSpeaking());
}

// The city grid and its hot cities, closed, leave the weather page's view tree as they found it,
// visit after visit.
TEST(WeatherFlow, TheCityGridLeavesNoPageBehindOnceClosed)
{
    WeatherFlow flow(qk::DeviceClass::Phone4);
    ASSERT_TRUE(flow.stage.launch());
    auto& harness = *flow.stage.harness;
    ASSERT_TRUE(flow.openWeather());
    auto count = [&](const std::string& name) {
        std::string tree = harness.dump(), quoted = "\"" + name + "\"";
        std::size_t found = 0;
        for (auto at = tree.find(quoted); at != std::string::npos; at = tree.find(quoted, at + 1))
            ++found;
        return found;
    };
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(harness.tap("addCityBtn"));
        harness.advance(1);
        EXPECT_EQ(count("TestDataBaseView"), 1u);
        ASSERT_TRUE(harness.tap("addbutton"));
        harness.advance(1);
        EXPECT_EQ(count("RegularlyCityView"), 1u);
        ASSERT_TRUE(harness.tap("back"));
        harness.advance(1);
        EXPECT_EQ(count("RegularlyCityView"), 0u);
        ASSERT_TRUE(harness.tap("PressBack"));
        harness.advance(1);
        EXPECT_EQ(count("TestDataBaseView"), 0u);
        EXPECT_NE(harness.find("QKWeatherViewController"), nullptr);
    }
}

// The play button speaks the forecast once: it animates until the speech has been heard, and a tap
// meanwhile neither starts it again nor stops it; then it works again, also on the next visit.
TEST(WeatherFlow, ThePlayButtonAnimatesUntilTheForecastIsHeardAndIgnoresTapsMeanwhile)
{
    WeatherFlow flow(qk::DeviceClass::Phone4);
    ASSERT_TRUE(flow.stage.launch());
    auto& harness = *flow.stage.harness;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        auto* page = flow.openWeather();
        ASSERT_TRUE(page);
        ASSERT_TRUE(harness.tap("addPlayBtn"));
        harness.advance(0.1); // synthesised: the speech plays
        auto sound = page->pcmPlayer()->player();
        ASSERT_TRUE(sound && sound->isPlaying());
        double speech = sound->duration();
        ASSERT_GT(speech, 2);
        EXPECT_TRUE(page->addPlayImage->isAnimating());
        EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Speaking);

        harness.advance(1);
        ASSERT_TRUE(harness.tap("addPlayBtn"));
        harness.advance(0.5);
        EXPECT_EQ(page->pcmPlayer()->player().get(), sound.get()) << "no second synthesis";
        EXPECT_TRUE(sound->isPlaying());
        EXPECT_GT(sound->currentTime(), 1.4) << "the speech goes on where it was";
        EXPECT_TRUE(page->addPlayImage->isAnimating());

        harness.advance(speech);
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_FALSE(page->addPlayImage->isAnimating());
        EXPECT_EQ(page->state(), QKWeatherViewController::SpeakingState::Idle);
        ASSERT_TRUE(harness.tap("addPlayBtn"));
        harness.advance(0.1);
        EXPECT_TRUE(page->pcmPlayer()->isPlaying()) << "heard once, it is spoken again";
        flow.dragRight();
        EXPECT_FALSE(page->pcmPlayer()->isPlaying());
    }
}

} // namespace
