// The month grid in traditional script: every text it shows (lunar days, solar terms, nines and
// dog days, festivals of every region) must be the traditional form wherever that form differs.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/ScriptConverter.h"
#include "platform/foundation/Strings.h"
#include "userdata/tests/FestivalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace QKGlobal;

namespace {

// The texts the grid draws for one month, as its month model builds them, markers removed.
std::vector<std::string> gridTexts(int year, int month)
{
    int dayCount = getDayCountOfaMonth(month, year);
    auto lunar = GetNLDates(year, month, 1, dayCount);
    std::vector<std::string> texts = lunar.texts;
    texts.resize(std::size_t(dayCount));
    SetJiriToArray(lunar.keys, texts, year, month, dayCount, getMonthWeekday(year, month) - 1);
    for (const auto& [day, name] : GetJIEQI(year, month)) {
        if (day >= 1 && day <= dayCount)
            texts[std::size_t(day - 1)] = name + "0";
    }
    for (auto& text : texts) {
        if (!text.empty() && text.back() >= '0' && text.back() <= '9')
            text.pop_back();
    }
    return texts;
}

void useScript(int script)
{
    SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
    ClearCaption();
}

} // namespace

TEST_F(FestivalDatabaseTest, TraditionalGridLeavesNoSimplifiedText)
{
    ASSERT_TRUE(qk::ScriptConverter::shared().isOpen());
    // Every region at once: a day shows the last festival written, so each region is also
    // shown alone below to let every name come to the top.
    struct Shown {
        std::vector<int> regions;
        std::vector<int> years;
    };
    std::vector<Shown> cases { { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, { 2015, 2024 } } };
    for (int region = 0; region <= 12; ++region)
        cases.push_back({ { region }, { 2021 } });

    std::set<std::string> leftSimplified;
    for (const auto& [regions, years] : cases) {
        show(regions);
        for (int year : years) {
            for (int month = 1; month <= 12; ++month) {
                useScript(0);
                auto simplified = gridTexts(year, month);
                useScript(1);
                auto traditional = gridTexts(year, month);
                ASSERT_EQ(simplified.size(), traditional.size());
                for (std::size_t i = 0; i < simplified.size(); ++i) {
                    const auto& text = simplified[i];
                    if (qk::ScriptConverter::shared().toTraditional(text).value() != text && traditional[i] == text)
                        leftSimplified.insert(text);
                    EXPECT_EQ(qk::utf8::length(traditional[i]), qk::utf8::length(text))
                        << text << " " << traditional[i];
                }
            }
        }
    }
    EXPECT_TRUE(leftSimplified.empty()) << [&] {
        std::string names;
        for (const auto& name : leftSimplified)
            names += name + " ";
        return names;
    }();
}

// Every caption has its traditional twin, converted wherever the conversion changes it (file
// names and the reviewed overrides aside).
TEST_F(FestivalDatabaseTest, EveryCaptionHasItsTraditionalTwin)
{
    auto simplified = qk::Plist::readFile(builtBundle() + "/JTCaption.plist");
    auto traditional = qk::Plist::readFile(builtBundle() + "/JTCaptionFT.plist");
    ASSERT_EQ(simplified.type(), qk::Plist::Type::Dictionary);
    ASSERT_EQ(traditional.type(), qk::Plist::Type::Dictionary);
    // The reviewed overrides may keep a text as it is (the branch 丑, which OpenCC reads as 醜).
    std::set<std::string> overridden;
    std::ifstream overrides(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/captions/overrides-FT.tsv");
    for (std::string line; std::getline(overrides, line);) {
        if (!line.empty() && line[0] != '#')
            overridden.insert(line.substr(0, line.find('\t')));
    }
    ASSERT_FALSE(overridden.empty());
    for (const auto& [key, value] : simplified.entries()) {
        ASSERT_TRUE(traditional.contains(key)) << key;
        const std::string text = value.string();
        if (qk::ScriptConverter::looksLikeFileName(text) || overridden.count(key))
            continue;
        if (qk::ScriptConverter::shared().toTraditional(text).value() != text) {
            EXPECT_NE(traditional.get(key).string(), text) << key;
        }
    }
}
