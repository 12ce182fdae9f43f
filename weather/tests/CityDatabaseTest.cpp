#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"
#include "weather/DataBase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class CityDatabase : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" } };
    DataBase& db = DataBase::shareDataBase();
    std::string copy = qk::files::join(qk::Sandbox::documents(), DataBase::kFileName);
};

TEST_F(CityDatabase, ThePickersFirstQueriesFindBeijing)
{
    auto provinces = db.searchProvinceTableInfo();
    ASSERT_GE(provinces.size(), 31u);
    EXPECT_EQ(provinces[0].proName(), "北京市");
    EXPECT_EQ(provinces[0].proId(), 1);
    EXPECT_EQ(provinces[0].cityId(), 0);

    auto cities = db.searchCityInProvince("select * from T_City WHERE ProID=1;");
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0].proName(), "北京市");
    EXPECT_EQ(cities[0].proId(), 1);
    EXPECT_EQ(cities[0].cityId(), 101);

    auto zones = db.searchZoneInCity("select * from T_Zone WHERE CityID=101;");
    ASSERT_EQ(zones.size(), 16u);
    EXPECT_EQ(zones[0].zoneId(), 110101);
    EXPECT_EQ(zones[0].proName(), "东城区");
    EXPECT_EQ(zones[0].zonename(), "东城区"); // a district carries its name twice
    EXPECT_EQ(zones[0].cityId(), 101);
    EXPECT_EQ(zones[0].proId(), 0);
}

TEST_F(CityDatabase, EveryCityHasADistrictToChoose)
{
    for (const auto& province : db.searchProvinceTableInfo()) {
        auto cities
            = db.searchCityInProvince("select * from T_City WHERE ProID=" + std::to_string(province.proId()) + ";");
        EXPECT_FALSE(cities.empty()) << province.proName().value_or("");
        for (const auto& city : cities) {
            auto zones
                = db.searchZoneInCity("select * from T_Zone WHERE CityID=" + std::to_string(city.cityId()) + ";");
            EXPECT_FALSE(zones.empty()) << city.proName().value_or("");
        }
    }
}

TEST_F(CityDatabase, NoRowsOrABadStatementGiveAnEmptyList)
{
    EXPECT_TRUE(db.searchCityInProvince("select * from T_City WHERE ProID=999;").empty());
    EXPECT_TRUE(db.searchZoneInCity("select * from T_Nothing;").empty());
}

TEST_F(CityDatabase, AMissingFileGivesEmptyListsAndTheLogLine)
{
    qk::SandboxGuard empty; // a bundle without the file
    EXPECT_FALSE(DataBase::shareDataBase().OpenDatabase());
    EXPECT_TRUE(DataBase::shareDataBase().searchProvinceTableInfo().empty());
    auto lines = empty.logLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("Error: open database file.") != std::string::npos; }),
        lines.end());
}

TEST_F(CityDatabase, TheDocumentsCopyIsReplacedOnceThenKeptUntilItGoes)
{
    auto bundled = qk::files::read(qk::files::join(qk::Sandbox::bundle(), DataBase::kFileName));
    ASSERT_TRUE(bundled);
    ASSERT_TRUE(qk::files::write(copy, "an older copy"));

    db.CopyDatabaseIfNeeded();
    EXPECT_EQ(qk::files::read(copy), bundled);
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("DBFlag"), "1");

    ASSERT_TRUE(qk::files::remove(copy));
    ASSERT_TRUE(qk::files::write(copy, "kept"));
    db.CopyDatabaseIfNeeded();
    EXPECT_EQ(qk::files::read(copy), "kept");

    ASSERT_TRUE(qk::files::remove(copy));
    db.CopyDatabaseIfNeeded();
    EXPECT_EQ(qk::files::read(copy), bundled);
    // The check that the file opens leaves no connection behind.
    EXPECT_FALSE(db.hasOpenConnection());
}

// The weather ids the weather pages fix, and the districts the picker reaches them by.
TEST_F(CityDatabase, TheWeatherRowsOfTheFixedIdsAreShipped)
{
    struct Case {
        const char* weatherId;
        const char* zoneId;
        const char* name;
    };
    for (const Case& c : std::initializer_list<Case> { { "101010100", "110100", "北京" },
             { "101220105", "340181", "巢湖" }, { "101220106", "340124", "庐江" }, { "101220305", "340281", "无为" },
             { "101220503", "340522", "含山" }, { "101220504", "340523", "和县" } }) {
        SCOPED_TRACE(c.weatherId);
        auto rows = QKGlobal::SelectDataBySql("select * from Weather where WeatherID=?1", 5, { c.weatherId });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.zoneId);
        EXPECT_EQ(rows[0][1], c.name);
        auto byZone
            = QKGlobal::SelectDataBySql(std::string("select * from Weather where ZoneID='") + c.zoneId + "'", 4);
        ASSERT_EQ(byZone.size(), 1u);
        EXPECT_EQ(byZone[0][3], c.weatherId);
    }
}

// Every district the picker offers reaches a weather id, except the few the weather service's
// list does not know (they were created or renamed after it was published).
TEST_F(CityDatabase, EveryDistrictOfThePickerHasAWeatherId)
{
    const std::set<int> unknown { 130505, 340210, 460323, 659011 };
    int districts = 0;
    std::vector<std::string> without;
    for (const auto& province : db.searchProvinceTableInfo()) {
        for (const auto& city :
            db.searchCityInProvince("select * from T_City WHERE ProID=" + std::to_string(province.proId()) + ";")) {
            for (const auto& zone :
                db.searchZoneInCity("select * from T_Zone WHERE CityID=" + std::to_string(city.cityId()) + ";")) {
                ++districts;
                auto rows = QKGlobal::SelectDataBySql(
                    "select * from Weather where ZoneID='" + std::to_string(zone.zoneId()) + "'", 4);
                bool found = !rows.empty() && rows[0][3].size() == 9 && rows[0][3].starts_with("101");
                if (found == unknown.contains(zone.zoneId()))
                    without.push_back(std::to_string(zone.zoneId()) + " " + zone.zonename().value_or(""));
            }
        }
    }
    EXPECT_EQ(districts, 2877);
    EXPECT_TRUE(without.empty()) << without.size() << " wrong, first: " << without.front();
}

// The hot-city chooser finds each of its cities by name, the city itself before a district that
// shares its name.
TEST_F(CityDatabase, EveryHotCityHasItsOwnWeatherId)
{
    struct Case {
        const char* name;
        const char* weatherId;
    };
    for (const Case& c : std::initializer_list<Case> { { "苏州", "101190401" }, { "浦东", "101020600" },
             { "汕头", "101280501" }, { "石家庄", "101090101" }, { "昆明", "101290101" }, { "西安", "101110101" },
             { "北京", "101010100" }, { "台北", "101340101" } }) {
        SCOPED_TRACE(c.name);
        auto rows = QKGlobal::SelectDataBySql(std::string("select * from Weather where ZoneName='") + c.name + "'", 4);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0][3], c.weatherId);
    }
}

} // namespace
