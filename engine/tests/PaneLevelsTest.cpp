#include "engine/PaneLevels.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace PaneLevels;

namespace {

qk::Plist levels(std::vector<std::pair<std::string, std::string>> entries)
{
    qk::Plist dictionary = qk::Plist::dictionary();
    for (auto& [key, value] : entries)
        dictionary.set(key, qk::Plist(value));
    return dictionary;
}

} // namespace

TEST(PaneAlpha, FirstLevelMarkedOneWinsElseTheCallersDefault)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        double expected;
    };
    const std::vector<Case> cases {
        { { { "不透", "1" }, { "全透", "0" } }, 1.0 },
        { { { "不透", "0" }, { "微透", "1" } }, 0.92 },
        { { { "半透", "1" } }, 0.85 },
        { { { "高透", "1" } }, 0.5 },
        { { { "全透", "1" } }, 0.0 },
        // Levels are tried in their fixed order, whatever order the file keeps.
        { { { "全透", "1" }, { "微透", "1" } }, 0.92 },
        { { { "不透", "0" }, { "微透", "0" }, { "半透", "0" }, { "高透", "0" }, { "全透", "0" } }, 0.88 },
        { { { "Theme", "1" } }, 0.88 },
        { { { "不透", "yes" } }, 0.88 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(paneAlpha(levels(c.entries), kPaneAlphaAppearing), c.expected) << c.entries.front().first;
    EXPECT_DOUBLE_EQ(paneAlpha(qk::Plist(), kPaneAlphaRefreshing), 0.7);
    EXPECT_DOUBLE_EQ(paneAlpha(levels({ { "高透", "0" } }), kPaneAlphaRefreshing), 0.7);
}

TEST(PaneLevels, ChoosingALevelWritesAllFiveAndKeepsTheTheme)
{
    qk::SandboxGuard sandbox(qk::SandboxGuard::Options { .bundle = qk::builtBundle() });
    QKGlobal::ResetGlobalDictionaries();
    std::string path = QKGlobal::filePath(kFileName);
    // Without the file the application's copy comes first.
    ASSERT_TRUE(chooseLevel("半透"));
    qk::Plist stored = qk::Plist::readFile(path);
    EXPECT_EQ(chosenLevel(stored), "半透");
    for (const auto& [level, alpha] : kLevels)
        EXPECT_EQ(stored.get(level).string(), std::string(level) == "半透" ? "1" : "0") << level;

    stored.set(kTheme, qk::Plist("1"));
    ASSERT_TRUE(writePaneLevels(stored));
    QKGlobal::setClearTheme();
    stored = qk::Plist::readFile(path);
    EXPECT_EQ(chosenLevel(stored), "全透");
    EXPECT_EQ(stored.get(kTheme).string(), "1");
    // The level already chosen is not written again; another one is.
    auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, longAgo);
    QKGlobal::setClearTheme();
    EXPECT_EQ(std::filesystem::last_write_time(path), longAgo);
    ASSERT_TRUE(chooseLevel("微透"));
    EXPECT_NE(std::filesystem::last_write_time(path), longAgo);
    EXPECT_EQ(chosenLevel(qk::Plist::readFile(path)), "微透");
    EXPECT_EQ(chosenLevel(levels({ { "微透", "1" }, { "不透", "1" } })), "不透");
    EXPECT_EQ(chosenLevel(levels({ { "Theme", "1" } })), std::nullopt);
    QKGlobal::ResetGlobalDictionaries();
}
