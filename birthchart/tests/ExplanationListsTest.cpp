// Every phrase a birth chart can show and open has an explanation in the list its page reads.
#include "birthchart/BirthChart.h"
#include "engine/QKGlobalFiles.h"
#include "platform/foundation/PropertyList.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace BirthChart;

class ExplanationListsTest : public ::testing::Test {
protected:
    qk::Plist list(const std::string& name)
    {
        std::string path = QKGlobal::GetResourcesFilePath(name);
        EXPECT_FALSE(path.empty()) << name;
        return qk::Plist::readFile(path);
    }
    static void expectKeys(const qk::Plist& list, const std::set<std::string>& phrases, const std::string& name)
    {
        for (const auto& phrase : phrases)
            EXPECT_FALSE(list.get(phrase).string().empty()) << name << " lacks " << phrase;
    }

    qk::SandboxGuard sandbox { { qk::builtBundle() } };
};

TEST_F(ExplanationListsTest, EveryMansionOfTheChartIsExplainedInBothScripts)
{
    std::set<std::string> simplified, traditional;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 30; ++day) {
            simplified.insert(xingxiuView(month, day));
            traditional.insert(xingxiuViewFT(month, day));
        }
    }
    EXPECT_EQ(simplified.size(), 27u);
    EXPECT_TRUE(traditional.contains("畢宿") && traditional.contains("鬥宿") && traditional.contains("虛宿"));
    expectKeys(list("xingxiu"), simplified, "xingxiu");
    expectKeys(list("xingxiuFT"), traditional, "xingxiuFT");
}

TEST_F(ExplanationListsTest, EveryFatePhraseIsExplainedInBothLists)
{
    FateLists lists = FateLists::load();
    std::set<std::string> phrases;
    for (const auto& base : lists.mingList.keys())
        phrases.insert(lists.mingList.get(base).string());
    EXPECT_EQ(phrases.size(), 5u);
    for (const char* star : { "天德贵人", "月德贵人", "天乙贵人", "将星", "天上三奇", "地下三奇", "人中三奇", "文昌星",
             "内桃花", "外桃花" })
        phrases.insert(star);

    // Every weight the tables can add up to, as the chart writes it with 两 and with 兩.
    auto values = [](const qk::Plist& table, bool numericKeys) {
        std::set<int> found;
        for (const auto& key : table.keys()) {
            bool numeric = key.find_first_not_of("0123456789") == std::string::npos;
            if (numeric == numericKeys)
                found.insert(int(table.get(key).integer()));
        }
        return found;
    };
    std::set<int> years, months;
    for (const auto& key : lists.mingzhong.keys())
        (key.size() == 4 ? years : months).insert(int(lists.mingzhong.get(key).integer()));
    std::set<int> weights;
    for (int y : years)
        for (int m : months)
            for (int d : values(lists.mingzhongrishi, true))
                for (int h : values(lists.mingzhongrishi, false))
                    weights.insert(y + m + d + h);
    std::set<std::string> simplified = phrases, traditional = phrases;
    for (int weight : weights) {
        std::string low = lists.liangQian.get(std::to_string(weight / 10)).string();
        std::string high = lists.liangQian.get(std::to_string(weight % 10)).string();
        simplified.insert(low + "两" + high);
        traditional.insert(low + "兩" + high);
    }
    EXPECT_TRUE(simplified.contains("五两"));
    expectKeys(list("MingzhongMingxiang"), simplified, "MingzhongMingxiang");
    expectKeys(list("MingzhongMingxiangFT"), traditional, "MingzhongMingxiangFT");
}

} // namespace
