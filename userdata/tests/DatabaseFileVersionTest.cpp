#include "userdata/DatabaseFile.h"

#include "testing/RunSql.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using qk::testing::runSql;

// The file as it stands, read straight from the disk.
std::optional<DatabaseFile::Version> onDisk(const std::string& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    unsigned char counter[4] {};
    bool read = file >= 0 && ::pread(file, counter, sizeof counter, 24) == static_cast<ssize_t>(sizeof counter);
    if (file >= 0)
        ::close(file);
    if (!read)
        return std::nullopt;
    return DatabaseFile::Version { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
        std::uint32_t(counter[0]) << 24 | std::uint32_t(counter[1]) << 16 | std::uint32_t(counter[2]) << 8
            | std::uint32_t(counter[3]) };
}

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class DatabaseFileVersionTest : public ::testing::Test {
public:
    void SetUp() override
    {
        char folder[] = "/tmp/qk-version-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root = folder;
        fs::create_directory(root / "Documents");
        runSql(path(), "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('1');");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string path() const { return (root / "Documents" / "user.db").string(); }

    fs::path root;
};

// The version is asked before every look-up into kept rows, and is only looked at again on disk
// once something happened to the file: every way the file can change under the program must show.
TEST_F(DatabaseFileVersionTest, EveryChangeOfTheFileShowsAtTheNextAsk)
{
    struct Step {
        const char* name;
        std::function<void(DatabaseFileVersionTest&)> change;
    };
    const Step steps[] {
        { "a commit by another connection", [](auto& test) { runSql(test.path(), "UPDATE t SET x = '2'"); } },
        { "a copy renamed over it",
            [](auto& test) {
                fs::copy_file(test.path(), test.root / "copy.db");
                fs::rename(test.root / "copy.db", test.path());
            } },
        { "its own bytes and a page more written over it in place",
            [](auto& test) { writeBytes(test.path(), bytesOf(test.path()) + std::string(4096, '\0')); } },
        { "written through another name of the same file",
            [](auto& test) {
                fs::create_hard_link(test.path(), test.root / "other-name.db");
                runSql((test.root / "other-name.db").string(), "UPDATE t SET x = '3'");
                fs::remove(test.root / "other-name.db");
            } },
        { "removed", [](auto& test) { fs::remove(test.path()); } },
        { "another put in its place", [](auto& test) { runSql(test.path(), "CREATE TABLE u (y TEXT);"); } },
        { "its folder moved away and another put in its place",
            [](auto& test) {
                fs::rename(test.root / "Documents", test.root / "Old");
                fs::create_directory(test.root / "Documents");
                fs::copy_file(test.root / "Old" / "user.db", test.path());
                runSql(test.path(), "CREATE TABLE v (z TEXT);");
            } },
        { "its folder removed", [](auto& test) { fs::remove_all(test.root / "Documents"); } },
        { "both back", [](auto& test) { fs::rename(test.root / "Old", test.root / "Documents"); } },
    };
    DatabaseFile& file = DatabaseFile::at(path());
    ASSERT_EQ(file.version(), onDisk(path()));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto before = file.version();
        step.change(*this);
        auto after = onDisk(path());
        EXPECT_NE(after, before) << "the step changes nothing the version holds";
        EXPECT_EQ(file.version(), after);
        EXPECT_EQ(file.version(), after) << "asked again without a change";
    }
}

// A pass that only reads looks at the file once on its thread; a call through the file's own
// connections there, another thread and the next pass each look again.
TEST_F(DatabaseFileVersionTest, APassLooksAtTheFileOnce)
{
    DatabaseFile& file = DatabaseFile::at(path());
    std::optional<DatabaseFile::Version> seen;
    {
        DatabaseFile::LookOnce look;
        seen = file.version();
        ASSERT_EQ(seen, onDisk(path()));
        runSql(path(), "UPDATE t SET x = '2'");
        EXPECT_EQ(file.version(), seen) << "within the pass";
        std::optional<DatabaseFile::Version> otherThread;
        std::thread([&] { otherThread = file.version(); }).join();
        EXPECT_EQ(otherThread, onDisk(path()));

        ASSERT_TRUE(file.withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite,
            [](SQLiteDatabase& database) { return database.run("UPDATE t SET x = '3'", {}); }));
        seen = file.version();
        EXPECT_EQ(seen, onDisk(path())) << "after a write of the pass's own";
        runSql(path(), "UPDATE t SET x = '4'");
    }
    EXPECT_NE(file.version(), seen);
    EXPECT_EQ(file.version(), onDisk(path())) << "the next pass";
}

} // namespace
