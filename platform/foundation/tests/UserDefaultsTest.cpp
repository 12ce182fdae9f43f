#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"

#include <filesystem>

using namespace qk;

namespace {
const std::string widgetGroup = "group.example.widget";
const std::string otherGroup = "group.example.other";

// The loop's pass hands the values to the worker pool; the file is written once it is done.
void passAndWrites()
{
    RunLoop::main().pumpOnce();
    ASSERT_TRUE(qk::testing::pumpUntil([] { return globalJobsInFlight() == 0; }));
}
} // namespace

using UserDefaultsTest = SandboxTest;

TEST_F(UserDefaultsTest, StandardAndSuitesAreKeptApart)
{
    UserDefaults::standard().setObject("JTTYPE", "0");
    UserDefaults::suite(widgetGroup).setObject("JTTYPE", "1");
    UserDefaults::suite(otherGroup).setObject("COUNTRY", "1,");
    EXPECT_EQ(&UserDefaults::suite(widgetGroup), &UserDefaults::suite(widgetGroup));

    UserDefaults::resetAll(); // forget what is in memory: the files must tell
    EXPECT_EQ(UserDefaults::standard().stringForKey("JTTYPE"), "0");
    EXPECT_EQ(UserDefaults::suite(widgetGroup).stringForKey("JTTYPE"), "1");
    EXPECT_EQ(UserDefaults::suite(otherGroup).stringForKey("JTTYPE"), "");
    EXPECT_EQ(UserDefaults::standard().stringForKey("COUNTRY"), "");

    EXPECT_TRUE(files::exists(files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist")));
    EXPECT_TRUE(files::exists(
        files::join(Sandbox::appGroupContainer(widgetGroup), "Library/Preferences/" + widgetGroup + ".plist")));
}

TEST_F(UserDefaultsTest, ChangesAreOnDiskAfterTheLoopPassWithoutSynchronize)
{
    UserDefaults& defaults = UserDefaults::standard();
    std::string path = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    defaults.setObject("Version", "0");
    defaults.setObject("更新", "更新完成");
    defaults.setObject("count", 3);
    defaults.removeObject("Version");
    defaults.setObject("更新", Plist()); // nil removes too
    // One write for the whole batch, when the pass that made the changes ends.
    EXPECT_FALSE(files::exists(path));
    passAndWrites();

    Plist stored = Plist::readFile(path);
    EXPECT_EQ(stored.keys(), (std::vector<std::string> { "count" }));
    EXPECT_EQ(defaults.integerForKey("count"), 3);
    EXPECT_EQ(defaults.stringForKey("count"), "3");
    EXPECT_TRUE(defaults.boolForKey("count"));
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
    EXPECT_TRUE(defaults.objectForKey("absent").isNull());
}

TEST_F(UserDefaultsTest, SettingWhatIsStoredAlreadyWritesNothing)
{
    UserDefaults& defaults = UserDefaults::standard();
    std::string path = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    defaults.setObject("list", Plist::array({ "a", 1 }));
    passAndWrites();
    ASSERT_TRUE(files::exists(path));
    files::remove(path);
    defaults.setObject("list", Plist::array({ "a", 1 }));
    defaults.setObject("absent", Plist());
    passAndWrites();
    EXPECT_FALSE(files::exists(path));
    defaults.setObject("list", Plist::array({ "a", "1" })); // a string is not the number
    passAndWrites();
    EXPECT_EQ(Plist::readFile(path).get("list"), Plist::array({ "a", "1" }));
}

TEST_F(UserDefaultsTest, SynchronizeSeesWhatAnotherWriterStored)
{
    UserDefaults& suite = UserDefaults::suite(widgetGroup);
    EXPECT_EQ(suite.stringForKey("WeatherCity"), "");
    std::string path
        = files::join(Sandbox::appGroupContainer(widgetGroup), "Library/Preferences/" + widgetGroup + ".plist");
    UserDefaults other(path); // a second process's view of the same file
    other.setObject("WeatherCity", "北京");
    EXPECT_TRUE(other.synchronize());
    EXPECT_EQ(suite.stringForKey("WeatherCity"), "");
    EXPECT_TRUE(suite.synchronize());
    EXPECT_EQ(suite.stringForKey("WeatherCity"), "北京");
}

TEST_F(UserDefaultsTest, ReturnedCollectionsAreCopies)
{
    UserDefaults& defaults = UserDefaults::standard();
    Plist list = Plist::array({ "a" });
    defaults.setObject("list", list);
    list.append("changed after storing");
    Plist read = defaults.objectForKey("list");
    read.append("changed after reading");
    EXPECT_EQ(defaults.objectForKey("list"), Plist::array({ "a" }));
}

TEST_F(UserDefaultsTest, MalformedFileStartsEmptyAndStaysWritable)
{
    std::string path = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    files::write(path, "garbage");
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("ziTiFlag"), "");
    EXPECT_EQ(sandbox.logLines().size(), 2u); // what is wrong, and where the file went
    defaults.setObject("ziTiFlag", "1");
    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::standard().stringForKey("ziTiFlag"), "1");
}

TEST_F(UserDefaultsTest, AppleLanguagesComesFromThePreferredLanguages)
{
    EXPECT_EQ(UserDefaults::standard().objectForKey("AppleLanguages"), Plist::array({ "zh-Hans" }));
    UserDefaults::setPreferredLanguages({ "zh-Hant", "en" });
    EXPECT_EQ(UserDefaults::standard().objectForKey("AppleLanguages").at(0).string(), "zh-Hant");
    EXPECT_EQ(UserDefaults::suite(widgetGroup).objectForKey("AppleLanguages").size(), 2u);
    UserDefaults::resetAll();
    EXPECT_EQ(UserDefaults::standard().objectForKey("AppleLanguages"), Plist::array({ "zh-Hans" }));
}

TEST_F(UserDefaultsTest, BundleIdentifierNamesTheStandardFile)
{
    Plist info = Plist::dictionary();
    info.set("CFBundleIdentifier", "org.example.almanac");
    ASSERT_TRUE(info.writeFile(files::join(sandbox.bundle(), "Info.plist"), Plist::Atomically::Yes));
    UserDefaults::resetAll();
    UserDefaults::standard().setObject("k", "v");
    EXPECT_TRUE(UserDefaults::standard().synchronize());
    passAndWrites();
    EXPECT_TRUE(files::exists(files::join(Sandbox::preferences(), "org.example.almanac.plist")));
}

TEST_F(UserDefaultsTest, PendingChangesReachTheFileAtBackgroundAndWhenForgotten)
{
    std::string path = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    UserDefaults::standard().setObject("QKFirstStart", "1");
    RunLoop::main().discardPending(); // the end-of-pass flush never comes
    EXPECT_FALSE(files::exists(path));
    EXPECT_TRUE(UserDefaults::flushAll());
    EXPECT_EQ(Plist::readFile(path).get("QKFirstStart").string(), "1");

    UserDefaults::standard().setObject("QKFirstStart", "2");
    RunLoop::main().discardPending();
    UserDefaults::resetAll();
    EXPECT_EQ(Plist::readFile(path).get("QKFirstStart").string(), "2");

    {
        UserDefaults own(files::join(Sandbox::documents(), "own.plist"));
        own.setObject("k", "v");
    }
    RunLoop::main().discardPending();
    EXPECT_EQ(Plist::readFile(files::join(Sandbox::documents(), "own.plist")).get("k").string(), "v");
}

// A note that may be lost without harm waits for the next write of the file, and is never lost
// when the application leaves or ends.
TEST_F(UserDefaultsTest, AChangeForTheNextWriteGoesWithItOrAtTheEnd)
{
    const std::string path = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    enum class Then { AnotherChange, Synchronize, FlushAll, Forget };
    for (Then then : { Then::AnotherChange, Then::Synchronize, Then::FlushAll, Then::Forget }) {
        SCOPED_TRACE(int(then));
        files::remove(path);
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setObject("YearHistorys", std::to_string(10 + int(then)), UserDefaults::Write::WithNext);
        EXPECT_EQ(defaults.stringForKey("YearHistorys"), std::to_string(10 + int(then)));
        passAndWrites();
        EXPECT_FALSE(files::exists(path)) << "nothing asked for a write yet";
        switch (then) {
        case Then::AnotherChange:
            defaults.setObject("JTTYPE", "1");
            passAndWrites();
            break;
        case Then::Synchronize:
            EXPECT_TRUE(defaults.synchronize());
            passAndWrites();
            break;
        case Then::FlushAll:
            EXPECT_TRUE(UserDefaults::flushAll());
            break;
        case Then::Forget:
            UserDefaults::resetAll();
            break;
        }
        EXPECT_EQ(Plist::readFile(path).get("YearHistorys").string(), std::to_string(10 + int(then)));
    }
}

namespace {

// The XML of {k: "甲", later: a long text} with zeros over the middle of the long text, from the
// middle of a character on.
std::string zeroedAfterK()
{
    Plist values = Plist::dictionary();
    values.set("k", "甲");
    std::string later;
    for (int i = 0; i < 100; ++i)
        later += "乙";
    values.set("later", later);
    std::string bytes = values.serialize();
    std::size_t from = bytes.find("乙") + 30 * 3 + 1;
    std::fill(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + 60), '\0');
    return bytes;
}

} // namespace

TEST_F(UserDefaultsTest, UnreadableDomainsAreKeptAsideBeforeTheyAreReplaced)
{
    std::string standardPath = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    std::string suitePath
        = files::join(Sandbox::appGroupContainer(widgetGroup), "Library/Preferences/" + widgetGroup + ".plist");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "garbage", std::string("\x00\xff garbage", 10) },
        { "a top-level array", Plist::array({ "a" }).serialize() },
        { "a binary header and nothing behind it", "bplist00" },
        // Read up to the damage, it gave "k" and lost the rest without a word.
        { "zeros over the middle", zeroedAfterK() },
        // Read whole, "before\0after" went back to the file as "before" at the next change.
        { "a text holding a NUL",
            HostileFiles::binaryPlist({ std::string("\xD1\x01\x02", 3), std::string("\x51k", 2),
                                          std::string("\x5C"
                                                      "before\0after",
                                              13) },
                0, 1) },
    };
    for (const Case& c : cases) {
        for (const std::string& path : { standardPath, suitePath }) {
            for (const std::string& old : keptAside(path))
                files::remove(old);
            ASSERT_TRUE(files::write(path, c.bytes)) << c.name;
            UserDefaults::resetAll();
            UserDefaults& domain = path == standardPath ? UserDefaults::standard() : UserDefaults::suite(widgetGroup);
            EXPECT_EQ(domain.stringForKey("k"), "") << c.name;
            domain.setObject("k", "v");
            EXPECT_TRUE(domain.synchronize());
            passAndWrites();
            auto kept = keptAside(path);
            ASSERT_EQ(kept.size(), 1u) << c.name << " " << path;
            EXPECT_EQ(files::read(kept[0]), c.bytes) << c.name;
            EXPECT_EQ(Plist::readFile(path).get("k").string(), "v") << c.name;
        }
    }
}

TEST_F(UserDefaultsTest, WritesOffTheLoopKeepTheNewestValuesAndNothingIsLost)
{
    std::string path = files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    UserDefaults& defaults = UserDefaults::standard();

    // Snapshots handed over one after another land in order: the newest is what the file holds.
    for (int i = 1; i <= 5; ++i) {
        defaults.setObject("beijingFlag", std::to_string(i));
        EXPECT_TRUE(defaults.synchronize());
        // No change: the values on their way to the file stay this domain's, not the file's.
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(defaults.stringForKey("beijingFlag"), std::to_string(i));
    }
    passAndWrites();
    EXPECT_EQ(Plist::readFile(path).get("beijingFlag").string(), "5");

    // Values handed to the pool whose job never ran (the loop and the pool end with the program)
    // are written by flushAll.
    defaults.setObject("beijingFlag", "6");
    RunLoop::main().pumpOnce();
    EXPECT_TRUE(UserDefaults::flushAll());
    EXPECT_EQ(Plist::readFile(path).get("beijingFlag").string(), "6");

    // A write that fails leaves the values pending: once the file can be written they reach it.
    std::string blocker = Sandbox::preferences() + ".aside";
    std::filesystem::rename(Sandbox::preferences(), blocker);
    files::write(Sandbox::preferences(), "a file where the folder was");
    defaults.setObject("beijingFlag", "7");
    passAndWrites();
    EXPECT_FALSE(UserDefaults::flushAll());
    files::remove(Sandbox::preferences());
    std::filesystem::rename(blocker, Sandbox::preferences());
    EXPECT_TRUE(UserDefaults::flushAll());
    EXPECT_EQ(Plist::readFile(path).get("beijingFlag").string(), "7");
}
