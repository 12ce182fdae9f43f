#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "testing/DiskSteps.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxTest.h"

#include <cerrno>
#include <filesystem>

using namespace qk;

using SandboxFiles = SandboxTest;

TEST_F(SandboxFiles, HomeHasTheApplicationFolders)
{
    for (const std::string& folder :
        { Sandbox::documents(), Sandbox::caches(), Sandbox::preferences(), Sandbox::tmp(), Sandbox::device() }) {
        EXPECT_TRUE(files::isDirectory(folder)) << folder;
        EXPECT_TRUE(hasPrefix(folder, sandbox.home() + "/")) << folder;
    }
    std::string container = Sandbox::appGroupContainer("group.example.shared");
    EXPECT_TRUE(files::isDirectory(files::join(container, "Library/Caches")));
    EXPECT_NE(container, Sandbox::appGroupContainer("group.example.other"));
}

TEST_F(SandboxFiles, FindsBundleResourcesByNameAndType)
{
    files::write(files::join(sandbox.bundle(), "JTCaption.plist"), "top");
    files::createDirectories(files::join(sandbox.bundle(), "images/节日"));
    files::write(files::join(sandbox.bundle(), "images/节日/春节.png"), "png");
    files::write(files::join(sandbox.bundle(), "images/JTCaption.plist"), "deeper");
    files::createDirectories(files::join(sandbox.bundle(), "数据.plist")); // a folder is no resource

    struct Case {
        std::string name;
        std::string type;
        std::string expected; // relative to the bundle; empty: absent
    };
    const Case cases[] = {
        { "JTCaption", "plist", "JTCaption.plist" }, // the top folder wins
        { "春节", "png", "images/节日/春节.png" },
        { "春节.png", "", "images/节日/春节.png" },
        { "春节", "jpg", "" },
        { "数据", "plist", "" },
        { "", "plist", "" },
    };
    for (const Case& c : cases) {
        std::string expected = c.expected.empty() ? "" : files::join(sandbox.bundle(), c.expected);
        EXPECT_EQ(Sandbox::pathForResource(c.name, c.type), expected) << c.name << "." << c.type;
    }
}

TEST_F(SandboxFiles, CopyAndMoveNeverOverwrite)
{
    std::string a = files::join(Sandbox::documents(), "甲.db");
    std::string b = files::join(Sandbox::caches(), "乙.db");
    ASSERT_TRUE(files::write(a, "first"));
    ASSERT_TRUE(files::write(b, "second"));
    EXPECT_FALSE(files::copy(a, b));
    EXPECT_FALSE(files::move(a, b));
    EXPECT_EQ(files::read(b), "second");
    EXPECT_EQ(files::read(a), "first");

    EXPECT_TRUE(files::remove(b));
    EXPECT_FALSE(files::remove(b)); // nothing left to remove
    EXPECT_TRUE(files::copy(a, b));
    EXPECT_EQ(files::read(b), "first");
    std::string c = files::join(Sandbox::tmp(), "丙.db");
    EXPECT_TRUE(files::move(a, c));
    EXPECT_FALSE(files::exists(a));
    EXPECT_EQ(files::read(c), "first");
    EXPECT_FALSE(files::copy(a, b)); // source gone
}

// A read gives the whole file whatever size it tells: nothing for a kernel file, which only the
// read itself finds the end of; a file larger than a page; an empty one. One buffer read into again
// holds only the last file, and nothing once a read fails.
TEST_F(SandboxFiles, AReadGivesTheWholeFileWhateverSizeItTells)
{
    std::string large(70000, 'x');
    large += "末";
    std::string big = files::join(Sandbox::tmp(), "big.txt"), empty = files::join(Sandbox::tmp(), "empty.txt");
    ASSERT_TRUE(files::write(big, large));
    ASSERT_TRUE(files::write(empty, ""));
    EXPECT_EQ(files::read(big), large);
    EXPECT_EQ(files::read(empty), "");
    auto status = files::read("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(files::size("/proc/self/status"), 0u); // the kernel tells no size
    EXPECT_NE(status->find("VmRSS"), std::string::npos);

    std::string buffer;
    EXPECT_TRUE(files::read(big, buffer));
    EXPECT_EQ(buffer, large);
    EXPECT_TRUE(files::read(empty, buffer));
    EXPECT_EQ(buffer, "");
    EXPECT_TRUE(files::read(big, buffer));
    EXPECT_FALSE(files::read(files::join(Sandbox::tmp(), "missing.txt"), buffer));
    EXPECT_EQ(buffer, "");
    EXPECT_FALSE(files::read(Sandbox::tmp(), buffer)); // a folder
}

// Only a regular file is read; whatever else stands in a file's place is refused at once rather
// than read: a FIFO, whose read waits for a writer that never comes and froze the main loop; a link
// to /dev/zero, whose read never ends and grew memory until the program died; a folder. A link to a
// regular file is read, for a user may keep a folder on another disk behind one.
TEST_F(SandboxFiles, OnlyARegularFileIsRead)
{
    int n = 0;
    for (HostileFiles::NotAFile kind : HostileFiles::kNotAFile) {
        SCOPED_TRACE(HostileFiles::describe(kind));
        std::string path = files::join(Sandbox::caches(), "copy" + std::to_string(++n) + ".plist");
        ASSERT_TRUE(HostileFiles::putInPlaceOfAFile(path, kind));
        EXPECT_FALSE(files::read(path));
        std::string buffer = "left over";
        EXPECT_FALSE(files::read(path, buffer));
        EXPECT_EQ(buffer, "");
        EXPECT_EQ(files::readFile(path).error().code, ENODEV);
        bool handed = false;
        auto pieces = files::readPieces(path, files::kReadLimit, [&](std::string_view) { return handed = true; });
        EXPECT_EQ(pieces.error().code, ENODEV);
        EXPECT_FALSE(handed);
    }
    std::string real = files::join(Sandbox::documents(), "real.txt");
    std::string link = files::join(Sandbox::caches(), "link.txt");
    ASSERT_TRUE(files::write(real, "内容"));
    std::filesystem::create_symlink(real, link);
    EXPECT_EQ(files::read(link), "内容");
    EXPECT_EQ(files::readFile(files::join(Sandbox::caches(), "missing.txt")).error().code, ENOENT);
}

// A reader's limit bounds what it takes in: a file past it is not read, by the size it tells or,
// for a kernel file that tells none, by what the read finds.
TEST_F(SandboxFiles, AFilePastItsReadersLimitIsNotRead)
{
    std::string path = files::join(Sandbox::tmp(), "limit.txt");
    struct Case {
        const char* what;
        std::uint64_t size;
        std::uint64_t limit;
        bool read;
    };
    const Case cases[] = {
        { "at the limit", 100, 100, true },
        { "one byte past it", 101, 100, false },
        { "empty, with no room at all", 0, 0, true },
        { "past the default limit (sparse)", files::kReadLimit + 1, files::kReadLimit, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(files::write(path, ""));
        std::filesystem::resize_file(path, c.size);
        auto bytes = files::readFile(path, c.limit);
        EXPECT_EQ(bytes.ok(), c.read);
        if (bytes)
            EXPECT_EQ(bytes->size(), c.size);
        else
            EXPECT_EQ(bytes.error().code, EFBIG);
    }
    EXPECT_EQ(files::readFile("/proc/self/status", 16).error().code, EFBIG);
    EXPECT_TRUE(files::readFile("/proc/self/status", 1 << 20));
}

TEST_F(SandboxFiles, FoldersCopyListAndRemoveWithTheirContents)
{
    std::string folder = files::join(Sandbox::documents(), "备份");
    ASSERT_TRUE(files::createDirectories(files::join(folder, "录音")));
    files::write(files::join(folder, "录音/1.caf"), "x");
    files::write(files::join(folder, "a.txt"), "yz");
    EXPECT_EQ(files::listDeep(folder), (std::vector<std::string> { "a.txt", "录音", "录音/1.caf" }));
    EXPECT_EQ(files::list(folder), (std::vector<std::string> { "a.txt", "录音" }));
    EXPECT_EQ(files::size(files::join(folder, "a.txt")), 2u);
    EXPECT_TRUE(files::modificationTime(files::join(folder, "a.txt")).has_value());

    std::string copy = files::join(Sandbox::tmp(), "备份2");
    EXPECT_TRUE(files::copy(folder, copy));
    EXPECT_EQ(files::listDeep(copy), files::listDeep(folder));
    EXPECT_TRUE(files::remove(folder));
    EXPECT_FALSE(files::exists(folder));
    EXPECT_TRUE(files::list(folder).empty());
    EXPECT_FALSE(files::size(folder).has_value());
    EXPECT_FALSE(files::read(folder).has_value());
}

TEST_F(SandboxFiles, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles)
{
    std::string path = files::join(Sandbox::documents(), "QKSettings.plist");
    ASSERT_TRUE(files::writeAtomically(path, "old contents"));
    ASSERT_TRUE(files::writeAtomically(path, "new"));
    EXPECT_EQ(files::read(path), "new");
    EXPECT_EQ(files::list(Sandbox::documents()), (std::vector<std::string> { "QKSettings.plist" }));
    EXPECT_FALSE(files::writeAtomically(files::join(Sandbox::documents(), "no/such/folder.txt"), "x"));
    EXPECT_FALSE(files::write(files::join(Sandbox::documents(), "no/such/folder.txt"), "x"));
    EXPECT_EQ(files::list(Sandbox::documents()), (std::vector<std::string> { "QKSettings.plist" }));
}

// What reaches the disk, in order, decides what a power cut leaves. The user's file is synced before
// the rename, and its folder after it: the rename lives in the folder, and until the folder is on
// the disk a power cut can bring the old file back. A cache waits for neither.
TEST_F(SandboxFiles, ADurableWriteSyncsTheFileThenItsFolderAfterTheRename)
{
    const std::string folder = std::filesystem::canonical(Sandbox::documents()).string();
    const std::string path = files::join(folder, "QKSettings.plist");
    struct Case {
        files::Keep keep;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        { files::Keep::Durably, { "sync the new contents", "rename to QKSettings.plist", "sync the folder" } },
        { files::Keep::AsCache, { "rename to QKSettings.plist" } },
    };
    for (const Case& c : cases) {
        auto steps = qk::testing::diskStepsOf([&] { files::writeAtomically(path, "新", c.keep); });
        if (!steps)
            GTEST_SKIP() << "no process may trace another here";
        std::vector<std::string> said;
        for (const auto& step : *steps) {
            std::filesystem::path at(step.path);
            if (step.kind == qk::testing::DiskStep::Kind::Rename)
                said.push_back("rename to " + at.filename().string());
            else if (step.path == folder)
                said.push_back("sync the folder");
            else if (at.parent_path() == folder && step.path.ends_with(".writing"))
                said.push_back("sync the new contents");
            else
                said.push_back("sync " + step.path);
        }
        EXPECT_EQ(said, c.steps);
        EXPECT_EQ(files::read(path), "新");
    }
}

// A run killed between the write and the rename leaves its temporary file; the next launch
// removes it and nothing else, however much it looks alike.
TEST_F(SandboxFiles, UnfinishedWritesAreRemovedAndNothingElse)
{
    std::string documents = Sandbox::documents();
    std::string preferences = Sandbox::preferences();
    const std::vector<std::string> leftovers { files::join(documents, ".QKSettings.plist.a1B2c3.writing"),
        files::join(preferences, ".qkcalendarEx.plist.ZZZZZZ.writing") };
    const std::vector<std::string> kept { files::join(documents, "QKSettings.plist"),
        files::join(documents, ".QKSettings.plist.a1B2c3"), files::join(documents, "notes.writing"),
        files::join(documents, ".x.abc.writing"), files::join(documents, ".QKSettings.plist.a1-2c3.writing") };
    for (const auto& path : leftovers)
        ASSERT_TRUE(files::write(path, "half"));
    for (const auto& path : kept)
        ASSERT_TRUE(files::write(path, "whole"));
    EXPECT_EQ(files::removeUnfinishedWrites(sandbox.home()), 2);
    for (const auto& path : leftovers)
        EXPECT_FALSE(files::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(files::exists(path)) << path;
    EXPECT_EQ(files::removeUnfinishedWrites(files::join(sandbox.home(), "missing")), 0);
}

TEST_F(SandboxFiles, AHomeIsMadeWhenMissingAndAFileIsRefused)
{
    std::string fresh = files::join(sandbox.home(), "new/home");
    EXPECT_TRUE(Sandbox::prepareHome(fresh));
    EXPECT_TRUE(files::isDirectory(fresh));
    EXPECT_TRUE(Sandbox::prepareHome(fresh)); // as it is now
    EXPECT_TRUE(files::list(fresh).empty()); // the probe of writing leaves nothing

    std::string file = files::join(sandbox.home(), "a-file");
    ASSERT_TRUE(files::write(file, "x"));
    auto asFile = Sandbox::prepareHome(file);
    EXPECT_FALSE(asFile);
    EXPECT_NE(asFile.error().message.find("is a file"), std::string::npos);
    auto below = Sandbox::prepareHome(files::join(file, "home"));
    EXPECT_FALSE(below);
    EXPECT_NE(below.error().message.find("cannot create"), std::string::npos);
    EXPECT_FALSE(Sandbox::prepareHome(""));
}

TEST(FilesNames, OnlyPlainNamesBecomePathsInAFolder)
{
    for (std::string name : { "a.caf", "..a", "a..", "...", ".hidden", "录音 1.caf" })
        EXPECT_EQ(files::inFolder("/f", name), "/f/" + name) << name;
    for (std::string name :
        std::vector<std::string> { "", ".", "..", "../x", "a/b", "/etc/passwd", "x/", std::string("a\0b", 3) })
        EXPECT_FALSE(files::inFolder("/f", name)) << name;
}

TEST(FilesJoin, AddsExactlyOneSlash)
{
    EXPECT_EQ(files::join("/a", "b"), "/a/b");
    EXPECT_EQ(files::join("/a/", "b"), "/a/b");
    EXPECT_EQ(files::join("/a/", "/b"), "/a/b");
    EXPECT_EQ(files::join("/a", ""), "/a");
    EXPECT_EQ(files::join("", "b"), "b");
}
