#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"

#include "platform/graphics/ShownText.h"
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
        { "龙.png", "龍.png" }, // a seal's picture name
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToTraditionalScript(c.given), c.shown) << c.given;
}

// The views' filter answers in the script set now, and a change of script makes the views draw
// again; a text the user wrote stays as written in either script.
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
    qk::showAsWritten("我的午饭");
    EXPECT_EQ(qk::shownText("我的午饭"), "我的午饭");
    qk::showAsWritten("妈妈");
    EXPECT_EQ(qk::shownText("妈妈  23岁生日"), "妈妈  23歲生日");
    {
        qk::ShownTextAsWritten asWritten;
        EXPECT_EQ(qk::shownText("单位换算"), "单位换算");
    }
    qk::setShownTextFilter({});
    ResetGlobalDictionaries();
}

} // namespace
