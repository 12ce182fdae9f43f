#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"

#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace QKGlobal;
using qk::Plist;

namespace {

Plist dictionary(std::vector<std::pair<std::string, std::string>> entries)
{
    Plist result = Plist::dictionary();
    for (auto& [key, text] : entries)
        result.set(key, Plist(text));
    return result;
}

class QKGlobalCaptionsTest : public ::testing::Test {
protected:
    QKGlobalCaptionsTest()
    {
        ResetGlobalDictionaries();
        write("JTCaption",
            dictionary({ { "QKAPP_Close", "关闭" }, { "QKYJ_YJ", "宜忌" }, { "QKAPP_N", "年" }, { "QKGJ_TW", "台湾" },
                { "QKGJ_HK", "香港" } }));
        write("JTCaptionFT",
            dictionary({ { "QKAPP_Close", "關閉" }, { "QKYJ_YJ", "宜忌" }, { "QKAPP_N", "年" }, { "QKGJ_TW", "臺灣" },
                { "QKGJ_HK", "香港" } }));
        write("jrdesc", dictionary({ { "CJLunarNewYearsDay", "春节" } }));
        write("jrdescFT", dictionary({ { "CJLunarNewYearsDay", "春節" } }));
    }
    ~QKGlobalCaptionsTest() override { ResetGlobalDictionaries(); }

    void write(const std::string& name, const Plist& list)
    {
        ASSERT_TRUE(list.writeFile(qk::files::join(sandbox.bundle(), name + ".plist"), Plist::Atomically::Yes));
    }

    void useScript(int type)
    {
        SetQKSettingsValue("QKSettings_ZT", Plist(type));
        ClearCaption();
    }

    qk::SandboxGuard sandbox;
};

TEST_F(QKGlobalCaptionsTest, TheTraditionalListIsTakenOnlyForScriptOne)
{
    struct Case {
        int type;
        const char* close;
    };
    for (const auto& c : { Case { 0, "关闭" }, Case { 1, "關閉" }, Case { 2, "关闭" }, Case { -1, "关闭" } }) {
        useScript(c.type);
        EXPECT_EQ(GetCaptionByKey("QKAPP_Close"), c.close) << c.type;
        EXPECT_EQ(GetGlobalDictJTCaptionAgain().get("QKAPP_Close").string(), "关闭") << c.type;
    }
}

TEST_F(QKGlobalCaptionsTest, UnknownOrEmptyKeysGiveTheEmptyText)
{
    EXPECT_EQ(GetCaptionByKey(""), "");
    EXPECT_EQ(GetCaptionByKey("QKAPP_NOTHING"), "");
}

TEST_F(QKGlobalCaptionsTest, ClearCaptionReloadsEveryListInTheNewScript)
{
    useScript(0);
    EXPECT_EQ(GetCaptionByKey("QKAPP_Close"), "关闭");
    EXPECT_EQ(GetJieRiDescaption().get("CJLunarNewYearsDay").string(), "春节");
    auto before = CaptionGeneration();

    SetQKSettingsValue("QKSettings_ZT", Plist(1));
    EXPECT_EQ(GetCaptionByKey("QKAPP_Close"), "关闭"); // still the loaded list
    ClearCaption();
    EXPECT_GT(CaptionGeneration(), before);
    EXPECT_EQ(GetCaptionByKey("QKAPP_Close"), "關閉");
    EXPECT_EQ(GetJieRiDescaption().get("CJLunarNewYearsDay").string(), "春節");
    EXPECT_EQ(GetCaptionByValue("臺灣"), "QKGJ_TW");
}

TEST_F(QKGlobalCaptionsTest, KeyByValue)
{
    useScript(1);
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] {
        { "關閉", "QKAPP_Close" },
        { "關閉 ", "QKAPP_Close" },
        { "台湾", "QKGJ_TW" }, // only in the simplified list
        { "台湾 ", "QKGJ_TW" },
        { "關閉  ", "" }, // one trailing blank is dropped, not two
        { "", "" },
        { "农历", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCaptionByValue(c.text), c.key) << '"' << c.text << '"';
}

TEST_F(QKGlobalCaptionsTest, MissingListsGiveEmptyLookupsAndAreReportedOnce)
{
    qk::files::remove(qk::files::join(sandbox.bundle(), "JTCaption.plist"));
    ASSERT_TRUE(qk::files::write(qk::files::join(sandbox.bundle(), "jrdesc.plist"), "<plist><dict><key>"));
    useScript(0);
    auto lookUpEverything = [] {
        EXPECT_EQ(GetCaptionByKey("QKAPP_Close"), "");
        EXPECT_EQ(GetCaptionByValue("关闭"), "");
        EXPECT_TRUE(GetJieRiDescaption().isNull());
        EXPECT_TRUE(GetXingXiuList().isNull());
    };
    lookUpEverything();
    auto reported = sandbox.logLines().size();
    EXPECT_GT(reported, 0u);
    lookUpEverything();
    EXPECT_EQ(sandbox.logLines().size(), reported);
}

TEST_F(QKGlobalCaptionsTest, FestivalNamesComeFromTheReferenceDatabase)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((sandbox.bundle() + "/data.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
        "CREATE TABLE jieRiNameTable (jieRiTitle TEXT, jieRiTitleFT TEXT);"
        "INSERT INTO jieRiNameTable VALUES ('春节', '春節'), ('重阳节', '重陽節');",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);

    EXPECT_EQ(GEtGlobalJieRiDataBase().get("重阳节").string(), "重陽節");
    EXPECT_EQ(GEtGlobalJieRiJianTiName("春節"), "春节");
    EXPECT_EQ(GEtGlobalJieRiJianTiName("春节"), std::nullopt);
    EXPECT_EQ(GEtGlobalJieRiJianTiName(""), std::nullopt);
}

TEST_F(QKGlobalCaptionsTest, WithoutTheReferenceDatabaseThereAreNoFestivalNames)
{
    EXPECT_EQ(GEtGlobalJieRiDataBase().size(), 0u);
    EXPECT_EQ(GEtGlobalJieRiJianTiName("春節"), std::nullopt);
}

} // namespace
