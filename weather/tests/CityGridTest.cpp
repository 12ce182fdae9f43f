#include "pages/MyAlertView.h"
#include "pages/Presentations.h"
#include "pages/arguments/TestDataBaseArguments.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toolbar.h"
#include "weather/BJGridItem.h"
#include "weather/DataBase.h"
#include "weather/RegularlyCityViewController.h"
#include "weather/TestDataBase.h"
#include "weather/WeatherCitySlots.h"
#include "weather/WeatherPageLink.h"
#include "weather/WeatherViewController.h"
#include "weather/tests/CityPagesStage.h"

#include <gtest/gtest.h>

namespace {

// The slots as (name, id) pairs; missing slots are empty.
void storeSlots(const std::vector<std::pair<std::string, std::string>>& slots)
{
    std::vector<std::string> names(9, "1"), ids(9, "1");
    for (std::size_t n = 0; n < slots.size(); ++n) {
        names[n] = slots[n].first;
        ids[n] = slots[n].second;
    }
    QKGlobal::SetQKSettingsValue("QKSettings_CSDZ", texts(names));
    QKGlobal::SetQKSettingsValue("QKSettings_CSDZID", texts(ids));
}

qk::Plist storedSettings()
{
    return qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist"));
}

std::vector<std::string> storedIds()
{
    std::vector<std::string> ids;
    qk::Plist stored = storedSettings().get("QKSettings_CSDZID");
    for (const auto& id : stored.items())
        ids.push_back(id.string());
    return ids;
}

const std::pair<std::string, std::string> kEmpty { "1", "1" };
const std::pair<std::string, std::string> kShanghai { "上海", "101020100" };
const std::pair<std::string, std::string> kGuangzhou { "广州", "101280101" };
const std::pair<std::string, std::string> kShenzhen { "深圳", "101280601" };

// The city manager opened by the weather page's forecast view, as a person reaches it.
struct CityGridStage {
    explicit CityGridStage(CityPagesStage::Options options = {})
        : page(std::make_shared<WeatherPageStandIn>())
        , stage(page, options)
    {
    }
    // Opens the manager as the weather page does: over the page, with its forecast view.
    TestDataBase* open()
    {
        page->view()->setBackgroundColor(qk::Color { 0.16, 0.35, 0.55, 1 });
        forecast = std::make_shared<WeatherViewController>();
        page->view()->addSubview(forecast->view());
        DataBase::shareDataBase().CopyDatabaseIfNeeded();
        TestDataBaseArguments arguments;
        arguments.openedByWeatherPage = true;
        arguments.weatherviewcontroller = forecast;
        manager = PageRegistry::make("TestDataBase", *page, arguments);
        if (manager)
            Presentations::slideIn(*page->view(), manager->view(), page->view()->bounds().width(), 0, 0.3);
        stage.harness->advance(1);
        return dynamic_cast<TestDataBase*>(manager.get());
    }
    bool tapTile(TestDataBase& grid, const std::string& name)
    {
        bool tapped = stage.harness->tap("city." + name);
        stage.harness->advance(1);
        return tapped;
    }
    std::vector<std::string> tileTitles(TestDataBase& grid) const
    {
        std::vector<std::string> titles;
        for (const auto& item : grid.items()) {
            if (item.get() != grid.addItem())
                titles.push_back(item->name().substr(5));
        }
        return titles;
    }
    std::shared_ptr<WeatherPageStandIn> page;
    CityPagesStage stage;
    std::shared_ptr<WeatherViewController> forecast;
    std::shared_ptr<qk::ViewController> manager;
};

TEST(CityGrid, TilesFollowTheFilledSlotsAndATapMakesOneCurrent)
{
    CityGridStage fixture;
    storeSlots({ kEmpty, kShanghai, kGuangzhou });
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    EXPECT_EQ(fixture.tileTitles(*grid), (std::vector<std::string> { "上海", "广州" }));
    EXPECT_EQ(grid->items()[1]->frame().origin, (qk::Point { 120, 80 }));
    fixture.stage.harness->saveScreenshot("citygrid-320x568");

    ASSERT_TRUE(fixture.tapTile(*grid, "广州"));
    auto settings = storedSettings();
    EXPECT_EQ(settings.get("QKSettings_CSXZ").at(2).string(), kGuangzhou.second);
    EXPECT_EQ(settings.get("QKSettings_CSXZ").at(8).string(), "0");
    EXPECT_EQ(qk::UserDefaults::suite("group.quillfen.QKCanlendarRurEdurExtension").stringForKey("WeatherCity"),
        kGuangzhou.second);
    EXPECT_EQ(fixture.page->calls,
        (std::vector<std::string> { "setQiehuanchengshi:1", "removeForecastView", "reload", "scrollViewDidScroll:" }));
    EXPECT_TRUE(grid->view()->isHidden());
}

TEST(CityGrid, TheNinthCityHidesTheAddTile)
{
    CityGridStage fixture;
    std::vector<std::pair<std::string, std::string>> eight;
    for (int n = 0; n < 8; ++n)
        eight.emplace_back("城" + std::to_string(n), std::to_string(101000001 + n));
    storeSlots(eight);
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    EXPECT_FALSE(grid->addItem()->isHidden());
    EXPECT_EQ(grid->addItem()->frame().origin, (qk::Point { 220, 280 }));
    // "Done" on the untouched picker adds 北京.
    grid->gridItemDidClicked(*grid->addItem());
    fixture.stage.harness->advance(1);
    ASSERT_TRUE(grid->regularlyCityViewController());
    grid->setGengduoString("100");
    grid->gridItemDidClicked(*grid->addItem());
    fixture.stage.harness->advance(1);
    ASSERT_TRUE(fixture.stage.harness->tap("toolbarItemDonePressed"));
    fixture.stage.harness->advance(1);
    EXPECT_EQ(storedIds().at(8), "101010100");
    EXPECT_EQ(grid->items().size(), 10u);
    EXPECT_TRUE(grid->addItem()->isHidden());
}

TEST(CityGrid, DoneOnTheUntouchedPickerAddsBeijingOnce)
{
    CityGridStage fixture;
    storeSlots({ kShanghai });
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    grid->hiddenPicker();
    fixture.stage.harness->advance(1);
    fixture.stage.harness->saveScreenshot("citygrid-picker-320x568");
    ASSERT_TRUE(fixture.stage.harness->tap("toolbarItemDonePressed"));
    fixture.stage.harness->advance(1);
    EXPECT_EQ(storedIds()[1], "101010100");
    EXPECT_EQ(fixture.tileTitles(*grid), (std::vector<std::string> { "上海", "北京" }));

    grid->hiddenPicker();
    fixture.stage.harness->advance(0.1);
    ASSERT_TRUE(fixture.stage.harness->tap("toolbarItemDonePressed"));
    EXPECT_TRUE(fixture.stage.harness->find("cityExists"));
    fixture.stage.harness->advance(2);
    EXPECT_EQ(fixture.tileTitles(*grid), (std::vector<std::string> { "上海", "北京" }));
}

TEST(CityGrid, APickedDistrictWithAWeatherIdJoinsTheGrid)
{
    CityGridStage fixture;
    storeSlots({ kShanghai });
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    grid->hiddenPicker();
    fixture.stage.harness->advance(0.1);
    // 北京市, 北京市, 海淀区 (the sixth district).
    grid->picker->selectRow(5, 2);
    grid->didSelectRow(*grid->picker, 5, 2);
    EXPECT_EQ(grid->chosenName(), "海淀区");
    ASSERT_TRUE(fixture.stage.harness->tap("toolbarItemDonePressed"));
    fixture.stage.harness->advance(1);
    EXPECT_EQ(storedIds()[1], "101010200");
    EXPECT_EQ(storedSettings().get("QKSettings_CSDZ").at(1).string(), "海淀区");
}

TEST(CityGrid, ChoosingAProvinceTakesItsFirstCityAndDistrict)
{
    CityGridStage fixture;
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    grid->hiddenPicker();
    fixture.stage.harness->advance(0.1);
    int anhui = -1;
    for (std::size_t n = 0; n < grid->proArray.size(); ++n)
        anhui = grid->proArray[n].proName() == std::optional<std::string>("安徽省") ? int(n) : anhui;
    ASSERT_GE(anhui, 0);
    grid->picker->selectRow(anhui, 0);
    grid->didSelectRow(*grid->picker, anhui, 0);
    EXPECT_EQ(grid->cityArray.front().proName(), std::optional<std::string>("合肥市"));
    EXPECT_EQ(grid->chosenName(), grid->zoneArray.front().zonename());
    EXPECT_EQ(grid->picker->selectedRowInComponent(2), 0);
}

TEST(CityGrid, DraggedTilesKeepTheirCitiesForTapsAndDeletions)
{
    CityGridStage fixture;
    storeSlots({ kShanghai, kGuangzhou, kShenzhen });
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    auto& harness = *fixture.stage.harness;
    // Press 上海 (index 0) and drag it onto 深圳's place (index 2).
    qk::Point from { 60, 120 };
    qk::Point to { 260, 120 };
    harness.touch(qk::TouchPhase::Began, from);
    harness.advance(0.6);
    for (int step = 1; step <= 10; ++step)
        harness.touch(qk::TouchPhase::Moved, { from.x + (to.x - from.x) * step / 10, from.y });
    harness.touch(qk::TouchPhase::Ended, to);
    harness.advance(1);
    // On its way it passed 广州's place, which took the freed place each time.
    EXPECT_EQ(fixture.tileTitles(*grid), (std::vector<std::string> { "广州", "深圳", "上海" }));
    auto afterDrop = storedIds();
    EXPECT_EQ(std::vector<std::string>(afterDrop.begin(), afterDrop.begin() + 3),
        (std::vector<std::string> { kGuangzhou.second, kShenzhen.second, kShanghai.second }));

    grid->gridItemDidEnterEditingMode();
    harness.advance(0.5);
    fixture.stage.harness->saveScreenshot("citygrid-delete-mode-320x568");
    // Delete the tile that shows 上海.
    auto shanghai = grid->items()[2];
    grid->gridItemDidDeleted(*shanghai, shanghai->index());
    harness.advance(1);
    grid->handleSingleTap();
    ASSERT_TRUE(fixture.tapTile(*grid, "深圳"));
    auto ids = storedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kShanghai.second), 0);
    EXPECT_EQ(storedSettings().get("QKSettings_CSXZ").at(2).string(), kShenzhen.second);
}

TEST(CityGrid, DeleteModeIgnoresTileTapsAndEndsOnTheBackground)
{
    CityGridStage fixture;
    storeSlots({ kShanghai, kGuangzhou });
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(fixture.stage.harness->tap("btnshanchu"));
    EXPECT_TRUE(grid->editing());
    fixture.stage.harness->tap({ 160, 120 }); // 广州's tile
    fixture.stage.harness->advance(1);
    EXPECT_TRUE(grid->editing());
    EXPECT_FALSE(grid->view()->isHidden());
    EXPECT_TRUE(fixture.page->calls.empty());
    fixture.stage.harness->tap({ 160, 420 }); // the background
    fixture.stage.harness->advance(1);
    EXPECT_FALSE(grid->editing());
}

TEST(CityGrid, ADragOfMoreThanTwentyPointsToTheRightCloses)
{
    CityGridStage fixture;
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    auto& harness = *fixture.stage.harness;
    harness.touch(qk::TouchPhase::Began, { 100, 400 });
    harness.touch(qk::TouchPhase::Moved, { 120, 400 });
    harness.touch(qk::TouchPhase::Ended, { 120, 400 });
    harness.advance(1);
    EXPECT_FALSE(grid->view()->isHidden());
    harness.touch(qk::TouchPhase::Began, { 100, 400 });
    harness.touch(qk::TouchPhase::Moved, { 121, 400 });
    harness.touch(qk::TouchPhase::Ended, { 121, 400 });
    harness.advance(1);
    EXPECT_TRUE(grid->view()->isHidden());
}

TEST(HotCities, AddingAndChoosingCities)
{
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone55 }) {
        CityPagesStage::Options options;
        options.device = device;
        CityGridStage fixture(options);
        storeSlots({ { "北京", "101010100" }, kEmpty, kGuangzhou });
        auto* grid = fixture.open();
        ASSERT_TRUE(grid);
        std::string size = device == qk::DeviceClass::Phone35 ? "320x480" : "414x736";
        fixture.stage.harness->saveScreenshot("citygrid-" + size);
        grid->gridItemDidEnterEditingMode();
        fixture.stage.harness->advance(0.5);
        fixture.stage.harness->saveScreenshot("citygrid-delete-mode-" + size);
        ASSERT_TRUE(fixture.stage.harness->tap("btnwancheng"));
        EXPECT_FALSE(grid->editing());
        grid->hiddenPicker();
        fixture.stage.harness->advance(0.5);
        fixture.stage.harness->saveScreenshot("citygrid-picker-" + size);
        ASSERT_TRUE(fixture.stage.harness->tap("toolbarItemCancelPressed"));
        EXPECT_TRUE(grid->picker->isHidden());
        ASSERT_TRUE(fixture.stage.harness->tap("addbutton"));
        fixture.stage.harness->advance(1);
        auto* hot = grid->regularlyCityViewController();
        ASSERT_TRUE(hot);
        fixture.stage.harness->saveScreenshot("hotcities-" + size);
        EXPECT_TRUE(hot->cityBtns[1]->isHidden()); // slot 1 is empty
        EXPECT_FALSE(hot->cityBtns[2]->isHidden());

        // 北京 is there already.
        ASSERT_TRUE(fixture.stage.harness->tap("selectcity.北京"));
        EXPECT_TRUE(fixture.stage.harness->find("cityExists"));
        fixture.stage.harness->advance(2);

        // 上海 goes into the empty slot 1, between 北京 and 广州.
        ASSERT_TRUE(fixture.stage.harness->tap("selectcity.上海"));
        fixture.stage.harness->advance(1);
        EXPECT_EQ(storedIds()[1], kShanghai.second);
        EXPECT_EQ(fixture.tileTitles(*grid), (std::vector<std::string> { "北京", "上海", "广州" }));
        EXPECT_EQ(storedSettings().get("QKSettings_CSXZ").at(2).string(), "101010100");
        EXPECT_EQ(fixture.page->calls, (std::vector<std::string> { "setQiehuanchengshi:1", "reload" }));
        if (device == qk::DeviceClass::Phone35) {
            fixture.stage.harness->tap("addbutton");
            fixture.stage.harness->advance(1);
            hot = grid->regularlyCityViewController();
            ASSERT_TRUE(hot);
            hot->ClickCity(3); // 广州
            fixture.stage.harness->advance(1);
            EXPECT_EQ(storedSettings().get("QKSettings_CSXZ").at(2).string(), kGuangzhou.second);
        }
    }
}

TEST(HotCities, MoreOpensTheGridsPicker)
{
    CityGridStage fixture;
    auto* grid = fixture.open();
    ASSERT_TRUE(grid);
    fixture.stage.harness->tap("addbutton");
    fixture.stage.harness->advance(1);
    auto* hot = grid->regularlyCityViewController();
    ASSERT_TRUE(hot);
    hot->selectcity("更多");
    fixture.stage.harness->advance(1);
    EXPECT_TRUE(hot->view()->isHidden());
    ASSERT_TRUE(grid->picker);
    EXPECT_FALSE(grid->picker->isHidden());
    EXPECT_EQ(grid->getGengduoString(), "");
    EXPECT_FALSE(qk::files::exists(QKGlobal::filePath("QKSettings.plist")));
}

} // namespace
