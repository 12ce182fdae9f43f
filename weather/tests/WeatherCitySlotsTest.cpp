#include "weather/WeatherCitySlots.h"
#include "weather/tests/SettingTexts.h"

#include <gtest/gtest.h>

namespace {

// Settings with the given (name, id) slots; missing slots stay out of the arrays.
qk::Plist settingsWith(const std::vector<std::pair<std::string, std::string>>& slots)
{
    qk::Plist settings = qk::Plist::dictionary();
    qk::Plist names = qk::Plist::array();
    qk::Plist ids = qk::Plist::array();
    for (const auto& [name, id] : slots) {
        names.append(name);
        ids.append(id);
    }
    settings.set("QKSettings_CSDZ", names);
    settings.set("QKSettings_CSDZID", ids);
    settings.set("QKSettings_CSXZ", texts({ "0", "0", "101010100", "0", "0", "0", "0", "0", "1" }));
    settings.set("YuJingContents", "old warning");
    return settings;
}

const std::pair<std::string, std::string> kEmpty { "1", "1" };
const std::pair<std::string, std::string> kA { "上海", "101020100" };
const std::pair<std::string, std::string> kB { "广州", "101280101" };
const std::pair<std::string, std::string> kC { "深圳", "101280601" };

TEST(WeatherCitySlots, TilesCountFilledSlotsOnly)
{
    WeatherCitySlots slots(settingsWith({ kEmpty, kA, kB, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty }));
    EXPECT_EQ(slots.tileNames(), (std::vector<std::string> { "上海", "广州" }));
    struct Case {
        int tile;
        std::optional<int> slot;
    };
    for (Case c : { Case { 0, 1 }, Case { 1, 2 }, Case { 2, std::nullopt }, Case { -1, std::nullopt } })
        EXPECT_EQ(slots.slotOfTile(c.tile), c.slot) << c.tile;
    EXPECT_EQ(slots.firstEmptySlot(), 0);
}

TEST(WeatherCitySlots, MakingATileCurrentWritesItsIdAndClearsTheWarning)
{
    qk::Plist settings = settingsWith({ kEmpty, kA, kB, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty });
    WeatherCitySlots slots(settings);
    slots.makeCurrent(*slots.slotOfTile(1));
    EXPECT_EQ(slots.currentId(), "101280101");
    EXPECT_EQ(settings.get("QKSettings_CSXZ").at(8).string(), "0");
    EXPECT_EQ(settings.get("YuJingContents").string(), "");
}

TEST(WeatherCitySlots, AddingFillsTheFirstEmptySlotAndDeletingLeavesAGap)
{
    qk::Plist settings = settingsWith({ kA, kEmpty, kB, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty });
    WeatherCitySlots slots(settings);
    slots.chengshixuanz("深圳");
    slots.chengshixuanzid("101280601");
    EXPECT_EQ(slots.tileNames(), (std::vector<std::string> { "上海", "深圳", "广州" }));
    slots.removeSlot(2);
    EXPECT_EQ(slots.tileIds(), (std::vector<std::string> { "101020100", "101280601" }));
    EXPECT_EQ(slots.name(2), "1");
    EXPECT_TRUE(slots.containsId("101280601"));
    EXPECT_FALSE(slots.containsId("101280101"));
}

TEST(WeatherCitySlots, AFullGridTakesNoMore)
{
    std::vector<std::pair<std::string, std::string>> full;
    for (int slot = 0; slot < 9; ++slot)
        full.emplace_back("城" + std::to_string(slot), std::to_string(101000000 + slot));
    qk::Plist settings = settingsWith(full);
    WeatherCitySlots slots(settings);
    slots.chengshixuanz("多余");
    slots.chengshixuanzid("101999999");
    EXPECT_EQ(slots.firstEmptySlot(), std::nullopt);
    EXPECT_FALSE(slots.containsId("101999999"));
    EXPECT_EQ(settings.get("QKSettings_CSDZ").size(), 9u);
}

TEST(WeatherCitySlots, ArrangingFollowsTheTilesAndKeepsTheGaps)
{
    qk::Plist settings = settingsWith({ kA, kEmpty, kB, kC, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty });
    WeatherCitySlots slots(settings);
    slots.arrangeFilled({ kC.second, kA.second, kB.second });
    EXPECT_EQ(slots.tileNames(), (std::vector<std::string> { "深圳", "上海", "广州" }));
    EXPECT_FALSE(slots.isFilled(1));
    EXPECT_EQ(slots.slotOfTile(0), 0);
    EXPECT_EQ(slots.cityId(0), kC.second);
    // An unknown id changes nothing; the cities it does not name keep their order after the rest.
    slots.arrangeFilled({ "999", kB.second });
    EXPECT_EQ(slots.tileNames(), (std::vector<std::string> { "广州", "深圳", "上海" }));
}

TEST(WeatherCitySlots, ShortArraysFromADamagedFileReadAsEmptySlots)
{
    qk::Plist settings = settingsWith({ kA });
    WeatherCitySlots slots(settings);
    EXPECT_EQ(slots.tileNames(), (std::vector<std::string> { "上海" }));
    EXPECT_FALSE(slots.isFilled(5));
    slots.chengshixuanz("广州");
    slots.chengshixuanzid("101280101");
    EXPECT_EQ(slots.tileIds(), (std::vector<std::string> { "101020100", "101280101" }));
    EXPECT_EQ(settings.get("QKSettings_CSDZID").size(), 9u);
}

} // namespace
