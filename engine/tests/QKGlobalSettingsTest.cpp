#include "engine/QKGlobalSettings.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

using namespace QKGlobal;
using qk::Plist;

namespace {

Plist strings(std::vector<std::string> texts)
{
    Plist array = Plist::array();
    for (auto& text : texts)
        array.append(Plist(text));
    return array;
}

Plist numbers(std::vector<int> values)
{
    Plist array = Plist::array();
    for (int value : values)
        array.append(Plist(value));
    return array;
}

class QKGlobalSettingsTest : public ::testing::Test {
protected:
    QKGlobalSettingsTest() { ResetGlobalDictionaries(); }
    ~QKGlobalSettingsTest() override { ResetGlobalDictionaries(); }

    std::string settingsPath() const { return qk::files::join(qk::Sandbox::documents(), "QKSettings.plist"); }

    void store(std::vector<std::pair<std::string, Plist>> entries)
    {
        Plist settings = Plist::dictionary();
        for (auto& [key, value] : entries)
            settings.set(key, value);
        ASSERT_TRUE(settings.writeFile(settingsPath(), Plist::Atomically::Yes));
    }

    void speak(const char* language) { qk::UserDefaults::setPreferredLanguages({ language, "en" }); }

    qk::SandboxGuard sandbox;
};

TEST_F(QKGlobalSettingsTest, FirstStartFollowsThePreferredLanguageAndWritesNoFile)
{
    struct Case {
        const char* language;
        int expected;
    };
    for (const auto& c : { Case { "zh-Hant", 1 }, Case { "zh-Hans", 0 }, Case { "zh-Hant-HK", 0 } }) {
        ResetGlobalDictionaries();
        speak(c.language);
        Plist settings = GetGlobalDictQKSettings();
        EXPECT_EQ(settings.get("QKSettings_ZT").integer(), c.expected) << c.language;
        EXPECT_EQ(settings.get("QKSettings_RLJRXSYX").integer(), c.expected) << c.language;
        EXPECT_EQ(settings.get("QKSETTINGS_RLJRYX").integer(), c.expected) << c.language;
        EXPECT_EQ(GetJTType(), c.expected);
    }
    Plist settings = GetGlobalDictQKSettings();
    EXPECT_EQ(settings.get("QKSETTINGS_LSSZ").integer(), 7);
    EXPECT_EQ(settings.get("QKSETTINGS_JRTXTIME").string(), "当天 上午 9:02");
    EXPECT_EQ(settings.get("QKSettings_JMFG"), strings({ "0", "梦幻绿.jpg", "", "0" }));
    EXPECT_EQ(settings.get("QKSettings_QXT").size(), 24u);
    EXPECT_EQ(settings.get("QKSettings_Huancun").size(), 46u);
    EXPECT_EQ(settings.get("QKSettings_RLJRXS"), numbers({ 0 }));
    EXPECT_FALSE(qk::files::exists(settingsPath()));
    EXPECT_TRUE(GetGlobalDictQKSettings() == settings);
}

TEST_F(QKGlobalSettingsTest, AnExistingFileIsCompletedOnlyWhereTheRulesSay)
{
    struct Case {
        const char* key;
        Plist stored; // Null: missing from the file
        Plist expected; // Null: still missing
    };
    const Case cases[] {
        { "QKSETTINGS_PWDGL", strings({ "1" }), strings({ "0", "" }) },
        { "QKSETTINGS_PWDGL", strings({ "1", "1234" }), strings({ "1", "1234" }) },
        { "QKSettings_QXT", strings(std::vector<std::string>(19, "5")),
            GetGlobalDictQKSettings().get("QKSettings_QXT") },
        { "QKSettings_QXT", strings(std::vector<std::string>(20, "5")), strings(std::vector<std::string>(20, "5")) },
        { "QKSETTINGS_JRTXTIME", Plist(""), Plist("当天 上午 9:02") },
        { "QKSETTINGS_FLAG", Plist(""), Plist("") },
        { "QKDIARY_RLSHBS", Plist::array(), numbers({ 0 }) },
        { "QKSettings_RLJRXSTQ", Plist(), numbers({ 0 }) },
        { "QKSETTINGS_RLJRYX", Plist(), Plist(2) },
        { "QKSETTINGS_RLJRYX", Plist(5), Plist(5) },
        { "QKSETTINGS_WLBWXS", Plist(7), Plist(7) }, // a wrong type is left alone
        { "QKSettings_RLJRXS", Plist(), Plist() },
        { "QKSettings_ZT", Plist(), Plist() },
        { "QKSETTINGS_LSSZ", Plist(), Plist() },
    };
    speak("zh-Hant");
    for (const auto& c : cases) {
        ResetGlobalDictionaries();
        if (c.stored)
            store({ { "QKSETTINGS_XX", Plist("3") }, { c.key, c.stored } });
        else
            store({ { "QKSETTINGS_XX", Plist("3") } });
        Plist settings = GetGlobalDictQKSettings();
        EXPECT_TRUE(settings.get(c.key) == c.expected) << c.key << " stored as " << c.stored.size();
        EXPECT_EQ(settings.get("QKSETTINGS_XX").string(), "3");
    }
}

TEST_F(QKGlobalSettingsTest, FillValueOfTheFirstRegionFollowsTheLanguage)
{
    speak("en");
    store({});
    EXPECT_EQ(GetGlobalDictQKSettings().get("QKSETTINGS_RLJRYX"), Plist(0));
}

TEST_F(QKGlobalSettingsTest, StoredBackgroundOneBecomesTwoOncePerInstallation)
{
    auto& defaults = qk::UserDefaults::standard();
    store({ { "QKSettings_JMFG", strings({ "0", "1", "", "0" }) } });
    EXPECT_EQ(GetGlobalDictQKSettings().get("QKSettings_JMFG").at(1).string(), "2");
    EXPECT_EQ(defaults.stringForKey("jiemianflag"), "1");

    ResetGlobalDictionaries();
    EXPECT_EQ(GetGlobalDictQKSettings().get("QKSettings_JMFG").at(1).string(), "1");

    ResetGlobalDictionaries();
    defaults.removeObject("jiemianflag");
    store({ { "QKSettings_JMFG", strings({ "0", "梦幻绿.jpg", "", "0" }) } });
    EXPECT_EQ(GetGlobalDictQKSettings().get("QKSettings_JMFG").at(1).string(), "梦幻绿.jpg");
    EXPECT_EQ(defaults.stringForKey("jiemianflag"), "1");
}

TEST_F(QKGlobalSettingsTest, RegionListsMapIndexesToKeys)
{
    store({ { "QKSettings_RLJRXS", numbers({ 0, 3, 13, -1, 12 }) }, { "QKSettings_RLJRXSTQ", numbers({ 4 }) },
        { "QKSettings_RLJRXSYX", Plist(11) }, { "QKSETTINGS_RLJRYX", Plist(0) } });
    EXPECT_EQ(GetShowJRGJS(), (std::vector<std::string> { "QKGJ_CN", "QKGJ_HK", "QKWorldFestval" }));
    EXPECT_EQ(GetShowJRGJSTQ(), (std::vector<std::string> { "QKGJ_TW" }));
    EXPECT_EQ(GetFirstGJJIAQI(), "NONE");
    EXPECT_EQ(GetFirstGJ(), "QKGJ_CN");

    struct Case {
        int index;
        const char* holiday;
        const char* region;
    };
    for (const auto& c : { Case { 1, "QKGJ_HK", "QKGJ_FJ" }, Case { 10, "QKWorldFestval", "QKGJ_AM" },
             Case { 12, "NONE", "QKWorldFestval" }, Case { -1, "NONE", "QKGJ_CN" }, Case { 13, "NONE", "QKGJ_CN" } }) {
        SetQKSettingsValue("QKSettings_RLJRXSYX", Plist(c.index));
        SetQKSettingsValue("QKSETTINGS_RLJRYX", Plist(c.index));
        EXPECT_EQ(GetFirstGJJIAQI(), c.holiday) << c.index;
        EXPECT_EQ(GetFirstGJ(), c.region) << c.index;
    }
}

TEST_F(QKGlobalSettingsTest, AFileWithoutShownRegionsShowsNone)
{
    store({ { "QKSETTINGS_XX", Plist("0") } });
    EXPECT_TRUE(GetShowJRGJS().empty());
}

TEST_F(QKGlobalSettingsTest, RegionCodes)
{
    struct Case {
        const char* key;
        std::optional<int> code;
    };
    for (const auto& c :
        { Case { "QKGJ_CN", 1 }, Case { "QKGJ_HG", 9 }, Case { "QKGJ_ADLY", 11 }, Case { "QKWorldFestval", 100 },
            Case { "QKGJ_YSLJ", 102 }, Case { "QKGJ_ALL", std::nullopt }, Case { "", std::nullopt } })
        EXPECT_EQ(FestivalRegionCode(c.key), c.code) << c.key;
}

TEST_F(QKGlobalSettingsTest, AnUnreadableFileIsKeptAsideNotOverwritten)
{
    ASSERT_TRUE(qk::files::write(settingsPath(), "<plist>broken"));
    speak("zh-Hans");
    EXPECT_EQ(GetGlobalDictQKSettings().get("QKSETTINGS_LSSZ").integer(), 7);
    ASSERT_TRUE(SaveGlobalDictQKSettings());
    auto kept = qk::keptAside(settingsPath());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(qk::files::read(kept[0]), "<plist>broken");
    EXPECT_EQ(Plist::readFile(settingsPath()).get("QKSETTINGS_LSSZ").integer(), 7);
    EXPECT_FALSE(sandbox.logLines().empty());

    // A second damaged file in the same second keeps its own copy beside the first.
    ASSERT_TRUE(qk::files::write(settingsPath(), "second"));
    ResetGlobalDictionaries();
    EXPECT_EQ(GetGlobalDictQKSettings().get("QKSETTINGS_LSSZ").integer(), 7);
    kept = qk::keptAside(settingsPath());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(qk::files::read(kept[0]), "<plist>broken");
    EXPECT_EQ(qk::files::read(kept[1]), "second");
}

TEST_F(QKGlobalSettingsTest, SavedSettingsReadBackAsTheyWere)
{
    SetQKSettingsValue("QKSETTINGS_ZSR", Plist(1));
    ASSERT_TRUE(SaveGlobalDictQKSettings());
    Plist saved = GetGlobalDictQKSettings().deepCopy();
    ResetGlobalDictionaries();
    EXPECT_TRUE(GetGlobalDictQKSettings() == saved);
    EXPECT_EQ(GetZSRType(), 1);
}

// A save off the main loop and one that waits share the file's one queue of writes: whatever
// their mix, no older dictionary lands after a newer one, a save that waits finds its own on the
// disk, and one not yet written reaches the file at the background and the program's end
// (flushAll) and before the dictionary is read again.
TEST_F(QKGlobalSettingsTest, SavesOffTheLoopNeverLandAfterANewerSave)
{
    qk::testing::VirtualClockGuard clock;
    auto stored = [&] { return Plist::readFile(settingsPath()).get("QKSETTINGS_ZSR").integer(); };
    for (int i = 1; i <= 24; ++i) {
        SetQKSettingsValue("QKSETTINGS_ZSR", Plist(i));
        if (i % 4 == 0) {
            ASSERT_TRUE(SaveGlobalDictQKSettings());
            EXPECT_EQ(stored(), i);
        } else {
            EXPECT_TRUE(SaveGlobalDictQKSettingsSoon());
        }
    }
    clock.advance(0);
    EXPECT_EQ(stored(), 24);

    SetQKSettingsValue("QKSETTINGS_ZSR", Plist(25));
    EXPECT_TRUE(SaveGlobalDictQKSettingsSoon());
    EXPECT_TRUE(qk::UserDefaults::flushAll());
    EXPECT_EQ(stored(), 25);

    SetQKSettingsValue("QKSETTINGS_ZSR", Plist(26));
    EXPECT_TRUE(SaveGlobalDictQKSettingsSoon());
    ResetGlobalDictionaries();
    EXPECT_EQ(GetZSRType(), 26);
    clock.advance(0);
    EXPECT_EQ(stored(), 26);
}

TEST_F(QKGlobalSettingsTest, DayMarksStartEmptyAndSurviveASave)
{
    Plist marks = GetGlobalJRBS();
    ASSERT_EQ(marks.type(), Plist::Type::Dictionary);
    EXPECT_EQ(marks.size(), 0u);
    marks.set("20240501", Plist("YJX_8"));
    ASSERT_TRUE(SaveGlobalJRBS());
    ResetGlobalDictionaries();
    EXPECT_EQ(GetGlobalJRBS().get("20240501").string(), "YJX_8");

    ResetGlobalDictionaries();
    ASSERT_TRUE(qk::files::write(filePath("jrbs.plist"), "garbage"));
    EXPECT_EQ(GetGlobalJRBS().size(), 0u);
    auto kept = qk::keptAside(filePath("jrbs.plist"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(qk::files::read(kept[0]), "garbage");
}

TEST_F(QKGlobalSettingsTest, WithoutAHomeThereAreNoDictionaries)
{
    qk::Sandbox::setHome("");
    EXPECT_TRUE(GetGlobalDictQKSettings().isNull());
    EXPECT_TRUE(GetGlobalJRBS().isNull());
    EXPECT_EQ(GetJTType(), 0);
    EXPECT_FALSE(SaveGlobalDictQKSettings());
}

} // namespace
