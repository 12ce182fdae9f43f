#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalRefusedSettings.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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

// An array's texts, the first 16 bytes of each: what a failure shows of a pair.
std::vector<std::string> texts(const Plist& array)
{
    std::vector<std::string> all;
    for (const auto& item : array.items())
        all.push_back(item.string().substr(0, 16));
    return all;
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

// What a damaged settings file still holds of the passcode pair is kept only when the pad can open
// it: a lock with a code of four digits, or a lock that is off. Any other code (cut short by a crash,
// or hostile) shut the memos away for good, and an entity in the file, however often it was used,
// was expanded into the code and written back; such files now leave the lock off, and say so.
TEST_F(QKGlobalSettingsTest, ADamagedFileKeepsOnlyAPasscodeThePadCanType)
{
    const std::string plainType = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    // A settings file up to the code, with its own document type.
    auto upToCode = [](const std::string& docType, const std::string& on) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + docType
            + "\n<plist version=\"1.0\">\n<dict>\n\t<key>QKSETTINGS_LSSZ</key>\n\t<integer>3</integer>\n"
              "\t<key>QKSETTINGS_PWDGL</key>\n\t<array>\n\t\t<string>"
            + on + "</string>\n\t\t<string>";
    };
    // The pair whole, and the file cut short a little after it.
    auto cutAfter = [&](const std::string& docType, const std::string& on, const std::string& code) {
        return upToCode(docType, on) + code + "</string>\n\t</array>\n\t<key>QKSETTINGS_Z";
    };
    const std::string bigEntity = "<!DOCTYPE plist [<!ENTITY e \"" + std::string(10000, '1') + "\">]>";
    std::string manyReferences;
    for (int i = 0; i < 20000; ++i)
        manyReferences += "&e;";
    struct Case {
        const char* name;
        std::string file;
        RefusedSettings refused;
        std::vector<std::string> pair;
    };
    const std::vector<std::string> lockOff { "0", "" };
    const Case cases[] {
        { "a lock of four digits", cutAfter(plainType, "1", "1234"), RefusedSettings::PasscodeKept, { "1", "1234" } },
        { "a lock that is off", cutAfter(plainType, "0", ""), RefusedSettings::PasscodeKept, lockOff },
        { "a lock that is off with its code", cutAfter(plainType, "0", "0907"), RefusedSettings::PasscodeKept,
            { "0", "0907" } },
        { "cut inside the code", upToCode(plainType, "1") + "12", RefusedSettings::PasscodeLost, lockOff },
        { "zeros from inside the code", upToCode(plainType, "1") + "12" + std::string(300, '\0'),
            RefusedSettings::PasscodeLost, lockOff },
        { "a NUL in the code",
            cutAfter(plainType, "1",
                std::string("12\0"
                            "4",
                    4)),
            RefusedSettings::PasscodeLost, lockOff },
        { "a code of two digits", cutAfter(plainType, "1", "12"), RefusedSettings::PasscodeLost, lockOff },
        { "a code of a space", cutAfter(plainType, "1", " "), RefusedSettings::PasscodeLost, lockOff },
        { "a code of five digits", cutAfter(plainType, "1", "12345"), RefusedSettings::PasscodeLost, lockOff },
        { "a code of 100,000 digits", cutAfter(plainType, "1", std::string(100000, '7')), RefusedSettings::PasscodeLost,
            lockOff },
        { "a code of Latin-1 bytes", cutAfter(plainType, "1", "\xe9\xe9\xe9\xe9"), RefusedSettings::PasscodeLost,
            lockOff },
        { "a code of wide digits", cutAfter(plainType, "1", "１２３４"), RefusedSettings::PasscodeLost, lockOff },
        { "a switch neither on nor off", cutAfter(plainType, "2", "1234"), RefusedSettings::PasscodeLost, lockOff },
        { "a lock that is off with a broken code", cutAfter(plainType, "0", "12"), RefusedSettings::PasscodeLost,
            lockOff },
        { "an entity that reads as four digits", cutAfter("<!DOCTYPE plist [<!ENTITY d \"1234\">]>", "1", "&d;"),
            RefusedSettings::PasscodeLost, lockOff },
        { "an entity used 20,000 times", cutAfter(bigEntity, "1", manyReferences) + "\t</dict>\n</plist>\n",
            RefusedSettings::PasscodeLost, lockOff },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobalDictionaries();
        qk::files::remove(settingsPath());
        ASSERT_TRUE(qk::files::write(settingsPath(), c.file));
        rusage before {};
        getrusage(RUSAGE_SELF, &before);

        EXPECT_EQ(int(TakeRefusedSettings()), int(c.refused)) << "1: the pair kept, 2: the lock lost";
        EXPECT_EQ(texts(GetQKSettingsValue("QKSETTINGS_PWDGL")), c.pair);
        ASSERT_TRUE(SaveGlobalDictQKSettings());
        EXPECT_EQ(texts(Plist::readFile(settingsPath()).get("QKSETTINGS_PWDGL")), c.pair);
        // Nothing of the file is expanded: neither in memory nor in what is written back.
        EXPECT_LT(qk::files::size(settingsPath()).value_or(~0ull), 16u << 10);
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 << 10); // KB
    }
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
