#include "pages/CarLimitCardRefresh.h"
#include "pages/arguments/QKSetXXViewControllerArguments.h"
#include "pages/arguments/QKSetXXXXViewControllerArguments.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "weather/QKSetXXViewController.h"
#include "weather/QKSetXXXViewController.h"
#include "weather/tests/CityPagesStage.h"

#include <gtest/gtest.h>

namespace {

class InformationStandIn : public qk::ViewController, public CarLimitCardRefresh {
public:
    void updateTabTableViewAfterSetCity() override { ++refreshed; }
    int refreshed = 0;
};

std::string storedCity()
{
    return qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist")).get("QKSETTINGS_XX").string();
}

QKSetXXXViewController* openCityList(CityPagesStage& stage, const char* button)
{
    EXPECT_TRUE(stage.harness->tap(button));
    stage.harness->advance(1);
    return dynamic_cast<QKSetXXXViewController*>(stage.top());
}

std::vector<bool> ticks(CityPagesStage& stage, QKSetXXXViewController& page)
{
    std::vector<bool> ticked;
    for (int section = 0; section < int(page.cityArray().size()); ++section) {
        page.cityTable->scrollToRowAtIndexPath({ section, 0 }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        stage.harness->advance(0.1);
        auto* cell = page.cityTable->cellForRowAtIndexPath({ section, 0 });
        ticked.push_back(cell && cell->accessoryType() == qk::TableViewCellAccessory::Checkmark);
    }
    return ticked;
}

TEST(CarLimitPages, FromTheInformationPageTheChoiceIsStoredAndThePageToldOnReturn)
{
    auto information = std::make_shared<InformationStandIn>();
    CityPagesStage stage(information);
    QKSetXXViewControllerArguments arguments;
    arguments.infomationFlag = 10;
    auto entry = std::dynamic_pointer_cast<QKSetXXViewController>(stage.push("QKSetXXViewController", arguments));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->xxLab->text(), "车辆限行");
    stage.harness->saveScreenshot("carlimit-entry");

    auto* list = openCityList(stage, "cityAction.city");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->cityArray(), (std::vector<std::string> { "北京", "成都", "杭州", "天津" }));
    EXPECT_EQ(ticks(stage, *list), (std::vector<bool> { false, false, false, false })); // "0": no tick
    stage.harness->tapRow(*list->cityTable, { 2, 0 }); // 杭州
    EXPECT_EQ(storedCity(), "3");
    EXPECT_EQ(ticks(stage, *list), (std::vector<bool> { false, false, true, false }));
    stage.harness->saveScreenshot("carlimit-cities-from-information");
    EXPECT_EQ(information->refreshed, 0);

    ASSERT_TRUE(stage.harness->tap("back"));
    stage.harness->advance(1);
    EXPECT_EQ(information->refreshed, 1);
    EXPECT_EQ(stage.top(), entry.get());
}

TEST(CarLimitPages, FromTheToolsPageTheListStartsWithNone)
{
    CityPagesStage stage;
    stage.push("QKSetXXViewController", QKSetXXViewControllerArguments {});
    auto* list = openCityList(stage, "cityAction.city");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->cityArray().front(), "无");
    EXPECT_EQ(ticks(stage, *list), (std::vector<bool> { true, false, false, false, false }));
    stage.harness->tapRow(*list->cityTable, { 3, 0 }); // 杭州
    EXPECT_EQ(storedCity(), "3");
    stage.harness->tapRow(*list->cityTable, { 0, 0 }); // 无
    EXPECT_EQ(storedCity(), "0");
    stage.harness->saveScreenshot("carlimit-cities-from-tools");
}

TEST(CarLimitPages, APolicyRowOpensThatCitysPolicyAndStoresNothing)
{
    CityPagesStage stage;
    stage.standIn<QKSetXXXXViewControllerArguments>("QKSetXXXXViewController");
    stage.push("QKSetXXViewController", QKSetXXViewControllerArguments {});
    auto* list = openCityList(stage, "cityAction.policy");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->cityArray().size(), 6u);
    stage.harness->saveScreenshot("carlimit-policies");
    stage.harness->tapRow(*list->cityTable, { 4, 0 }); // 上海
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened[0].page, "QKSetXXXXViewController");
    EXPECT_EQ(stage.opened[0].as<QKSetXXXXViewControllerArguments>().flag, 4);
    EXPECT_FALSE(qk::files::exists(QKGlobal::filePath("QKSettings.plist")));
}

} // namespace
