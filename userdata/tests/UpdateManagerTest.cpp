/*
 * Runs the manager in a sandboxed documents folder under a virtual clock, so its files can be
 * read, damaged or blocked and weeks can pass without waiting. The key-value table lives in
 * test.txt and the avatar history in avatar.txt, and some tests reach past the manager to these
 * files. Removing a key or expiring an avatar must also delete the picture, so those tests put
 * real files in place.
 */
#include "userdata/UpdateManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Image.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxTest.h"

#include <algorithm>

namespace {

constexpr double kDay = 86400;

class UpdateManagerTest : public qk::SandboxTest {
protected:
    void SetUp() override { previous = qk::Clock::install(clock); }
    void TearDown() override { qk::Clock::install(previous); }

    // The content is no real PNG: the tests that use it depend only on the path and on whether the
    // file exists.
    std::string picture(const std::string& name)
    {
        std::string path = qk::files::join(qk::Sandbox::documents(), name);
        qk::files::write(path, "png");
        return path;
    }
    void choose(const std::string& path)
    {
        manager.addObjectbykey(path, path);
        manager.setAvatar(path);
    }

    std::shared_ptr<qk::VirtualClock> clock = std::make_shared<qk::VirtualClock>(qk::Time(qk::Seconds(1.6e9)));
    std::shared_ptr<qk::Clock> previous;
    UpdateManager manager { 1 };
};

TEST_F(UpdateManagerTest, KeyValueTableSurvivesCleaningAndDamage)
{
    manager.addObjectbykey("a", "1");
    manager.updateValuebykey("a", "2");
    EXPECT_EQ(manager.getObjectbykey("a"), "2");
    manager.cleanText();
    EXPECT_EQ(manager.getObjectbykey("a"), std::nullopt);
    manager.addObjectbykey("b", "3");
    EXPECT_EQ(manager.getObjectbykey("b"), "3");
    // Replaces the table with a list that has no keys. The same key gave 3 a moment ago, so the
    // empty answer shows that a lookup goes back to the file.
    qk::files::write(qk::files::join(qk::Sandbox::documents(), "test.txt"), "[1,2]");
    EXPECT_EQ(manager.getObjectbykey("b"), std::nullopt);
}

TEST_F(UpdateManagerTest, RemovingAKeyDeletesTheFileItNames)
{
    std::string path = picture("p.png");
    manager.addObjectbykey("p", path);
    manager.removeObjectbykey("p");
    EXPECT_FALSE(qk::files::exists(path));
    EXPECT_EQ(manager.getObjectbykey("p"), std::nullopt);
}

TEST_F(UpdateManagerTest, OldAvatarsExpireButTheNewestStays)
{
    struct Case {
        std::vector<double> agesInDays; // oldest first
        size_t kept;
    } cases[] = {
        { { 40 }, 1 },
        { { 45, 40 }, 1 },
        { { 45, 10 }, 1 },
        { { 29, 10 }, 2 },
    };
    for (const auto& c : cases) {
        // The cases share one manager and a clock that only moves forward, so each starts by
        // emptying the history.
        manager.cleanAvatarary();
        std::vector<std::string> paths;
        for (size_t i = 0; i < c.agesInDays.size(); ++i) {
            paths.push_back(picture("avatar" + std::to_string(i) + ".png"));
            // Ages count back from the check after the loop, so each step is the difference
            // between neighbours. For 45 and 10 the clock moves 0, then 35 days before the second
            // choice, then 10 more: the first avatar is 45 days old and expires, the second is 10
            // and stays.
            clock->advance(i == 0 ? 0 : (c.agesInDays[i - 1] - c.agesInDays[i]) * kDay);
            choose(paths.back());
        }
        clock->advance(c.agesInDays.back() * kDay);
        auto kept = manager.getAvatarary();
        EXPECT_EQ(kept.size(), c.kept);
        EXPECT_EQ(kept.back(), paths.back());
        for (const auto& path : paths) {
            bool listed = std::find(kept.begin(), kept.end(), path) != kept.end();
            EXPECT_EQ(qk::files::exists(path), listed) << path;
        }
    }
}

TEST_F(UpdateManagerTest, ChoosingAPathOutsideTheHistoryChangesOnlyTheCurrentAvatar)
{
    choose(picture("a.png"));
    auto history = qk::files::read(qk::files::join(qk::Sandbox::documents(), "avatar.txt"));
    manager.avatarChoosed("/elsewhere.png");
    EXPECT_EQ(manager.getObjectbykey("CurrentAvatar"), "/elsewhere.png");
    EXPECT_EQ(qk::files::read(qk::files::join(qk::Sandbox::documents(), "avatar.txt")), history);
}

} // namespace

TEST_F(UpdateManagerTest, APictureFromAnAddressIsSavedAsPNGAndRecorded)
{
    qk::testing::LocalContentServer server;
    auto red = qk::Image::render({ 4, 3 }, 1, [](qk::GraphicsContext&) { });
    server.addFile("/pictures/a.png", red.encodePNG());
    server.addFile("/pictures/not.png", "no picture here");
    std::string target = qk::files::join(qk::Sandbox::documents(), "a.png");

    EXPECT_TRUE(manager.savePicturefromurl(server.url("/pictures/a.png"), target, "a"));
    EXPECT_EQ(manager.getObjectbykey("a"), target);
    auto saved = qk::Image::fromFile(target);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.size().width, 4);

    // One address has no file, the other serves bytes that are no image. Both must return false
    // and leave the key unrecorded.
    for (const char* path : { "/pictures/missing.png", "/pictures/not.png" }) {
        EXPECT_FALSE(manager.savePicturefromurl(server.url(path), target + "x", "b")) << path;
        EXPECT_EQ(manager.getObjectbykey("b"), std::nullopt) << path;
    }
}

TEST_F(UpdateManagerTest, AWriteThatFailsIsLogged)
{
    // A folder where the table's file belongs: every write of it fails.
    qk::files::createDirectories(qk::files::join(qk::Sandbox::documents(), "test.txt/x"));
    manager.addObjectbykey("a", "1");
    EXPECT_EQ(manager.getObjectbykey("a"), std::nullopt);
    auto lines = sandbox.logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
        [](const std::string& line) { return line.find("UpdateManager: cannot write") != std::string::npos; }));
}
