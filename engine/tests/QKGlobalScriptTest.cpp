#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"

#include "platform/graphics/ShownText.h"
#include "platform/graphics/Text.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

using namespace QKGlobal;

namespace {

// Texts built in code or downloaded turn traditional; texts already traditional, the kept words
// among them, come through whole.
TEST(QKGlobalScript, ConvertsSimplifiedTextsAndKeepsTheCalendarsOwnWords)
{
    struct Case {
        const char* given;
        const char* shown;
    } cases[] = {
        { "周日", "週日" },
        { "洗車指數适宜", "洗車指數適宜" },
        { "间隔7天，其中5个工作日。", "間隔7天，其中5個工作日。" },
        { "丑", "丑" }, // the branch, not 醜
        { "子丑寅卯", "子丑寅卯" },
        { "斗木獬吉", "斗木獬吉" }, // the mansion, not 鬥
        { "按年干、月干推出", "按年干、月干推出" },
        { "南傳佛教紀念佛陀誕生", "南傳佛教紀念佛陀誕生" }, // a traditional text run through again
        { "國際奧林匹克日", "國際奧林匹克日" },
        { "子\n凶", "子\n兇" }, // an hour's omen, as the almanac's traditional tables give it
        { "里", "里" }, // the length unit, not 裏
        { "公里", "公里" },
        { "这里", "這裏" },
        { "龙.png", "龍.png" }, // a seal's picture name
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToTraditionalScript(c.given), c.shown) << c.given;
}

// The views' filter answers in the script set now, and a change of script makes the views draw
// again; a run the user wrote stays as written in either script, inside the program's words too.
TEST(QKGlobalScript, TheViewsFilterFollowsTheScriptSetting)
{
    qk::SandboxGuard sandbox;
    ResetGlobalDictionaries();
    ShowTextsInScript();
    EXPECT_EQ(qk::shownText("单位换算"), "单位换算");
    auto generation = qk::shownTextGeneration();
    SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    ClearCaption();
    EXPECT_GT(qk::shownTextGeneration(), generation);
    EXPECT_EQ(qk::shownText("单位换算"), "單位換算");
    EXPECT_EQ(qk::userText("我的午饭").shown(), "我的午饭");
    EXPECT_EQ((qk::userText("妈妈") + "  23岁生日").shown(), "妈妈  23歲生日");
    // The user's word is his wherever it stands, and the program's the same word is the program's.
    EXPECT_EQ((qk::Text("删除全部备忘 ") + qk::userText("备忘")).shown(), "刪除全部備忘 备忘");
    // Back in the simplified script the program's words are shown from what they were written as.
    SetQKSettingsValue("QKSettings_ZT", qk::Plist(0));
    ClearCaption();
    EXPECT_EQ((qk::Text("单位换算") + qk::userText("開會")).shown(), "单位换算開會");
    qk::setShownTextFilter({});
    ResetGlobalDictionaries();
}

} // namespace
