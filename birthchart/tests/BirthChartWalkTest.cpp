// Whole-range checks of the chart data: the computed pillars against the reference day table, the
// fate texts against each year's 纳音 element, and the bone weights against the verses' range.
#include "birthchart/BirthChart.h"
#include "engine/Sexagenary.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace BirthChart;

class BirthChartWalk : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { { qk::builtBundle() } };
};

TEST_F(BirthChartWalk, ComputedPillarsAgreeWithTheDayTable)
{
    auto rows = QKGlobal::SelectDataBySql("select JYDATE from JYDATA where JYDATE >= '19310101' order by JYDATE", 1);
    ASSERT_GT(rows.size(), 60000u);
    // Days whose solar term falls within minutes of midnight, where the two calendars may part:
    // none in the shipped table.
    const std::set<std::string> explained {};
    int differences = 0;
    for (const auto& row : rows) {
        const std::string& key = row[0];
        qk::CivilDate date { std::stoi(key.substr(0, 4)), std::stoi(key.substr(4, 2)), std::stoi(key.substr(6, 2)) };
        auto table = tableChartText(date);
        ASSERT_TRUE(table) << key;
        if (*table != getTGDZYear(date, Script::Simplified) && !explained.contains(key) && ++differences <= 20)
            ADD_FAILURE() << key << ": table " << *table << ", computed " << getTGDZYear(date, Script::Simplified);
    }
    EXPECT_EQ(differences, 0);
}

// The element of each pair of the sixty years' 纳音, 甲子乙丑 (海中金) first, as lunar-javascript's
// LunarUtil.NAYIN gives it.
constexpr std::string_view kNaYinElements = "金火木土金火水土金木水土火木水金火木土金火水土金木水土火木水";

TEST_F(BirthChartWalk, FateTextNamesTheYearsNaYinElement)
{
    FateLists lists = FateLists::load();
    for (int year = 1901; year <= 2100; ++year) {
        int pillar = Sexagenary::floorMod(year - 1864, 60);
        std::string element(kNaYinElements.substr(std::size_t(pillar / 2) * 3, 3));
        std::string text = calculate(year, lists.mingList);
        EXPECT_TRUE(text.starts_with(element + "命")) << year << ": " << text;
    }
}

TEST_F(BirthChartWalk, EveryWeightLiesWithinTheVerses)
{
    FateLists lists = FateLists::load();
    int lightest = 1000, heaviest = 0;
    for (int year = 1941; year <= 2000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 30; ++day) {
                for (char code = 'a'; code <= 'l'; ++code) {
                    int weight = boneWeight(year, month, day, std::string(1, code), lists);
                    lightest = std::min(lightest, weight);
                    heaviest = std::max(heaviest, weight);
                }
            }
        }
    }
    EXPECT_GE(lightest, 21);
    EXPECT_LE(heaviest, 72);
}

} // namespace
