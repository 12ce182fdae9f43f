#include "settings/BackupArchive.h"
#include "settings/tests/FileSizeLimit.h"
#include "settings/tests/ZipContents.h"

#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"

#include <gtest/gtest.h>

#include <filesystem>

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

    float process = 0;
    auto written = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    ASSERT_EQ(written.outcome, BackupArchive::Outcome::Written);
    EXPECT_EQ(process, 1.0f);
    auto entries = ziptest::contents(written.archive);
    ASSERT_TRUE(entries);
    std::map<std::string, std::string> expected { { "QKSettings.plist", "<plist/>" }, { "RecordFiles/", "" },
        { "RecordFiles/.DS_Store", "finder inside" }, { "RecordFiles/a.caf", "caf bytes" },
        { "vazodezad.db", database }, { "相册/", "" }, { "相册/图.png", "png" } };
    EXPECT_EQ(*entries, expected);

    // The Wi-Fi writer makes the same archive again, without the old one inside.
    auto again = BackupArchive::ZipFiles(qk::Sandbox::documents());
    ASSERT_TRUE(again.complete());
    EXPECT_EQ(*ziptest::contents(again.archive), expected);
}

TEST_F(BackupArchiveTest, TheMailWriterWantsTwoSubpathsTheWiFiWriterDoesNot)
{
    put("QKSettings.plist", "<plist/>");
    float process = 0.25f;
    auto mail = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    EXPECT_EQ(mail.outcome, BackupArchive::Outcome::TooFewFiles);
    EXPECT_EQ(process, 1.0f);
    EXPECT_FALSE(qk::files::exists(mail.archive));
    EXPECT_FALSE(BackupArchive::failureMessage(mail).empty());

    auto wifi = BackupArchive::ZipFiles(qk::Sandbox::documents());
    ASSERT_TRUE(wifi.complete());
    EXPECT_EQ(ziptest::contents(wifi.archive)->size(), 1u);
}

TEST_F(BackupArchiveTest, AnUnreadableFileMakesTheBackupIncompleteAndIsNamed)
{
    put("vazodezad.db", "db");
    std::filesystem::create_symlink("/nonexistent/target", qk::files::join(qk::Sandbox::documents(), "broken.db"));
    float process = 0;
    auto written = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    EXPECT_EQ(written.outcome, BackupArchive::Outcome::Incomplete);
    EXPECT_EQ(written.unreadable, std::vector<std::string> { "broken.db" });
    EXPECT_NE(BackupArchive::failureMessage(written).find("broken.db"), std::string::npos);
    // The archive still lists the file, empty.
    EXPECT_EQ(ziptest::contents(written.archive)->at("broken.db"), "");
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
    float process = 0;
    BackupArchive::Result written;
    {
        ziptest::FileSizeLimit full(4096);
        written = BackupArchive::zipforMail(qk::Sandbox::documents(), process);
    }
    EXPECT_EQ(written.outcome, BackupArchive::Outcome::CannotCreate);
    EXPECT_LT(process, 1.0f);
    EXPECT_FALSE(qk::files::exists(written.archive));
    EXPECT_FALSE(BackupArchive::failureMessage(written).empty());
}

} // namespace
