#include "app/MainScreenRules.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace MainScreenRules;

namespace {

// A sandbox whose settings are loaded fresh from its Documents.
struct SettingsSandbox {
    SettingsSandbox() { QKGlobal::ResetGlobalDictionaries(); }
    ~SettingsSandbox() { QKGlobal::ResetGlobalDictionaries(); }
    std::string settingsFile() const { return QKGlobal::filePath("QKSettings.plist"); }
    qk::Plist stored() const { return qk::Plist::readFile(settingsFile()); }
    qk::SandboxGuard sandbox;
};

} // namespace

TEST(ServerParameters, EachVariantStoresWhatItCarriesAndAlwaysWritesTheSettings)
{
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> slot22; // none: still the default ""
        int shouXiala;
        bool kaiping;
    };
    const std::vector<Case> cases {
        { "full", R"({"kaiping":{"canshu":"x","bannercanshu":3,"other":1}})", "x", 3, true },
        { "only canshu", R"({"kaiping":{"canshu":"x"}})", "x", 0, true },
        { "only banner as text", R"({"kaiping":{"bannercanshu":"3"}})", std::nullopt, 3, true },
        { "banner as real", R"({"kaiping":{"bannercanshu":2.9}})", std::nullopt, 2, true },
        { "canshu as number", R"({"kaiping":{"canshu":7}})", "7", 0, true },
        { "canshu null", R"({"kaiping":{"canshu":null}})", std::nullopt, 0, true },
        { "canshu object", R"({"kaiping":{"canshu":{"a":1}}})", std::nullopt, 0, true },
        { "no kaiping", R"({"canshu":"x"})", std::nullopt, 0, false },
        { "kaiping not an object", R"({"kaiping":"x"})", std::nullopt, 0, false },
        { "array", R"([1,2])", std::nullopt, 0, false },
        { "not JSON", "<html>busy</html>", std::nullopt, 0, false },
        { "empty", "", std::nullopt, 0, false },
    };
    for (const auto& c : cases) {
        SettingsSandbox sandbox;
        auto kaiping = applyServerParameters(c.body);
        EXPECT_EQ(kaiping.has_value(), c.kaiping) << c.name;
        qk::Plist stored = sandbox.stored();
        ASSERT_EQ(stored.type(), qk::Plist::Type::Dictionary) << c.name;
        qk::Plist cache = stored.get("QKSettings_Huancun");
        EXPECT_EQ(cache.size(), 46u) << c.name;
        EXPECT_EQ(cache.at(22).string(), c.slot22.value_or("")) << c.name;
        EXPECT_EQ(stored.get("ShouXiala").type(), qk::Plist::Type::Integer) << c.name;
        EXPECT_EQ(stored.get("ShouXiala").integer(), c.shouXiala) << c.name;
    }
}

TEST(ServerParameters, AShortenedCacheGetsItsFullLengthBack)
{
    SettingsSandbox sandbox;
    QKGlobal::SetQKSettingsValue("QKSettings_Huancun", qk::Plist::array({ qk::Plist("a"), qk::Plist("b") }));
    applyServerParameters(R"({"kaiping":{"canshu":"x"}})");
    qk::Plist cache = QKGlobal::GetQKSettingsValue("QKSettings_Huancun");
    ASSERT_EQ(cache.size(), 46u);
    EXPECT_EQ(cache.at(0).string(), "a");
    EXPECT_EQ(cache.at(1).string(), "b");
    EXPECT_EQ(cache.at(22).string(), "x");
}

TEST(RatingCounter, PromptsOnEveryFourthLaunchFromFiveAndStopsAboveThirtyTwo)
{
    struct Case {
        const char* stored;
        RatingStep step;
        const char* after;
    };
    const std::vector<Case> cases {
        { "1", RatingStep::Counted, "2" },
        { "2", RatingStep::Counted, "3" },
        { "4", RatingStep::Counted, "5" },
        { "5", RatingStep::Prompt, "6" },
        { "6", RatingStep::Counted, "7" },
        { "8", RatingStep::Counted, "9" },
        { "9", RatingStep::Prompt, "10" },
        { "29", RatingStep::Prompt, "30" },
        { "32", RatingStep::Counted, "33" },
        { "33", RatingStep::Finished, "33" },
        { "40", RatingStep::Finished, "40" },
    };
    for (const auto& c : cases) {
        SettingsSandbox sandbox;
        qk::Plist file = qk::Plist::dictionary();
        file.set("QKSETTINGS_FLAG", qk::Plist(c.stored));
        file.set("QKSettings_ZT", qk::Plist(1));
        ASSERT_TRUE(file.writeFile(sandbox.settingsFile(), qk::Plist::Atomically::Yes));
        EXPECT_EQ(countLaunchForRating(), c.step) << c.stored;
        qk::Plist stored = sandbox.stored();
        EXPECT_EQ(stored.get("QKSETTINGS_FLAG").string(), c.after) << c.stored;
        // The rest of the file stays as it was: only the counter is written into it.
        EXPECT_EQ(stored.size(), 2u) << c.stored;
        EXPECT_EQ(QKGlobal::GetFlag(), std::stoi(c.after)) << c.stored;
    }
}

TEST(RatingCounter, WithoutASettingsFileTheCountLivesInMemoryUntilTheWholeDictionaryIsWritten)
{
    SettingsSandbox sandbox;
    EXPECT_EQ(countLaunchForRating(), RatingStep::Counted);
    EXPECT_FALSE(qk::files::exists(sandbox.settingsFile()));
    EXPECT_EQ(QKGlobal::GetFlag(), 2);
    QKGlobal::SaveGlobalDictQKSettings();
    EXPECT_EQ(sandbox.stored().get("QKSETTINGS_FLAG").string(), "2");
}

// A launch counted 8 s in keeps its step whatever writes the whole settings dictionary afterwards:
// the prompt of the 5th launch does not come again on the next.
TEST(RatingCounter, LaterWritesOfTheWholeSettingsKeepTheLaunchsStep)
{
    struct Case {
        const char* name;
        void (*write)();
    };
    const Case cases[] {
        { "a late parameter answer", [] { applyServerParameters(R"({"kaiping":{"canshu":"x"}})"); } },
        { "a settings page's change",
            [] {
                QKGlobal::SetQKSettingsValue("QKSETTINGS_LSSZ", qk::Plist(3));
                QKGlobal::SaveGlobalDictQKSettings();
            } },
        { "a change saved soon",
            [] {
                QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", qk::Plist("1"));
                QKGlobal::SaveGlobalDictQKSettingsSoon();
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSandbox sandbox;
        QKGlobal::SetQKSettingsValue("QKSETTINGS_FLAG", qk::Plist("5"));
        ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
        EXPECT_EQ(countLaunchForRating(), RatingStep::Prompt);
        EXPECT_EQ(sandbox.stored().get("QKSETTINGS_FLAG").string(), "6");
        c.write();
        // The next launch reads the file: it is past the prompt.
        QKGlobal::ResetGlobalDictionaries();
        EXPECT_EQ(QKGlobal::GetFlag(), 6);
        EXPECT_EQ(countLaunchForRating(), RatingStep::Counted);
    }
}

TEST(EntryAppearance, FollowsTheVisitDateTheFlagAndTheSwitch)
{
    const std::string today = "2020-05-23", earlier = "2020-05-22";
    struct Case {
        const char* name;
        EntryInputs inputs;
        EntryChanges expected;
    };
    const std::vector<Case> cases {
        { "first appearance", { "", "", today, 1, false }, { true, {}, {}, {} } },
        { "visited today", { today, "1", today, 1, false }, { false, true, true, {} } },
        { "visited today, switch off", { today, "1", today, 0, false }, { false, true, true, {} } },
        { "visited earlier, switch on", { earlier, "1", today, 1, false }, { false, false, false, {} } },
        { "today without the flag, switch on", { today, "", today, 1, false }, { false, false, false, {} } },
        { "today without the flag, switch off", { today, "", today, 0, false }, { false, true, true, {} } },
        { "visited earlier, switch off", { earlier, "1", today, 0, false }, { false, true, {}, true } },
        { "back from the search", { earlier, "1", today, 1, true }, { false, true, true, true } },
        { "first appearance, back from the search", { "", "", today, 1, true }, { true, true, true, true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(appearanceRule(c.inputs), c.expected) << c.name;
}
