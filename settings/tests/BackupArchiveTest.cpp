#include "settings/BackupArchive.h"
#include "settings/BackupPages.h"
#include "settings/tests/ZipContents.h"
#include "testing/FileSizeLimit.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "settings/BackupPages.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using BackupArchiveTest = qk::SandboxTest;

void put(const std::string& relative, const std::string& bytes)
{
    std::string path = qk::files::join(qk::Sandbox::documents(), relative);
    qk::files::createDirectories(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(qk::files::write(path, bytes)) << relative;
}

TEST_F(BackupArchiveTest, HoldsEveryFileButTheTopLevelDSStoreWithFoldersEndingInASlash)
{
    std::string database(300000, '\0');
    for (std::size_t i = 0; i < database.size(); ++i)
        database[i] = char(i * 7 % 251);
    put("vazodezad.db", database);
    put("QKSettings.plist", "<plist/>");
    put("RecordFiles/a.caf", "caf bytes");
    put(".DS_Store", "finder");
    put("RecordFiles/.DS_Store", "finder inside");
    put("相册/图.png", "png");
    put(BackupArchive::kArchiveName, "an older archive");

    std::atomic<float> process = 0;
    auto written = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    ASSERT_EQ(written.outcome, BackupArchive::Outcome::Written);
    EXPECT_EQ(process.load(), 1.0f);
    auto entries = ziptest::contents(written.archive);
    ASSERT_TRUE(entries);
    std::map<std::string, std::string> expected { { "QKSettings.plist", "<plist/>" }, { "RecordFiles/", "" },
        { "RecordFiles/.DS_Store", "finder inside" }, { "RecordFiles/a.caf", "caf bytes" },
        { "vazodezad.db", database }, { "相册/", "" }, { "相册/图.png", "png" } };
    EXPECT_EQ(*entries, expected);

    // Unpacked into an empty folder it gives the same files, byte for byte, folders included.
    std::string restored = qk::files::join(qk::Sandbox::tmp(), "restored");
    ASSERT_TRUE(qk::files::createDirectories(restored));
    auto names = BackupArchive::extract(written.archive, restored);
    ASSERT_TRUE(names) << names.error().message;
    EXPECT_EQ(names->size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        std::string path = qk::files::join(restored, name);
        if (name.back() == '/')
            EXPECT_TRUE(qk::files::isDirectory(path)) << name;
        else
            EXPECT_EQ(qk::files::read(path), bytes) << name;
    }
    EXPECT_FALSE(qk::files::exists(qk::files::join(restored, ".DS_Store")));

    // The Wi-Fi writer makes the same archive again, without the old one inside.
    auto again = BackupArchive::ZipFiles(qk::Sandbox::documents());
    ASSERT_TRUE(again.complete());
    EXPECT_EQ(*ziptest::contents(again.archive), expected);
}

TEST_F(BackupArchiveTest, TheMailWriterWantsTwoSubpathsTheWiFiWriterDoesNot)
{
    put("QKSettings.plist", "<plist/>");
    std::atomic<float> process = 0.25f;
    auto mail = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    EXPECT_EQ(mail.outcome, BackupArchive::Outcome::TooFewFiles);
    EXPECT_EQ(process.load(), 1.0f);
    EXPECT_FALSE(qk::files::exists(mail.archive));
    EXPECT_FALSE(BackupArchive::failureMessage(mail).empty());

    auto wifi = BackupArchive::ZipFiles(qk::Sandbox::documents());
    ASSERT_TRUE(wifi.complete());
    EXPECT_EQ(ziptest::contents(wifi.archive)->size(), 1u);
}

// The download page dates the archive when the program made it, by the program's clock (a run
// with another date than the machine's shows that date, not the machine's).
TEST_F(BackupArchiveTest, TheDownloadPageDatesTheArchiveByTheProgramsClock)
{
    qk::TimeZoneGuard zone("Asia/Shanghai");
    qk::testing::VirtualClockGuard clock(qk::dateFrom(2020, 5, 23, 9, 41, 7).timePoint());
    put("QKSettings.plist", "<plist/>");
    ASSERT_TRUE(BackupArchive::ZipFiles(qk::Sandbox::documents()).complete());
    std::string page = BackupPages::downloadPage(qk::Sandbox::documents(), "还没有备份文件");
    EXPECT_NE(page.find("2020-05-23 09:41:07 +0800)"), std::string::npos) << page;
}

// The archive's entries are dated by the program's clock too: a file keeps its age, counted back
// from the program's now, whatever the machine's wall clock says.
TEST_F(BackupArchiveTest, EntriesAreDatedByTheProgramsClock)
{
    qk::TimeZoneGuard zone("Asia/Shanghai");
    qk::testing::VirtualClockGuard clock(qk::dateFrom(2020, 5, 23, 9, 41, 7).timePoint());
    put("QKSettings.plist", "<plist/>");
    put("RecordFiles/a.caf", "caf bytes");
    auto written = BackupArchive::ZipFiles(qk::Sandbox::documents());
    ASSERT_TRUE(written.complete());
    unzFile archive = unzOpen64(written.archive.c_str());
    ASSERT_TRUE(archive);
    int entries = 0;
    for (int at = unzGoToFirstFile(archive); at == UNZ_OK; at = unzGoToNextFile(archive), ++entries) {
        char name[256];
        unz_file_info64 info {};
        ASSERT_EQ(unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        const tm_unz& date = info.tmu_date;
        SCOPED_TRACE(name);
        EXPECT_EQ(date.tm_year, 2020u);
        EXPECT_EQ(date.tm_mon, 4u); // May, counted from 0
        EXPECT_EQ(date.tm_mday, 23u);
        // Written a moment ago in real time: no later than the program's now.
        EXPECT_EQ(date.tm_hour, 9u);
        EXPECT_GE(date.tm_min * 60 + date.tm_sec, 40u * 60);
        EXPECT_LE(date.tm_min * 60 + date.tm_sec, 41u * 60 + 7);
    }
    unzClose(archive);
    EXPECT_EQ(entries, 3);
}

TEST_F(BackupArchiveTest, AnUnreadableFileMakesTheBackupIncompleteAndIsNamed)
{
    put("vazodezad.db", "db");
    std::filesystem::create_symlink("/nonexistent/target", qk::files::join(qk::Sandbox::documents(), "broken.db"));
    std::atomic<float> process = 0;
    auto written = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    EXPECT_EQ(written.outcome, BackupArchive::Outcome::Incomplete);
    EXPECT_EQ(written.unreadable, std::vector<std::string> { "broken.db" });
    EXPECT_NE(BackupArchive::failureMessage(written).find("broken.db"), std::string::npos);
    // The archive still lists the file, empty.
    EXPECT_EQ(ziptest::contents(written.archive)->at("broken.db"), "");
}

// What is neither a file nor a folder holds no data of the user's and is left out, named: a FIFO
// held the writer for ever (waiting for a writer of its own) and a link to /dev/zero grew the
// archive without end; either kept the program from ending. The rest is archived whole.
TEST_F(BackupArchiveTest, WhatIsNoFileIsLeftOutAndNamedAndTheRestArchived)
{
    put("vazodezad.db", "db");
    put("RecordFiles/a.caf", "caf bytes");
    std::string documents = qk::Sandbox::documents();
    ASSERT_TRUE(qk::HostileFiles::putFifoAndZeroes(documents, "pipe", "RecordFiles/zero.caf"));
    const std::map<std::string, std::string> expected { { "RecordFiles/", "" }, { "RecordFiles/a.caf", "caf bytes" },
        { "vazodezad.db", "db" } };
    const std::vector<std::string> leftOut { "RecordFiles/zero.caf", "pipe" };
    for (bool mail : { true, false }) {
        SCOPED_TRACE(mail ? "mail" : "Wi-Fi");
        std::atomic<float> process = 0;
        auto written = mail ? BackupArchive::zipforMail(documents, process) : BackupArchive::ZipFiles(documents);
        ASSERT_TRUE(written.complete());
        EXPECT_EQ(written.leftOut, leftOut);
        EXPECT_EQ(*ziptest::contents(written.archive), expected);
        std::string note = BackupArchive::leftOutNote(written);
        EXPECT_NE(note.find("pipe"), std::string::npos) << note;
        EXPECT_NE(note.find("RecordFiles/zero.caf"), std::string::npos) << note;
    }
}

void putSparse(const std::string& relative)
{
    std::string path = qk::files::join(qk::Sandbox::documents(), relative);
    qk::files::createDirectories(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(qk::HostileFiles::putSparseFile(path)) << relative;
}

// One file larger than an archive's entry may be, anywhere in Documents, is left out and named,
// and the memos and everything else are backed up: the whole backup used to fail for it. Only the
// user database that large fails the backup, and says why.
TEST_F(BackupArchiveTest, AFileTooBigIsLeftOutAndNamedAndOnlyTheDatabaseTooBigFailsTheBackup)
{
    put("vazodezad.db", "db");
    put("RecordFiles/a.caf", "caf bytes");
    std::string documents = qk::Sandbox::documents();
    const std::map<std::string, std::string> expected { { "RecordFiles/", "" }, { "RecordFiles/a.caf", "caf bytes" },
        { "vazodezad.db", "db" } };
    for (const char* big : { "classification.plist", "RecordFiles/long.caf", "stray.bin" }) {
        putSparse(big);
        for (bool mail : { true, false }) {
            SCOPED_TRACE(std::string(big) + (mail ? ", mail" : ", Wi-Fi"));
            std::atomic<float> process = 0;
            auto written = mail ? BackupArchive::zipforMail(documents, process) : BackupArchive::ZipFiles(documents);
            ASSERT_TRUE(written.complete()) << BackupArchive::failureMessage(written);
            EXPECT_EQ(written.tooBig, std::vector<std::string> { big });
            EXPECT_TRUE(written.leftOut.empty());
            EXPECT_EQ(*ziptest::contents(written.archive), expected);
            EXPECT_EQ(BackupArchive::leftOutNote(written), "以下文件太大（超过 1 GB），没有备份：" + std::string(big));
        }
        qk::files::remove(qk::files::join(documents, big));
    }

    // Both lists, each on its line.
    putSparse("stray.bin");
    ASSERT_TRUE(qk::HostileFiles::putFifoAndZeroes(documents, "pipe", "zero.db"));
    auto written = BackupArchive::ZipFiles(documents);
    ASSERT_TRUE(written.complete());
    EXPECT_EQ(BackupArchive::leftOutNote(written),
        "以下不是文件或文件夹，没有备份：pipe、zero.db\n以下文件太大（超过 1 GB），没有备份：stray.bin");

    putSparse("vazodezad.db");
    for (bool mail : { true, false }) {
        SCOPED_TRACE(mail ? "the database, mail" : "the database, Wi-Fi");
        std::atomic<float> process = 0;
        auto failed = mail ? BackupArchive::zipforMail(documents, process) : BackupArchive::ZipFiles(documents);
        EXPECT_EQ(failed.outcome, BackupArchive::Outcome::DatabaseTooBig);
        EXPECT_EQ(BackupArchive::failureMessage(failed), "记事数据库 vazodezad.db 太大（超过 1 GB），无法备份。");
        EXPECT_FALSE(qk::files::exists(failed.archive));
        EXPECT_TRUE(std::ranges::none_of(qk::files::list(documents),
            [](const std::string& name) { return name.starts_with(BackupArchive::kArchiveName); }));
        if (mail) {
            EXPECT_EQ(process, 1.0f);
        }
    }
}

TEST_F(BackupArchiveTest, AnArchiveThatCannotBeWrittenIsReportedAndRemoved)
{
    // Bytes that do not compress, so the archive outgrows the limit.
    std::string noise(200000, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    put("vazodezad.db", noise);
    put("QKSettings.plist", "<plist/>");
    std::atomic<float> process = 0;
    BackupArchive::Result written;
    {
        qk::testing::FileSizeLimit full(4096);
        written = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    }
    EXPECT_EQ(written.outcome, BackupArchive::Outcome::CannotCreate);
    EXPECT_LT(process.load(), 1.0f);
    EXPECT_FALSE(qk::files::exists(written.archive));
    EXPECT_FALSE(BackupArchive::failureMessage(written).empty());
}

// What a command prints and how it ends.
std::pair<int, std::string> run(const std::string& command)
{
    std::string said;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return { -1, {} };
    std::array<char, 256> buffer {};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        said += buffer.data();
    int status = ::pclose(pipe);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, said };
}

// Noise, as pictures and recordings are to deflate.
std::string noise(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return bytes;
}

// A backup killed while it writes (the kernel ends the writer when its file outgrows the limit)
// leaves nothing the download page offers; the next visit clears what it left, and the backup
// then written passes a standard reader's test.
TEST_F(BackupArchiveTest, ABackupKilledHalfWayIsNeverOffered)
{
    std::string documents = qk::Sandbox::documents();
    put("vazodezad.db", noise(400000, 1));
    put("RecordFiles/a.caf", noise(300000, 2));
    put("Pictures/b.jpg", noise(300000, 3));
    put(BackupArchive::kArchiveName, "an archive of an earlier backup");
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 500000;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        BackupArchive::ZipFiles(documents);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not cut off";

    std::string page = BackupPages::downloadPage(documents, "NO BACKUP");
    EXPECT_EQ(page.find("quillfen_data.zip"), std::string::npos) << page;
    EXPECT_NE(page.find("NO BACKUP"), std::string::npos);
    BackupArchive::removeLeftovers(documents);
    EXPECT_EQ(qk::files::list(documents), (std::vector<std::string> { "Pictures", "RecordFiles", "vazodezad.db" }));

    auto written = BackupArchive::ZipFiles(documents);
    ASSERT_TRUE(written.complete());
    EXPECT_NE(BackupPages::downloadPage(documents, "NO BACKUP").find("quillfen_data.zip"), std::string::npos);
    auto [status2, said] = run("unzip -t '" + written.archive + "'");
    EXPECT_EQ(status2, 0) << said;
    // The pictures and recordings are stored as they are, the database deflated.
    auto [status3, listing] = run("zipinfo -v '" + written.archive + "'");
    ASSERT_EQ(status3, 0) << listing;
    auto methodOf = [&](const std::string& name) {
        auto at = listing.find("Central directory entry #");
        for (; at != std::string::npos; at = listing.find("Central directory entry #", at + 1)) {
            auto lineEnd = listing.find("compression method:", at);
            if (listing.find(name, at) < lineEnd)
                return listing.substr(lineEnd + 19, listing.find('\n', lineEnd) - lineEnd - 19);
        }
        return std::string("<none>");
    };
    EXPECT_NE(methodOf("RecordFiles/a.caf").find("none (stored)"), std::string::npos) << listing;
    EXPECT_NE(methodOf("Pictures/b.jpg").find("none (stored)"), std::string::npos);
    EXPECT_NE(methodOf("vazodezad.db").find("deflated"), std::string::npos);
}

// What the backup packs is held to what the restore takes (caps made small here): what does not
// fit is left out and named, the memos' database first and the larger files last, and the archive
// is one the restore takes back whole. A backup used to hold each file to the entry's limit only:
// 1.2 GB of pictures made an archive the mail could not attach, 2.8 GB of recordings one the Wi-Fi
// restore refused, and a long run of one byte one it took for a zip bomb.
TEST_F(BackupArchiveTest, WhatPassesTheRestoresLimitsIsLeftOutAndNamedAndTheRestIsRestored)
{
    enum class Bytes { Noise, Zeros, Text };
    struct File {
        std::string name;
        Bytes bytes;
        std::size_t size;
    };
    constexpr std::size_t K = 1024;
    const BackupArchive::Limits small {
        .maxArchive = 1024 * K, .maxEntries = 50, .maxBytes = 4096 * K, .ratioFrom = 64 * K, .maxRatio = 100
    };
    auto with = [&](auto change) {
        BackupArchive::Limits limits = small;
        change(limits);
        return limits;
    };
    struct Case {
        const char* name;
        BackupArchive::Limits limits;
        std::vector<File> files;
        std::vector<std::string> overLimits;
    } cases[] = {
        { "one file larger than an archive may be", small,
            { { "Pictures/big.jpg", Bytes::Noise, 1536 * K }, { "RecordFiles/a.caf", Bytes::Noise, 100 * K } },
            { "Pictures/big.jpg" } },
        { "files that together pass the archive's size", small,
            { { "RecordFiles/1.caf", Bytes::Noise, 400 * K }, { "RecordFiles/2.caf", Bytes::Noise, 250 * K },
                { "RecordFiles/3.caf", Bytes::Noise, 350 * K }, { "RecordFiles/4.caf", Bytes::Noise, 300 * K } },
            { "RecordFiles/1.caf" } },
        { "texts that unpack to more than the restore takes", with([&](auto& l) { l.maxBytes = 1024 * K; }),
            { { "notes/a.txt", Bytes::Text, 600 * K }, { "notes/b.txt", Bytes::Text, 700 * K } }, { "notes/b.txt" } },
        { "more entries than the restore takes", with([&](auto& l) { l.maxEntries = 5; }),
            { { "RecordFiles/x.caf", Bytes::Noise, 10 * K }, { "RecordFiles/y.caf", Bytes::Noise, 20 * K },
                { "RecordFiles/z.caf", Bytes::Noise, 30 * K } },
            { "RecordFiles/z.caf" } },
        { "a file deflate packs past the ratio rule goes in stored", small, { { "zeros.log", Bytes::Zeros, 800 * K } },
            {} },
        { "and is left out when it does not fit stored", small, { { "zeros.log", Bytes::Zeros, 1536 * K } },
            { "zeros.log" } },
    };
    std::string documents = qk::Sandbox::documents();
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : qk::files::list(documents))
            qk::files::remove(qk::files::join(documents, name));
        std::map<std::string, std::string> expected;
        auto putFile = [&](const std::string& name, std::string bytes) {
            put(name, bytes);
            expected[name] = std::move(bytes);
        };
        putFile("vazodezad.db", noise(20 * K, 9));
        putFile("QKSettings.plist", "<plist/>");
        for (const auto& file : c.files) {
            std::string bytes = file.bytes == Bytes::Zeros ? std::string(file.size, '\0') : noise(file.size, ++index);
            if (file.bytes == Bytes::Text) {
                for (char& byte : bytes)
                    byte = "0123456789abcdef"[static_cast<unsigned char>(byte) % 16];
            }
            putFile(file.name, std::move(bytes));
        }
        for (const auto& name : c.overLimits)
            expected.erase(name);

        auto written = BackupArchive::ZipFiles(documents, c.limits);
        ASSERT_TRUE(written.complete()) << BackupArchive::failureMessage(written);
        EXPECT_EQ(written.overLimits, c.overLimits);
        std::string note = BackupArchive::leftOutNote(written);
        for (const auto& name : c.overLimits)
            EXPECT_NE(note.find(name), std::string::npos) << note;
        EXPECT_EQ(c.overLimits.empty(), note.empty()) << note;

        std::string restored
            = qk::files::join(qk::Sandbox::tmp(), std::string("restored-") + std::to_string(&c - cases));
        ASSERT_TRUE(qk::files::createDirectories(restored));
        auto names = BackupArchive::extract(written.archive, restored, c.limits);
        ASSERT_TRUE(names) << names.error().message;
        std::map<std::string, std::string> unpacked;
        for (const auto& name : qk::files::listDeep(restored)) {
            if (!qk::files::isDirectory(qk::files::join(restored, name)))
                unpacked[name] = *qk::files::read(qk::files::join(restored, name));
        }
        auto listing = [](const std::map<std::string, std::string>& files) {
            std::vector<std::string> listed;
            for (const auto& [name, bytes] : files)
                listed.push_back(name + " " + std::to_string(bytes.size()));
            return listed;
        };
        EXPECT_EQ(listing(unpacked), listing(expected));
        EXPECT_TRUE(unpacked == expected);
    }
}

// The user database goes in first; when it alone passes what an archive may hold, there is no
// backup, and the user is told why.
TEST_F(BackupArchiveTest, ADatabaseThatAloneDoesNotFitFailsTheBackupAndSaysWhy)
{
    put("vazodezad.db", noise(100 * 1024, 1));
    put("QKSettings.plist", "<plist/>");
    std::atomic<float> process = 0;
    auto failed
        = BackupArchive::zipforMail(qk::Sandbox::documents(), process, { .maxArchive = 64 * 1024, .maxEntries = 50 });
    EXPECT_EQ(failed.outcome, BackupArchive::Outcome::DatabaseTooBig);
    EXPECT_EQ(BackupArchive::failureMessage(failed), "记事数据库 vazodezad.db 太大（超过 64 KB），无法备份。");
    EXPECT_EQ(process.load(), 1.0f);
    EXPECT_EQ(
        qk::files::list(qk::Sandbox::documents()), (std::vector<std::string> { "QKSettings.plist", "vazodezad.db" }));
}

using ziptest::makeZip;

TEST_F(BackupArchiveTest, HostileArchivesAreRefusedWholeAndWriteNothing)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        { "parent", { { "ok.txt", "fine" }, { "../x", "out" } } },
        { "absolute", { { "ok.txt", "fine" }, { "/etc/x", "out" } } },
        { "drive", { { "ok.txt", "fine" }, { "C:\\x", "out" } } },
        { "climbing", { { "ok.txt", "fine" }, { "a/../../x", "out" } } },
        { "backslash climbing", { { "ok.txt", "fine" }, { "a\\..\\..\\x", "out" } } },
        { "empty component", { { "ok.txt", "fine" }, { "a//x", "out" } } },
        { "bomb", { { "ok.txt", "fine" }, { "zeros.bin", std::string(3 << 20, '\0') } } },
        { "too many", { { "1", "" }, { "2", "" }, { "3", "" }, { "4", "" }, { "5", "" } } },
    };
    BackupArchive::Limits limits { .maxEntries = 4, .maxBytes = 1 << 20 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = qk::files::join(qk::Sandbox::tmp(), std::string("into-") + c.name);
        ASSERT_TRUE(qk::files::createDirectories(folder));
        auto result = BackupArchive::extract(makeZip(c.entries), folder, limits);
        EXPECT_FALSE(result);
        EXPECT_TRUE(qk::files::listDeep(folder).empty());
        EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::tmp(), "x")));
    }

    // A flipped byte in a stored entry fails its CRC.
    std::string zip = makeZip({ { "a.txt", std::string(1000, 'a') } }, true);
    auto bytes = *qk::files::read(zip);
    auto at = bytes.find(std::string(100, 'a'));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 50] = 'b';
    ASSERT_TRUE(qk::files::write(zip, bytes));
    std::string folder = qk::files::join(qk::Sandbox::tmp(), "into-crc");
    ASSERT_TRUE(qk::files::createDirectories(folder));
    auto result = BackupArchive::extract(zip, folder, limits);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "压缩包中的 a.txt 已损坏，请重新上传。");
    EXPECT_EQ(result.error().code, BackupArchive::kRefused);
    EXPECT_TRUE(qk::files::listDeep(folder).empty());
}

// A zip bomb is refused on what the archive's directory declares, before anything is inflated:
// too many bytes in all, or an entry packed tighter than anything a user keeps. An entry whose
// directory lies about its size is still stopped as it is unpacked.
TEST_F(BackupArchiveTest, AZipBombIsRefusedOnWhatItDeclaresBeforeInflating)
{
    std::string zeros(3 << 20, '\0');
    std::string text;
    for (std::uint32_t state = 1; text.size() < zeros.size();) {
        state = state * 1664525u + 1013904223u;
        text += "0123456789abcdef"[state >> 28];
    }
    std::string lying = makeZip({ { "ok.txt", "fine" }, { "zeros.bin", zeros } }, false, "lying.zip");
    {
        // The directory says the zeros are 100 bytes.
        std::string bytes = *qk::files::read(lying);
        auto central = bytes.rfind("PK\x01\x02");
        ASSERT_NE(central, std::string::npos);
        std::uint32_t small = 100;
        std::memcpy(&bytes[central + 24], &small, 4);
        ASSERT_TRUE(qk::files::write(lying, bytes));
    }
    struct Case {
        const char* name;
        std::string archive;
        BackupArchive::Limits limits;
        const char* said; // empty: accepted
    } cases[] = {
        { "more bytes than allowed", makeZip({ { "ok.txt", "fine" }, { "zeros.bin", zeros } }, false, "big.zip"),
            { .maxBytes = 1 << 20 }, "压缩包解压后太大（超过 1 MB），手机上放不下，不能还原。" },
        { "packed too tight", makeZip({ { "ok.txt", "fine" }, { "zeros.bin", zeros } }, false, "tight.zip"),
            { .ratioFrom = 1 << 20 }, "压缩包中的 zeros.bin 解压后太大：有 3 MB，压缩后却只有 3 KB。" },
        { "texts pack far less", makeZip({ { "ok.txt", "fine" }, { "text.txt", text } }, false, "text.zip"),
            { .ratioFrom = 1 << 20 }, "" },
        { "a lying directory", lying, { .maxBytes = 1 << 20 }, "zeros.bin" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = qk::files::join(qk::Sandbox::tmp(), std::string("into-") + c.name);
        ASSERT_TRUE(qk::files::createDirectories(folder));
        auto result = BackupArchive::extract(c.archive, folder, c.limits);
        if (std::string(c.said).empty()) {
            ASSERT_TRUE(result) << result.error();
            EXPECT_EQ(qk::files::read(qk::files::join(folder, "text.txt")), text);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().message.find(c.said), std::string::npos) << result.error().message;
        EXPECT_EQ(result.error().code, BackupArchive::kRefused);
        EXPECT_TRUE(qk::files::listDeep(folder).empty());
    }
}

TEST_F(BackupArchiveTest, ARestoreReplacesFilesAndKeepsOthers)
{
    std::string folder = qk::files::join(qk::Sandbox::tmp(), "docs");
    ASSERT_TRUE(qk::files::createDirectories(qk::files::join(folder, "RecordFiles")));
    ASSERT_TRUE(qk::files::write(qk::files::join(folder, "QKSettings.plist"), "old"));
    ASSERT_TRUE(qk::files::write(qk::files::join(folder, "RecordFiles/kept.caf"), "kept"));
    auto names = BackupArchive::extract(
        makeZip({ { "QKSettings.plist", "new" }, { "RecordFiles/", "" }, { "RecordFiles\\b.caf", "b" } }), folder);
    ASSERT_TRUE(names) << names.error().message;
    EXPECT_EQ(*names, (std::vector<std::string> { "QKSettings.plist", "RecordFiles/", "RecordFiles/b.caf" }));
    EXPECT_EQ(qk::files::read(qk::files::join(folder, "QKSettings.plist")), "new");
    EXPECT_EQ(qk::files::read(qk::files::join(folder, "RecordFiles/b.caf")), "b");
    EXPECT_EQ(qk::files::read(qk::files::join(folder, "RecordFiles/kept.caf")), "kept");
    EXPECT_EQ(qk::files::list(folder), (std::vector<std::string> { "QKSettings.plist", "RecordFiles" }));
}

} // namespace
