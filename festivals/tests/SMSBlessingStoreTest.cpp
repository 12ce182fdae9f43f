#include "festivals/SMSBlessingStore.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "festivals/SMSMethod.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/FaultyDisk.h"
#include "testing/SandboxGuard.h"
#include "userdata/SQLiteDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

class SMSBlessingStoreTest : public ::testing::Test {
protected:
    SMSBlessingStoreTest() { QKGlobal::ResetGlobalDictionaries(); }
    ~SMSBlessingStoreTest() override { QKGlobal::ResetGlobalDictionaries(); }

    static std::string flag(const char* key) { return qk::UserDefaults::standard().stringForKey(key); }
    static void useScript(int type)
    {
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(type));
        QKGlobal::ClearCaption();
    }
    // A working copy as an older version left it: its own rows, and no flags.
    static void oldWorkingCopy(const std::vector<std::string>& statements)
    {
        ASSERT_TRUE(qk::files::copy(SMSBlessingStore::shippedPath(), SMSBlessingStore::workingPath()));
        auto database = SQLiteDatabase::open(SMSBlessingStore::workingPath());
        ASSERT_TRUE(database);
        for (const auto& sql : statements)
            ASSERT_TRUE(database->execute(sql).ok()) << sql;
    }

    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" } };
};

TEST_F(SMSBlessingStoreTest, ShippedLibraryHasBirthdayAndFestivalCategoriesWithTextsInBothScripts)
{
    auto names = SMSBlessingStore::categoryNames();
    ASSERT_GT(names.size(), 2u);
    EXPECT_EQ(names[0], "生日");
    // Every festival category has greetings, and every greeting a traditional twin.
    auto shipped = SQLiteDatabase::open(SMSBlessingStore::shippedPath(), SQLiteDatabase::Access::ReadOnly);
    ASSERT_TRUE(shipped);
    auto empty = shipped->select("select c.JT from smsCategory c where c.rowid > 1 and not exists (select 1 from "
                                 "SMSBlessing s where s.SMScategory = 1 and s.FestivalCategory = c.rowid - 2)",
        1);
    ASSERT_TRUE(empty);
    EXPECT_THAT(empty.value(), IsEmpty());
    auto untwinned
        = shipped->select("select JT from SMSBlessing where SMScategory in (0, 1) and (FT is null or FT = '')", 1);
    ASSERT_TRUE(untwinned);
    EXPECT_THAT(untwinned.value(), IsEmpty());

    useScript(1);
    EXPECT_EQ(SMSBlessingStore::categoryNames()[2], "春節");
}

TEST_F(SMSBlessingStoreTest, FirstVisitMakesTheWorkingCopyAndKeepsOwnGreetings)
{
    ASSERT_FALSE(qk::files::exists(SMSBlessingStore::workingPath()));
    auto lists = SMSBlessingStore::CreateFile(0, 0);
    EXPECT_TRUE(qk::files::exists(SMSBlessingStore::workingPath()));
    EXPECT_EQ(flag("SMSDBFlag"), "1");
    EXPECT_EQ(flag("SMSDBFlag1"), "1");
    EXPECT_THAT(lists["0"], Contains("生日快乐！愿你新的一岁身体健康，天天开心。"));
    EXPECT_THAT(lists["1"], IsEmpty());
    EXPECT_THAT(lists["2"], IsEmpty());

    // A quote in the text needs no escaping.
    ASSERT_TRUE(SMSMethod::insertDesignData(SMSBlessingStore::workingPath(), "祝你'生日'快乐"));
    SMSBlessingStore::copyDataBase(); // the next visit
    EXPECT_THAT(SMSBlessingStore::CreateFile(0, 0)["1"], ElementsAre("祝你'生日'快乐"));
    // The own list is the same for every category.
    EXPECT_THAT(SMSBlessingStore::CreateFile(1, 3)["1"], ElementsAre("祝你'生日'快乐"));

    EXPECT_TRUE(SMSBlessingStore::DeteleSelfDesignSMS("祝你'生日'快乐"));
    EXPECT_THAT(SMSBlessingStore::CreateFile(0, 0)["1"], IsEmpty());
}

TEST_F(SMSBlessingStoreTest, FestivalTextsComeInTheirOrderAndOtherCategoriesAreEmpty)
{
    auto names = SMSBlessingStore::categoryNames();
    auto spring = std::find(names.begin(), names.end(), "春节") - names.begin();
    auto lists = SMSBlessingStore::CreateFile(1, unsigned(spring - 1));
    ASSERT_EQ(lists["0"].size(), 3u);
    EXPECT_EQ(lists["0"][0], "春节快乐！祝你新春大吉，阖家幸福。");
    EXPECT_THAT(lists["0"], Not(Contains("生日快乐！愿你新的一岁身体健康，天天开心。")));

    for (unsigned category : { 2u, 3u, 7u })
        EXPECT_THAT(SMSBlessingStore::CreateFile(category, 0), IsEmpty()) << category;
}

TEST_F(SMSBlessingStoreTest, FavouriteInOneScriptIsAFavouriteInTheOther)
{
    std::string text = "春节快乐！祝你新春大吉，阖家幸福。";
    SMSBlessingStore::CreateFile(1, 1);
    ASSERT_TRUE(SMSBlessingStore::FavoriteSMS(text));
    EXPECT_THAT(SMSBlessingStore::CreateFile(1, 1)["2"], ElementsAre(text));
    EXPECT_THAT(SMSBlessingStore::CreateFile(0, 1)["2"], IsEmpty());

    useScript(1);
    auto traditional = SMSBlessingStore::CreateFile(1, 1)["2"];
    ASSERT_EQ(traditional.size(), 1u);
    EXPECT_EQ(traditional[0], "春節快樂！祝你新春大吉，闔家幸福。");
    // Taking the mark off in traditional script takes it off the row.
    ASSERT_TRUE(SMSBlessingStore::CancleFavorite(traditional[0]));
    useScript(0);
    EXPECT_THAT(SMSBlessingStore::CreateFile(1, 1)["2"], IsEmpty());
}

TEST_F(SMSBlessingStoreTest, ChangesWithoutAWorkingCopyMakeItFirst)
{
    ASSERT_TRUE(SMSBlessingStore::FavoriteSMS("元旦快乐！愿新的一年带给你新的希望和新的收获。"));
    EXPECT_EQ(flag("SMSDBFlag1"), "1");
    EXPECT_THAT(SMSBlessingStore::CreateFile(1, 0)["2"], ElementsAre("元旦快乐！愿新的一年带给你新的希望和新的收获。"));
}

TEST_F(SMSBlessingStoreTest, ReplacementOfAnOldCopyKeepsOwnGreetingsAndFavourites)
{
    std::string favourite = "端午节快乐！记得吃粽子，祝你身体健康，平安如意。";
    oldWorkingCopy({
        "insert into SMSBlessing (SMScategory, selfWrite) values (3, '我自己写的')",
        "insert into SMSBlessing (SMScategory, selfWrite) values (3, '第二条')",
        "update SMSBlessing set FavoriteYN = 1 where JT = '" + favourite + "'",
        // A text the newer library no longer ships.
        "insert into SMSBlessing (SMScategory, JT, FT, FavoriteYN) values (0, '旧的祝福', '舊的祝福', 0)",
    });

    SMSBlessingStore::copyDataBase();
    EXPECT_EQ(flag("SMSDBFlag1"), "1");
    auto names = SMSBlessingStore::categoryNames();
    auto dragonBoat = unsigned(std::find(names.begin(), names.end(), "端午节") - names.begin() - 1);
    auto lists = SMSBlessingStore::CreateFile(1, dragonBoat);
    EXPECT_EQ(flag("SMSDBFlag"), "1");
    EXPECT_THAT(lists["1"], ElementsAre("我自己写的", "第二条"));
    EXPECT_THAT(lists["2"], ElementsAre(favourite));
    EXPECT_THAT(SMSBlessingStore::CreateFile(0, 0)["0"], Not(Contains("旧的祝福")));

    // Done once: a later change of the working copy stays.
    ASSERT_TRUE(SMSMethod::insertDesignData(SMSBlessingStore::workingPath(), "第三条"));
    SMSBlessingStore::copyDataBase();
    EXPECT_THAT(SMSBlessingStore::CreateFile(0, 0)["1"], ElementsAre("我自己写的", "第二条", "第三条"));
}

TEST_F(SMSBlessingStoreTest, AFailedReplacementLeavesTheOldCopyAsItWas)
{
    qk::testing::FaultyDisk disk;
    int failures = 0;
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        qk::files::remove(SMSBlessingStore::workingPath());
        // An installation that made its first replacement long ago.
        qk::UserDefaults::standard().setObject("SMSDBFlag", qk::Plist("1"));
        qk::UserDefaults::standard().removeObject("SMSDBFlag1");
        oldWorkingCopy({ "insert into SMSBlessing (SMScategory, selfWrite) values (3, '留着')",
            "insert into SMSBlessing (SMScategory, JT, FT) values (0, '旧的祝福', '舊的祝福')" });
        disk.arm(failAt);
        SMSBlessingStore::copyDataBase();
        bool failed = disk.failed();
        disk.disarm();
        auto lists = SMSBlessingStore::CreateFile(0, 0);
        EXPECT_THAT(lists["1"], ElementsAre("留着"));
        // Either the old copy, not marked as replaced, or the new one.
        EXPECT_EQ(failed, flag("SMSDBFlag1") != "1");
        EXPECT_EQ(failed, std::find(lists["0"].begin(), lists["0"].end(), "旧的祝福") != lists["0"].end());
        if (!failed)
            break;
        ++failures;
    }
    EXPECT_GT(failures, 0);
}

TEST_F(SMSBlessingStoreTest, AnUnreadableWorkingCopyIsKeptAsideAndReplaced)
{
    ASSERT_TRUE(qk::files::write(SMSBlessingStore::workingPath(), "not a database at all, just some text"));
    SMSBlessingStore::copyDataBase();
    EXPECT_EQ(flag("SMSDBFlag1"), "1");
    EXPECT_EQ(qk::keptAside(SMSBlessingStore::workingPath()).size(), 1u);
    EXPECT_FALSE(SMSBlessingStore::CreateFile(0, 0)["0"].empty());
}

TEST(SMSBlessingStoreCaption, OnlyJTAndFTNameATextColumn)
{
    qk::SandboxGuard sandbox;
    QKGlobal::ResetGlobalDictionaries();
    ASSERT_TRUE(qk::files::copy(qk::files::join(qk::builtBundle(), "SMSBlessing.sqlite"),
        qk::files::join(sandbox.bundle(), "SMSBlessing.sqlite")));
    for (std::string caption : { "JT", "FT", "SMScategory", "JT from SMSBlessing; --", "" }) {
        qk::Plist captions = qk::Plist::dictionary();
        captions.set("QKZhType", qk::Plist(caption));
        ASSERT_TRUE(
            captions.writeFile(qk::files::join(sandbox.bundle(), "JTCaption.plist"), qk::Plist::Atomically::Yes));
        QKGlobal::ClearCaption();
        bool named = caption == "JT" || caption == "FT";
        EXPECT_EQ(SMSBlessingStore::textColumn(), named ? caption : "") << caption;
        auto lists = SMSBlessingStore::CreateFile(0, 0);
        EXPECT_EQ(lists["0"].empty(), !named) << caption;
        EXPECT_EQ(SMSBlessingStore::categoryNames().empty(), !named) << caption;
    }
    QKGlobal::ResetGlobalDictionaries();
}

} // namespace
