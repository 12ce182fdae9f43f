// The Wi-Fi backup and restore page reached the way a user reaches it: 设置 on the main screen,
// the tools page's settings button, the list's backup row, then the backup page's Wi-Fi rows.
// A computer's browser is played by curl on loopback, the address the page shows.
#include "LoopbackCurl.h"
#include "MainScreenStage.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "memo/SearchResults.h"
#include "memo/SearchViewController.h"
#include "notes/NotesMonthGroups.h"
#include "notes/QKVaRirViewController.h"
#include "pages/Subsystems.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/foundation/Strings.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "settings/MyHTTPConnection.h"
#include "settings/QKBackUpRestoreViewController.h"
#include "settings/QKSetBackupViewController.h"
#include "settings/SettingsRows.h"
#include "settings/tests/ZipContents.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include "platform/foundation/Clock.h"
#include "testing/FolderContents.h"
#include "testing/HostileFiles.h"
#include "testing/RunSql.h"
#include "testing/VirtualClock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <memory>

using namespace mainscreen;

namespace {

using Files = std::map<std::string, std::string>;

using qk::testing::folderContents;

// Folders a restore or an upload leaves behind: staged uploads and restore work folders.
std::vector<std::string> leftovers()
{
    std::vector<std::string> found;
    for (const auto& name : qk::files::listDeep(QKBackUpRestoreViewController::stagingFolder()))
        found.push_back("tmp/Uploads/" + name);
    for (const auto& name : qk::files::list(qk::Sandbox::home()))
        if (name.rfind("restore-", 0) == 0)
            found.push_back(name);
    return found;
}

struct WiFiStage : MainScreenStage {
    explicit WiFiStage(qk::DeviceClass device = qk::DeviceClass::Phone4,
        std::map<std::string, std::string> interfaces = { { "en0", "127.0.0.1" } })
        : MainScreenStage({ .device = device, .dateTime = "2026-05-23 10:00:00" })
    {
        registerToolsPages();
        registerSettingsPages();
        qk::NetworkInterfaces::setDeviceInterfaces(qk::Sandbox::device(), interfaces);
    }

    // 设置, the tools page's settings button, the list's row 0, then the backup page's row.
    void openWiFiPage(int backupSection)
    {
        if (!harness->find("QKSetBackupView")) {
            ASSERT_TRUE(harness->tap("btnshezhi"));
            harness->advance(1);
            ASSERT_TRUE(harness->tap("settingBtn"));
            harness->advance(1);
            ASSERT_EQ(SettingsRows::kKeys[0], "QKSETTINGS_WIFIBACKUP");
            harness->tapRow(*harness->find<qk::TableView>("tView"), { 0, 0 });
        }
        auto* backup = dynamic_cast<QKSetBackupViewController*>(app->navigation->topViewController());
        ASSERT_NE(backup, nullptr);
        harness->tapRow(*backup->backupTableView, { backupSection, 0 });
        harness->advance(1);
        ASSERT_NE(harness->find("QKBackUpRestoreView"), nullptr);
    }
    qk::Label& url() { return *harness->find<qk::Label>("labelURL"); }
    // The address the page shows, without its line feed.
    std::string base()
    {
        std::string shown = url().text();
        return shown.substr(0, shown.find('\n'));
    }
    void leave()
    {
        ASSERT_TRUE(harness->tap("PressBack"));
        harness->advance(1);
        EXPECT_EQ(harness->find("QKBackUpRestoreView"), nullptr);
        EXPECT_NE(harness->find("QKSetBackupView"), nullptr);
    }
    // Taps the restore alert's button, which leaves the page; the alert's message.
    std::string answerAlert()
    {
        auto alerts = qk::AlertView::visibleAlerts();
        if (alerts.size() != 1)
            return "<" + std::to_string(alerts.size()) + " alerts>";
        std::string message = alerts[0]->message();
        EXPECT_TRUE(harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
        harness->advance(1);
        return message;
    }
};

using Answer = CurlAnswer;

Answer upload(WiFiStage& stage, const std::string& file, const std::string& sentName)
{
    Answer answer = curl("-F 'file=@" + file + ";filename=" + sentName + "'", stage.base() + "/");
    stage.harness->advance(1);
    return answer;
}

// 带伞 on 17 May 2026, as the editor hands a memo to the store.
MemoInput umbrellaOn17May()
{
    MemoInput memo;
    memo.createSecond = 1779000000;
    memo.start = memo.end = qk::dateFrom(2026, 5, 17, 9, 0);
    memo.title = "带伞";
    memo.savedAt = memo.start;
    return memo;
}

std::vector<std::vector<std::string>> memoTitles()
{
    return QKGlobal::SelectVireCalendarBySql("select title from bmemo where memo_type = 0 order by createtime", 1);
}

TEST(WiFiBackupFlow, BackUpDownloadChangeThingsAndRestoreTheDownloadedArchive)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    MemoInput memo = umbrellaOn17May();
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
    auto& grid = *stage.root().tdCalendarView;
    stage.harness->advance(1);
    ASSERT_TRUE(grid.model().cell(17));
    EXPECT_TRUE(grid.model().cell(17)->memoDot);
    QKGlobal::SetQKSettingsValue("QKSETTINGS_LSSZ", qk::Plist("3"));
    ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());

    stage.openWiFiPage(0);
    EXPECT_EQ(stage.harness->find<qk::Label>("labelTitle")->text(), QKGlobal::GetCaptionByKey("QKSETTINGS_BACKUP"));
    ASSERT_EQ(stage.url().text().rfind("http://127.0.0.1:", 0), 0u) << stage.url().text();
    EXPECT_EQ(stage.url().text().back(), '\n');
    EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(stage.url()));
    Answer page = curl("", stage.base() + "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(QKGlobal::GetCaptionByKey("QKSETTINGS_BACKUPERRORTEXT")), std::string::npos);

    ASSERT_TRUE(stage.harness->tap("btnProcess"));
    stage.harness->advance(1);
    EXPECT_FALSE(stage.harness->find<qk::Button>("btnProcess")->isEnabled()); // one backup a visit
    EXPECT_TRUE(stage.harness->find("aindiatorView") == nullptr);
    page = curl("", stage.base() + "/");
    EXPECT_NE(page.body.find("<a href=\"quillfen_data.zip\">quillfen_data.zip</a>"), std::string::npos);
    std::string downloaded = qk::files::join(qk::Sandbox::tmp(), "downloaded.zip");
    ASSERT_EQ(curl("", stage.base() + "/quillfen_data.zip").status, 200);
    ASSERT_TRUE(qk::files::move(qk::files::join(qk::Sandbox::tmp(), "answer"), downloaded));
    auto archived = ziptest::contents(downloaded);
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->count("vazodezad.db"), 1u);
    EXPECT_EQ(archived->count("QKSettings.plist"), 1u);
    stage.leave();

    // Later: the memo is deleted and the setting changed.
    ASSERT_TRUE(BmemoStore::remove(1779000000).saved());
    QKGlobal::SetQKSettingsValue("QKSETTINGS_LSSZ", qk::Plist("6"));
    ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
    ASSERT_TRUE(memoTitles().empty());
    stage.harness->advance(1);
    EXPECT_FALSE(grid.model().cell(17)->memoDot);

    stage.openWiFiPage(2);
    EXPECT_EQ(stage.harness->find<qk::Label>("labelTitle")->text(), QKGlobal::GetCaptionByKey("QKSETTINGS_RESTORE"));
    EXPECT_TRUE(stage.harness->find("btnProcess") == nullptr); // hidden in restore mode
    Answer form = curl("", stage.base() + "/");
    EXPECT_NE(form.body.find("<input type=\"file\" name=\"file\" id=\"file\" />"), std::string::npos);
    EXPECT_EQ(upload(stage, downloaded, "quillfen_data.zip").status, 200);
    EXPECT_EQ(stage.answerAlert(), QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK"));
    EXPECT_EQ(stage.harness->find("QKBackUpRestoreView"), nullptr); // the alert's button left the page

    EXPECT_EQ(memoTitles(), (std::vector<std::vector<std::string>> { { "带伞" } }));
    // The month grid under the pages marks the restored memo's day without being turned.
    EXPECT_TRUE(grid.model().cell(17)->memoDot);
    stage.app->navigation->popToRootViewController(qk::Animated::No);
    stage.harness->advance(1);
    stage.harness->saveScreenshot("wifi-restored-grid");
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("QKSETTINGS_LSSZ").string(), "3");
    // The next save writes the restored settings, not the ones loaded before.
    QKGlobal::SetQKSettingsValue("QKSETTINGS_ZSR", qk::Plist("1"));
    ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
    qk::Plist stored = qk::Plist::readFile(qk::files::join(qk::Sandbox::documents(), "QKSettings.plist"));
    EXPECT_EQ(stored.get("QKSETTINGS_LSSZ").string(), "3");
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "quillfen_data.zip")));
    EXPECT_TRUE(leftovers().empty());
}

// A 2 GB recording in Documents, beside a FIFO: the backup is offered without them, and the page
// names both, each list on its line. The recording used to fail the whole backup. Only the memo
// database itself that large fails it, and the page says why.
TEST(WiFiBackupFlow, ABackupLeavesOutAFileTooBigAndSaysSoOnlyADatabaseTooBigFailsIt)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    std::string documents = qk::Sandbox::documents();
    ASSERT_TRUE(qk::files::createDirectories(qk::files::join(documents, "RecordFiles")));
    ASSERT_TRUE(qk::HostileFiles::putSparseFile(qk::files::join(documents, "RecordFiles/long.caf")));
    ASSERT_TRUE(
        qk::HostileFiles::putInPlaceOfAFile(qk::files::join(documents, "pipe"), qk::HostileFiles::NotAFile::Fifo));
    stage.openWiFiPage(0);
    ASSERT_TRUE(stage.harness->tap("btnProcess"));
    stage.harness->advance(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(),
        "以下不是文件或文件夹，没有备份：pipe\n以下文件太大（超过 1 GB），没有备份：RecordFiles/long.caf");
    stage.harness->saveScreenshot("wifi-backup-too-big");
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness->advance(1);
    ASSERT_EQ(curl("", stage.base() + "/quillfen_data.zip").status, 200);
    auto archived = ziptest::contents(qk::files::join(qk::Sandbox::tmp(), "answer"));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->count("RecordFiles/long.caf") + archived->count("pipe"), 0u);
    EXPECT_EQ(archived->count("vazodezad.db"), 1u);

    // The database grown past the limit (a hole at its end; SQLite reads its pages by its header),
    // on the next visit: a visit makes one backup.
    stage.leave();
    std::string database = QKGlobal::UserDatabasePath();
    auto size = qk::files::size(database);
    ASSERT_TRUE(size);
    ASSERT_EQ(::truncate(database.c_str(), off_t(std::uint64_t(2) << 30)), 0);
    stage.openWiFiPage(0);
    ASSERT_TRUE(stage.harness->tap("btnProcess"));
    stage.harness->advance(1);
    alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "备份失败");
    EXPECT_EQ(alerts[0]->message(), "记事数据库 vazodezad.db 太大（超过 1 GB），无法备份。");
    stage.harness->saveScreenshot("wifi-backup-database-too-big");
    ASSERT_EQ(::truncate(database.c_str(), off_t(*size)), 0);
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness->advance(1);
    EXPECT_EQ(curl("", stage.base() + "/").body.find("<a href=\"quillfen_data.zip\">"), std::string::npos);
    stage.leave();
}

// A FIFO and a link to /dev/zero in Documents: the backup is offered without them and the page
// says which it left out. The FIFO used to hold the backup, and the program's end after it, for
// ever; the link grew the archive without end.
TEST(WiFiBackupFlow, ABackupLeavesOutWhatIsNoFileAndSaysSo)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(qk::HostileFiles::putFifoAndZeroes(qk::Sandbox::documents(), "pipe", "zero.db"));
    stage.openWiFiPage(0);
    ASSERT_TRUE(stage.harness->tap("btnProcess"));
    stage.harness->advance(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "以下不是文件或文件夹，没有备份：pipe、zero.db");
    stage.harness->saveScreenshot("wifi-backup-left-out");
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness->advance(1);
    EXPECT_NE(curl("", stage.base() + "/").body.find("<a href=\"quillfen_data.zip\">"), std::string::npos);
    ASSERT_EQ(curl("", stage.base() + "/quillfen_data.zip").status, 200);
    auto archived = ziptest::contents(qk::files::join(qk::Sandbox::tmp(), "answer"));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->count("pipe") + archived->count("zero.db"), 0u);
    EXPECT_EQ(archived->count("vazodezad.db"), 1u);
    stage.leave();
}

// A mail backup that fails leaves no archive in Documents, where the Wi-Fi backup page would
// offer it as a backup.
TEST(WiFiBackupFlow, AFailedMailBackupLeavesNoArchiveToOffer)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    std::string documents = qk::Sandbox::documents();
    std::filesystem::create_symlink("/nonexistent/target", qk::files::join(documents, "broken.db"));
    stage.openWiFiPage(0);
    stage.leave();
    auto* backup = dynamic_cast<QKSetBackupViewController*>(stage.app->navigation->topViewController());
    ASSERT_NE(backup, nullptr);
    stage.harness->tapRow(*backup->backupTableView, { 1, 0 });
    stage.harness->advance(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "备份失败");
    EXPECT_NE(alerts[0]->message().find("broken.db"), std::string::npos) << alerts[0]->message();
    EXPECT_FALSE(qk::files::exists(qk::files::join(documents, "quillfen_data.zip")));
    ASSERT_TRUE(stage.harness->tap("关闭"));
    stage.harness->advance(1);
    stage.openWiFiPage(0);
    EXPECT_EQ(curl("", stage.base() + "/").body.find("<a href=\"quillfen_data.zip\">"), std::string::npos);
    stage.leave();
}

// An upload larger than the restore takes is refused before a byte of it is read; the browser
// may show no more than the status, so the phone says why. It used to say nothing.
TEST(WiFiBackupFlow, AnUploadLargerThanTheRestoreTakesIsNamedOnThePhone)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    std::string large = qk::files::join(qk::Sandbox::tmp(), "large.zip");
    ASSERT_TRUE(qk::HostileFiles::putSparseFile(large, MyHTTPConnection::kUploadLimit));
    stage.openWiFiPage(2);
    Files before = folderContents(qk::Sandbox::documents());
    EXPECT_EQ(curl("-H 'Expect: 100-continue' -F 'file=@" + large + ";filename=quillfen_data.zip'", stage.base() + "/")
                  .status,
        413);
    stage.harness->advance(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(),
        QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED")
            + "\n上传的文件太大（超过 1 GB），不是本程序做的备份，不能还原。");
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness->advance(1);
    EXPECT_NE(stage.harness->find("QKBackUpRestoreView"), nullptr); // another upload may follow
    EXPECT_EQ(folderContents(qk::Sandbox::documents()), before);
    EXPECT_TRUE(leftovers().empty());
    qk::files::remove(large);
    stage.leave();
}

// A browser may send its upload in chunks and announce any length: the bytes are counted as they
// come, and past what the restore takes the upload is cut off, what was staged of it goes, and the
// phone says why. One that announced 300 bytes used to be written on past a gigabyte.
TEST(WiFiBackupFlow, AnUploadSentInChunksIsCountedAsItComes)
{
    constexpr std::uint64_t kLargest = 64 << 10;
    struct SmallerArchives {
        SmallerArchives() { MyHTTPConnection::setLargestArchive(kLargest); }
        ~SmallerArchives() { MyHTTPConnection::setLargestArchive(0); }
    } smaller;
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openWiFiPage(2);
    std::string base = stage.base();
    int port = std::atoi(base.c_str() + base.rfind(':') + 1);
    Files before = folderContents(qk::Sandbox::documents());

    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    // Only a fault would hold a send: the server reads on until it cuts the upload off.
    timeval bound { .tv_sec = 10, .tv_usec = 0 };
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    auto chunk = [](const std::string& bytes) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
        return size + bytes + "\r\n";
    };
    std::string sending = "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
                          "Content-Length: 300\r\nTransfer-Encoding: chunked\r\n\r\n"
        + chunk("--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"quillfen_data.zip\"\r\n"
                "Content-Type: application/zip\r\n\r\n");
    for (int piece = 0; piece < 32; ++piece)
        sending += chunk(std::string(32 << 10, 'z'));
    std::uint64_t sent = 0;
    while (sent < sending.size()) {
        auto wrote = ::send(client, sending.data() + sent, sending.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            break; // the server has let the upload go
        sent += std::uint64_t(wrote);
    }
    EXPECT_TRUE(qk::testing::pumpUntil([] { return !qk::AlertView::visibleAlerts().empty(); }));
    ::close(client);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(),
        QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED") + "\n上传的文件太大（超过 "
            + BackupArchive::sizeText(kLargest) + "），不是本程序做的备份，不能还原。");
    EXPECT_TRUE(qk::testing::pumpUntil([] { return leftovers().empty(); })) << leftovers().size();
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness->advance(1);
    EXPECT_NE(stage.harness->find("QKBackUpRestoreView"), nullptr); // another upload may follow
    EXPECT_EQ(folderContents(qk::Sandbox::documents()), before);
    stage.leave();
}

// Anyone on the network can reach the page's address: the memos and the settings (with the
// passcode) never leave by it, only the archive the download page lists.
TEST(WiFiBackupFlow, BothPagesServeNothingOfDocumentsButTheListedArchive)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    std::string documents = qk::Sandbox::documents();
    for (const char* name : { "vazodezad.db", "QKSettings.plist", "classification.plist" }) {
        if (!qk::files::exists(qk::files::join(documents, name))) {
            ASSERT_TRUE(qk::files::write(qk::files::join(documents, name), "<plist/>"));
        }
    }
    const char* refused[] = { "/vazodezad.db", "/QKSettings.plist", "/classification.plist" };

    stage.openWiFiPage(0);
    ASSERT_TRUE(stage.harness->tap("btnProcess"));
    stage.harness->advance(1);
    for (const char* path : refused)
        EXPECT_EQ(curl("", stage.base() + path).status, 404) << "download page " << path;
    EXPECT_EQ(curl("", stage.base() + "/vazodezad.db%00.jpg").status, 400);
    std::string archive = *qk::files::read(qk::files::join(documents, "quillfen_data.zip"));
    Answer slice = curl("-H 'Range: bytes=10-109'", stage.base() + "/quillfen_data.zip");
    EXPECT_EQ(slice.status, 206);
    EXPECT_TRUE(slice.body == archive.substr(10, 100));
    EXPECT_EQ(curl("", stage.base() + "/quillfen_data.zip").body.size(), archive.size());
    stage.leave();

    stage.openWiFiPage(2);
    for (const char* path : refused)
        EXPECT_EQ(curl("", stage.base() + path).status, 404) << "upload page " << path;
    EXPECT_EQ(curl("", stage.base() + "/quillfen_data.zip").status, 404);
    EXPECT_EQ(curl("", stage.base() + "/vazodezad.db%00.jpg").status, 400);
    EXPECT_NE(curl("", stage.base() + "/").body.find("<input type=\"file\""), std::string::npos);
    stage.leave();
}

TEST(WiFiBackupFlow, APictureATruncatedZipAndAClimbingZipChangeNothing)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(10); // the main screen's own upgrades are done
    std::string documents = qk::Sandbox::documents();
    std::string good = ziptest::makeZip({ { "vazodezad.db", *qk::files::read(QKGlobal::UserDatabasePath()) } });
    std::string whole = *qk::files::read(good);
    std::string truncated = qk::files::join(qk::Sandbox::tmp(), "cut.zip");
    ASSERT_TRUE(qk::files::write(truncated, whole.substr(0, whole.size() / 2)));
    std::string picture = qk::files::join(qk::Sandbox::tmp(), "photo.png");
    ASSERT_TRUE(qk::files::write(picture, "\x89PNG\r\n\x1a\n not really a zip"));
    std::string climbing
        = ziptest::makeZip({ { "vazodezad.db", whole }, { "../escaped.txt", "out" } }, false, "climbing.zip");

    struct Case {
        std::string file, sentName;
        const char* said; // the reason, after the failure caption
    } cases[] = { { picture, "photo.png", "上传的文件不是 zip 压缩包，不是本程序的备份。" },
        { truncated, "quillfen_data.zip", "上传的压缩包不完整或已损坏，请重新上传。" },
        { climbing, "backup.zip", "压缩包中的文件名“../escaped.txt”指向备份以外的地方，这不是本程序的备份。" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentName);
        stage.openWiFiPage(2);
        Files before = folderContents(documents);
        EXPECT_EQ(upload(stage, c.file, c.sentName).status, 200);
        // The same name again while the alert is up is not taken, and its browser is told.
        EXPECT_EQ(upload(stage, c.file, c.sentName).status, 409);
        // The refused restore left Documents as it was (leaving then runs the page's repair).
        EXPECT_EQ(folderContents(documents), before);
        EXPECT_EQ(stage.answerAlert(), QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED") + "\n" + c.said);
        EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::home(), "escaped.txt")));
        EXPECT_TRUE(leftovers().empty());
    }
}

// A backup whose file stands where Documents has the voice memos' folder: the folder stays, the
// rest comes in, and the alert names what was left out. A database that brings a trigger is
// refused with the reason, and the memos written afterwards stay.
TEST(WiFiBackupFlow, ARestoreKeepsWhatItCannotReplaceAndRefusesAForeignDatabase)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(10); // the main screen's own upgrades are done
    std::string documents = qk::Sandbox::documents();
    ASSERT_TRUE(qk::files::createDirectories(qk::files::join(documents, "RecordFiles")));
    ASSERT_TRUE(qk::files::write(qk::files::join(documents, "RecordFiles/voice.caf"), "voice"));
    QKGlobal::CloseDataBase();
    std::string database = qk::files::join(qk::Sandbox::tmp(), "backup.db");
    ASSERT_TRUE(qk::files::copy(QKGlobal::UserDatabasePath(), database));
    qk::testing::runSql(database,
        "insert into bmemo(createtime,time,memo_type,title) values(1779000000000,1779000000000,0,'备份里的')");

    stage.openWiFiPage(2);
    std::string plainFile = ziptest::makeZip(
        { { "vazodezad.db", *qk::files::read(database) }, { "RecordFiles", "a plain file" } }, false, "one.zip");
    EXPECT_EQ(upload(stage, plainFile, "one.zip").status, 200);
    std::string message = stage.answerAlert();
    EXPECT_EQ(message.rfind(QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK"), 0), 0u) << message;
    EXPECT_NE(message.find("RecordFiles"), std::string::npos) << message;
    EXPECT_EQ(qk::files::read(qk::files::join(documents, "RecordFiles/voice.caf")), "voice");
    EXPECT_EQ(memoTitles(), (std::vector<std::vector<std::string>> { { "备份里的" } }));

    qk::testing::runSql(database, "create trigger wipe after insert on bmemo begin delete from bmemo; end");
    std::string withTrigger = ziptest::makeZip({ { "vazodezad.db", *qk::files::read(database) } }, false, "two.zip");
    stage.openWiFiPage(2);
    Files before = folderContents(documents);
    EXPECT_EQ(upload(stage, withTrigger, "two.zip").status, 200);
    EXPECT_EQ(folderContents(documents), before);
    message = stage.answerAlert();
    EXPECT_EQ(message.rfind(QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED"), 0), 0u) << message;
    EXPECT_NE(message.find("触发器"), std::string::npos) << message;
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime,time,memo_type,title) values(1779000001000,1779000001000,0,'之后写的')"));
    EXPECT_EQ(memoTitles().size(), 2u);
    EXPECT_TRUE(leftovers().empty());
}

// The month's cells as the grid decides them: day, second line and memo dot.
std::vector<std::string> monthCells(const TdCalendarView& grid)
{
    std::vector<std::string> cells;
    for (const auto& cell : grid.model().cells())
        cells.push_back(std::to_string(cell.day) + " " + cell.text.text + (cell.memoDot ? " •" : ""));
    return cells;
}

// A backup whose memo table names a collation this program lacks and has no rowid: restored as it
// was, the grid lost its festivals and memo dots and the search found nothing. Through the page,
// the restore brings the rows into the program's own table, and the memo saved afterwards is
// stored, marked and found.
TEST(WiFiBackupFlow, ARestoredDatabaseBringsItsRowsButNotItsSchema)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(10); // the main screen's own upgrades are done
    MemoInput memo = umbrellaOn17May();
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
    auto& grid = *stage.root().tdCalendarView;
    stage.harness->advance(1);
    auto cellsBefore = monthCells(grid);
    ASSERT_TRUE(grid.model().cell(17)->memoDot);

    QKGlobal::CloseDataBase();
    std::string database = qk::files::join(qk::Sandbox::tmp(), "backup.db");
    ASSERT_TRUE(qk::files::copy(QKGlobal::UserDatabasePath(), database));
    std::string hostile = UserDatabaseTables::createStatement(UserDatabaseTables::kBmemo);
    hostile.replace(hostile.find("[title] varchar"), 15, "[title] varchar COLLATE NOCASE");
    hostile.replace(0, std::string("CREATE TABLE [bmemo]").size(), "CREATE TABLE hostile");
    qk::testing::runSql(database,
        hostile + " WITHOUT ROWID; insert into hostile select " + BmemoColumn::list()
            + " from bmemo; drop table bmemo; alter table hostile rename to bmemo; "
              "create index bmemo_cycle_start on bmemo(title); PRAGMA writable_schema=1; "
              "update sqlite_master set sql=replace(sql, 'NOCASE', 'qk_elsewhere') where tbl_name='bmemo';");
    ASSERT_TRUE(BmemoStore::remove(1779000000).saved());

    stage.openWiFiPage(2);
    std::string archive = ziptest::makeZip({ { "vazodezad.db", *qk::files::read(database) } }, false, "hostile.zip");
    EXPECT_EQ(upload(stage, archive, "hostile.zip").status, 200);
    std::string message = stage.answerAlert();
    EXPECT_EQ(message, QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK"));
    EXPECT_EQ(memoTitles(), (std::vector<std::vector<std::string>> { { "带伞" } }));
    stage.harness->advance(1);
    EXPECT_EQ(monthCells(grid), cellsBefore);

    memo.createSecond = 1779100000;
    memo.content = "还原之后写的";
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
    EXPECT_EQ(memoTitles(), (std::vector<std::vector<std::string>> { { "带伞" }, { "带伞" } }));
    auto found = SearchResults::find("带伞", 1780000000);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->content.str() + "|" + found[1]->content.str(), "|还原之后写的");
    EXPECT_TRUE(leftovers().empty());
}

// Two computers upload at once: one backup is restored, and the other's browser is told that its
// upload was not taken (it used to get 200 and its upload vanished).
TEST(WiFiBackupFlow, OfTwoUploadsAtOnceOneIsRestoredAndTheOtherIsToldSo)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(10); // the main screen's own upgrades are done
    std::string backup = ziptest::makeZip({ { "vazodezad.db", *qk::files::read(QKGlobal::UserDatabasePath()) } });
    stage.openWiFiPage(2);
    std::string address = stage.base() + "/";
    auto first = std::async(
        std::launch::async, [&] { return curl("-F 'file=@" + backup + ";filename=one.zip'", address, "answer-one"); });
    auto second = std::async(
        std::launch::async, [&] { return curl("-F 'file=@" + backup + ";filename=two.zip'", address, "answer-two"); });
    std::vector<Answer> answers { first.get(), second.get() };
    stage.harness->advance(1);
    std::sort(answers.begin(), answers.end(), [](const Answer& a, const Answer& b) { return a.status < b.status; });
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[1].status, 409);
    EXPECT_NE(answers[1].body.find("正在还原另一个"), std::string::npos) << answers[1].body;
    EXPECT_EQ(stage.answerAlert(), QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK"));
    EXPECT_TRUE(leftovers().empty());
}

// Memos this program saved, dated before the stage's 23 May 2026, as an older version kept them.
struct OlderMemo {
    std::int64_t createSecond;
    int month, day, hour;
    std::string title;
};
const OlderMemo kOlderMemos[] = {
    { 1779000000, 5, 17, 9, "带伞" },
    { 1777000000, 5, 8, 8, "体检" },
    { 1775000000, 4, 2, 14, "周会" },
    { 1776000000, 4, 20, 7, "丢失" },
};

// The user database with kOlderMemos saved in it, copied aside; the live one keeps none of them.
std::string databaseWithOlderMemos()
{
    for (const auto& older : kOlderMemos) {
        MemoInput memo;
        memo.createSecond = older.createSecond;
        memo.start = memo.end = memo.savedAt = qk::dateFrom(2026, older.month, older.day, older.hour, 0);
        memo.title = older.title;
        EXPECT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
    }
    QKGlobal::CloseDataBase();
    std::string database = qk::files::join(qk::Sandbox::tmp(), "older.db");
    EXPECT_TRUE(qk::files::copy(QKGlobal::UserDatabasePath(), database));
    for (const auto& older : kOlderMemos)
        EXPECT_TRUE(BmemoStore::remove(older.createSecond).saved());
    return database;
}

// How an older version's file differs: no column country, or the first nine columns only. In both,
// 丢失 has lost its time and 体检 (where there is a month column) has the month 13.
struct OlderShape {
    const char* name;
    const char* sql;
    const char* mended; // what the alert says of it; empty for nothing
};
const OlderShape kOlderShapes[] = {
    { "without country",
        "ALTER TABLE bmemo DROP COLUMN country; UPDATE bmemo SET smonth=12 WHERE createtime=1777000000000; "
        "UPDATE bmemo SET time=NULL, smonth=12 WHERE createtime=1776000000000;",
        "有 1 条记事的日期或时间无效，已按另一项改正。" },
    { "nine columns",
        "CREATE TABLE old (createtime long PRIMARY KEY,[time] long,[memo_type] integer,[title] varchar,"
        "[content] varchar,[icon] varchar,[file] varchar,[pictures] varchar,[records] varchar); "
        "INSERT INTO old SELECT createtime,time,memo_type,title,content,icon,file,pictures,records FROM bmemo; "
        "DROP TABLE bmemo; ALTER TABLE old RENAME TO bmemo; UPDATE bmemo SET time=NULL WHERE createtime=1776000000000;",
        "" },
};
// 丢失, with neither a date nor a time, is kept on the day it was made (12 April); it used to be
// left out of the restore.
constexpr const char* kPlaced
    = "有 1 条记事的日期和时间都无效，已放在记事建立的那天还原（不知道哪天建立的，放在今天）。";

std::string olderBackup(const std::string& database, const OlderShape& shape)
{
    std::string older = qk::files::join(qk::Sandbox::tmp(), "shaped.db");
    qk::files::remove(older);
    EXPECT_TRUE(qk::files::copy(database, older));
    qk::testing::runSql(older, shape.sql);
    return ziptest::makeZip({ { "vazodezad.db", *qk::files::read(older) } }, false, "older.zip");
}

// The 记事 list as it shows: each month's header, then its titles.
std::vector<std::string> notesShown(const QKVaRirViewController& list, std::int64_t now)
{
    std::vector<std::string> shown;
    for (const auto& group : list.bmemoArray()) {
        shown.push_back("[" + NotesMonthGroups::headerText(group.front(), now) + "]");
        for (const auto& note : group)
            shown.push_back(note.row.title.str());
    }
    return shown;
}

// Launched with the memo book's and the notes' pages, past the main screen's own upgrades.
bool launchWithTheNotes(WiFiStage& stage)
{
    registerMemoBook();
    registerNotesPages();
    if (!stage.launch())
        return false;
    stage.harness->advance(10);
    return true;
}

// The 记事 list, from the main screen's memo button and its list.
QKVaRirViewController* openNotes(WiFiStage& stage)
{
    stage.app->navigation->popToRootViewController(qk::Animated::No);
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->tap("btnruredur"));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->tap("OpenTixing"));
    stage.harness->advance(1);
    return dynamic_cast<QKVaRirViewController*>(stage.app->navigation->topViewController());
}

// 搜索, from the 记事 list on top, finds each title once.
void expectSearchFindsEach(WiFiStage& stage, std::initializer_list<const char*> titles)
{
    ASSERT_TRUE(stage.harness->tap("searchAction"));
    stage.harness->advance(1);
    auto* search = dynamic_cast<SearchViewController*>(stage.app->navigation->topViewController());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(stage.harness->tap("txtFieldView"));
    std::size_t typed = 0;
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        for (; typed > 0; --typed)
            stage.harness->press(qk::Key::Backspace);
        stage.harness->type(title);
        typed = qk::utf8::length(title);
        stage.harness->advance(1);
        ASSERT_EQ(search->txtArray().size(), 1u);
        EXPECT_EQ(search->txtArray()[0]->title, title);
    }
    stage.app->navigation->popToRootViewController(qk::Animated::No);
    stage.harness->advance(1);
}

// An older version's backup, without the column country or with nine columns, restored: every memo
// it reports restored shows in the 记事 list under its month, on its day of the grid and in the
// search, and the next memo saved goes in beside them. It used to say 数据已经还原 and show none.
TEST(WiFiBackupFlow, AnOlderBackupsMemosShowInTheNotesOnTheirDayAndInTheSearch)
{
    WiFiStage stage;
    ASSERT_TRUE(launchWithTheNotes(stage));
    std::string database = databaseWithOlderMemos();
    auto& grid = *stage.root().tdCalendarView;
    std::int64_t now = std::int64_t(qk::now().time_since_epoch().count());
    std::int64_t saved = 1779200000;
    for (const auto& shape : kOlderShapes) {
        SCOPED_TRACE(shape.name);
        stage.openWiFiPage(2);
        EXPECT_EQ(upload(stage, olderBackup(database, shape), "older.zip").status, 200);
        std::string message = stage.answerAlert();
        EXPECT_EQ(message.rfind(QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK"), 0), 0u) << message;
        EXPECT_EQ(message.find(shape.mended) != std::string::npos, true) << message;
        EXPECT_NE(message.find(kPlaced), std::string::npos) << message;
        stage.app->navigation->popToRootViewController(qk::Animated::No);
        stage.harness->advance(1);

        // On their days of the grid (May 2026).
        EXPECT_TRUE(grid.model().cell(17)->memoDot);
        EXPECT_TRUE(grid.model().cell(8)->memoDot);

        // The 记事 list, from the memo button's list.
        auto* notes = openNotes(stage);
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notesShown(*notes, now),
            (std::vector<std::string> { "[本月]", "带伞", "体检", "[2026年4月]", "丢失", "周会" }));

        // 搜索 finds each of them.
        expectSearchFindsEach(stage, { "带伞", "体检", "周会", "丢失" });

        // A memo saved after the restore is stored, and found with the restored ones.
        MemoInput memo = umbrellaOn17May();
        memo.createSecond = ++saved;
        memo.content = "还原之后写的";
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
        EXPECT_EQ(SearchResults::find("带伞", now).size(), 2u);
        EXPECT_TRUE(leftovers().empty());
    }
}

// `database` (databaseWithOlderMemos) as a table that got its column country by ALTER TABLE ...
// ADD COLUMN (NULL in every row), 带伞's type NULL, 体检's type and region blank, 周会 of type 7
// and 丢失's time on the day before its date.
std::string olderBackupWithEmptyColumns(const std::string& database)
{
    std::int64_t dayBefore = std::int64_t(qk::dateFrom(2026, 4, 19, 7, 0).timeIntervalSince1970()) * 1000;
    std::string sql = "ALTER TABLE bmemo DROP COLUMN country; ALTER TABLE bmemo ADD COLUMN country integer; "
                      "UPDATE bmemo SET memo_type=NULL WHERE createtime=1779000000000; "
                      "UPDATE bmemo SET memo_type='', country=' ' WHERE createtime=1777000000000; "
                      "UPDATE bmemo SET memo_type=7 WHERE createtime=1775000000000; "
                      "UPDATE bmemo SET time="
        + std::to_string(dayBefore) + " WHERE createtime=1776000000000;";
    return olderBackup(database, { "country added later", sql.c_str(), "" });
}

// `database` (databaseWithOlderMemos) with the region of a festival (7) on 带伞 and 周会, and 周会
// of type 7.
std::string olderBackupWithRegions(const std::string& database)
{
    return olderBackup(database,
        { "regions",
            "UPDATE bmemo SET country=7 WHERE createtime IN (1779000000000, 1775000000000); "
            "UPDATE bmemo SET memo_type=7 WHERE createtime=1775000000000;",
            "" });
}

// Backups whose memos showed nowhere as they were, restored: each memo shows in the 记事 list under
// its month, on its day of the grid and in the search, its row on the day of its header; so after a
// memo saved next to them, and after a relaunch. The alert counts each kind. Both used to say
// 数据已经还原 and show none of them: an older version's table that got its column country by
// ALTER TABLE ... ADD COLUMN (NULL in every row it held), with a type left NULL (带伞) or blank
// (体检), a type the memo table never holds (周会, 7) and a time a day before its date (丢失); and
// memos carrying the region of a festival.
TEST(WiFiBackupFlow, EmptyTypesARegionAddedLaterAndAnUnknownTypeShowInTheNotesAndTheSearch)
{
    struct Case {
        const char* name;
        std::string (*backup)(const std::string& database);
        std::string counted; // the alert's lines after its first
        std::vector<std::string> notes;
    } cases[] = {
        { "an older version's empty columns", olderBackupWithEmptyColumns,
            "\n有 4 条记事缺少类型等项目（旧版本没有记下），已按新记事补上。"
            "\n有 1 条记事的类型本程序不认识，已作为普通记事还原。"
            "\n有 1 条记事的日期和时间不在同一天，已按日期改正时间。",
            { "[本月]", "带伞", "体检", "[2026年4月]", "丢失", "周会" } },
        { "memos in a festival's region", olderBackupWithRegions,
            "\n有 1 条记事的类型本程序不认识，已作为普通记事还原。"
            "\n有 2 条记事标着只有节日才有的地区，已作为自己的记事还原。",
            { "[本月]", "带伞", "体检", "[2026年4月]", "丢失", "周会" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WiFiStage stage;
        ASSERT_TRUE(launchWithTheNotes(stage));
        std::string archive = c.backup(databaseWithOlderMemos());
        stage.openWiFiPage(2);
        EXPECT_EQ(upload(stage, archive, "older.zip").status, 200);
        EXPECT_EQ(stage.answerAlert(), QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK") + c.counted);

        std::int64_t now = std::int64_t(qk::now().time_since_epoch().count());
        auto expectEveryMemoShown = [&](std::vector<std::string> notesExpected) {
            stage.app->navigation->popToRootViewController(qk::Animated::No);
            stage.harness->advance(1);
            auto& grid = *stage.root().tdCalendarView;
            EXPECT_TRUE(grid.model().cell(17)->memoDot);
            EXPECT_TRUE(grid.model().cell(8)->memoDot);
            auto* notes = openNotes(stage);
            ASSERT_NE(notes, nullptr);
            EXPECT_EQ(notesShown(*notes, now), notesExpected);
            // The row's time and the countdown fall on the day its header and the grid show.
            for (const auto& group : notes->bmemoArray())
                for (const auto& note : group)
                    EXPECT_EQ(qk::components(qk::Date(double(note.row.startSecond))).civilDate(), note.row.start)
                        << note.row.title.str();
            expectSearchFindsEach(stage, { "带伞", "体检", "周会", "丢失" });
        };
        expectEveryMemoShown(c.notes);

        // A memo saved next to them goes in, and the restored ones stay.
        MemoInput memo = umbrellaOn17May();
        memo.createSecond = 1779200000;
        memo.start = memo.end = qk::dateFrom(2026, 5, 20, 9, 0);
        memo.title = "还原之后写的";
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(memo)).saved());
        std::vector<std::string> withSaved = c.notes;
        withSaved.insert(withSaved.begin() + 1, "还原之后写的");
        expectEveryMemoShown(withSaved);

        // And after a relaunch.
        stage.harness->advance(1);
        stage.harness.reset();
        QKGlobal::ResetGlobalDictionaries();
        qk::testing::AppHarness::Options host;
        host.dateTime = "2026-05-23 10:00:00";
        stage.harness = std::make_unique<qk::testing::AppHarness>(
            [&stage] { return stage.app = std::make_shared<MainScreenApp>(); }, host);
        ASSERT_TRUE(stage.launch());
        expectEveryMemoShown(withSaved);
        EXPECT_TRUE(leftovers().empty());
    }
}

// The restore's alert on the smallest, a middle and the largest screen, in both scripts: older
// backups restored with what was mended, filled and left out, and a zip bomb refused with what
// was found.
TEST(WiFiBackupFlow, TheRestoresMessagesOnBothScreensInBothScripts)
{
    for (auto [device, size] : { std::pair { qk::DeviceClass::Phone35, "320x480" },
             std::pair { qk::DeviceClass::Phone47, "375x667" }, std::pair { qk::DeviceClass::Phone55, "414x736" } }) {
        for (int script : { 0, 1 }) {
            SCOPED_TRACE(std::string(size) + (script ? " traditional" : " simplified"));
            WiFiStage stage(device);
            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
            ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
            ASSERT_TRUE(stage.launch());
            stage.harness->advance(10);
            std::string database = databaseWithOlderMemos();
            std::string older = olderBackup(database, kOlderShapes[0]);
            std::string filled = olderBackupWithEmptyColumns(database);
            std::string bomb = ziptest::makeZip({ { "vazodezad.db", *qk::files::read(QKGlobal::UserDatabasePath()) },
                                                    { "zeros.bin", std::string(std::size_t(40) << 20, '\0') } },
                false, "bomb.zip");
            std::string name = std::string(size) + (script ? "-ft" : "");
            for (auto [archive, shot] :
                { std::pair { older, "restored" }, std::pair { filled, "filled" }, std::pair { bomb, "refused" } }) {
                stage.openWiFiPage(2);
                EXPECT_EQ(upload(stage, archive, std::string(shot) + ".zip").status, 200);
                ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
                stage.harness->saveScreenshot("wifi-" + std::string(shot) + "-alert-" + name);
                stage.answerAlert();
            }
        }
    }
}

// The files of a backup taken while a save was half-way: the database with its rollback journal,
// or with a write-ahead log whose writes were not yet in the database.
std::vector<std::pair<std::string, std::string>> takenMidSave(const std::string& database, bool wal)
{
    std::string copy = qk::files::join(qk::Sandbox::tmp(), "mid-save.db");
    for (const char* suffix : { "", "-journal", "-wal", "-shm" })
        qk::files::remove(copy + suffix);
    EXPECT_TRUE(qk::files::copy(database, copy));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    std::string sql = wal ? "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                            "insert into bmemo(createtime,time,memo_type,title,content) "
                            "values(1779100000000,1779100000000,0,'半途',hex(randomblob(200000)));"
                          : "PRAGMA cache_size=1; BEGIN; update bmemo set content=hex(randomblob(3000));";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::vector<std::pair<std::string, std::string>> files { { "vazodezad.db", *qk::files::read(copy) } };
    std::string sidecar = wal ? "-wal" : "-journal";
    files.emplace_back("vazodezad.db" + sidecar, qk::files::read(copy + sidecar).value_or(""));
    EXPECT_GT(files.back().second.size(), 0u);
    sqlite3_close_v2(db);
    return files;
}

// Each refused backup says what was found, in a user's words, and changes nothing; a memo table
// spelt in capitals is the memo table (SQLite's names heed no case) and comes in. They used to be
// "不是完整的备份" (a zip bomb, a memo of 100 MB of one character), "没有记事表" and "已损坏" (a
// backup taken half-way through a save).
TEST(WiFiBackupFlow, ARefusedBackupSaysWhatWasFound)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(10); // the main screen's own upgrades are done
    std::string documents = qk::Sandbox::documents();
    QKGlobal::CloseDataBase();
    std::string current = qk::files::join(qk::Sandbox::tmp(), "current.db");
    ASSERT_TRUE(qk::files::copy(QKGlobal::UserDatabasePath(), current));
    std::string database = *qk::files::read(current);
    std::string hugeMemo = qk::files::join(qk::Sandbox::tmp(), "huge.db");
    ASSERT_TRUE(qk::files::copy(current, hugeMemo));
    qk::testing::runSql(hugeMemo,
        "insert into bmemo(createtime,time,memo_type,title,content) values(1779000000000,1779000000000,0,'长',"
        "replace(hex(zeroblob(50000000)),'0','a'))");
    std::string capitals = qk::files::join(qk::Sandbox::tmp(), "capitals.db");
    ASSERT_TRUE(qk::files::copy(current, capitals));
    qk::testing::runSql(capitals,
        "insert into bmemo(createtime,time,memo_type,title) values(1779000000000,1779000000000,0,'大写表里的'); "
        "ALTER TABLE bmemo RENAME TO memos; ALTER TABLE memos RENAME TO BMEMO;");

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string said; // after the failure caption; empty: restored
        std::vector<std::vector<std::string>> memos = {}; // restored
    } cases[] = {
        { "a zip bomb", { { "vazodezad.db", database }, { "zeros.bin", std::string(std::size_t(40) << 20, '\0') } },
            "压缩包中的 zeros.bin 解压后太大：有 40 MB，压缩后却只有 " },
        { "a memo of 100 MB of one character", { { "vazodezad.db", *qk::files::read(hugeMemo) } },
            "压缩包中的 vazodezad.db 解压后太大：有 " },
        { "a rollback journal", takenMidSave(current, false),
            "备份是在记事正在保存时做的：数据库旁有一次没有写完的保存（vazodezad.db-journal），备份不完整，不能还原。"
            "请在手机上重新备份。" },
        // Its writes are whole, only not yet copied into the database: they come in with it.
        { "a write-ahead log", takenMidSave(current, true), "", { { "半途" } } },
        { "a memo table spelt BMEMO", { { "vazodezad.db", *qk::files::read(capitals) } }, "", { { "大写表里的" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string archive = ziptest::makeZip(c.files, false, "case.zip");
        stage.openWiFiPage(2);
        Files before = folderContents(documents);
        EXPECT_EQ(upload(stage, archive, "case.zip").status, 200);
        std::string message = stage.answerAlert();
        if (c.said.empty()) {
            // Its memo was written without region, repeat rule or clock time: filled in as a new
            // memo's, and said so once.
            EXPECT_EQ(message,
                QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_OK")
                    + "\n有 1 条记事缺少类型等项目（旧版本没有记下），已按新记事补上。");
            EXPECT_EQ(memoTitles(), c.memos);
        } else {
            EXPECT_EQ(message.rfind(QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED") + "\n", 0), 0u)
                << message;
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
            EXPECT_EQ(message.find("不是完整的备份"), std::string::npos) << message;
            EXPECT_EQ(folderContents(documents), before);
        }
        EXPECT_TRUE(leftovers().empty());
    }
}

// The process's peak resident memory in bytes, from when it was last reset.
std::int64_t peakMemory()
{
    auto status = qk::files::read("/proc/self/status").value_or("");
    auto at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 6) * 1024;
}

void resetPeakMemory()
{
    qk::files::write("/proc/self/clear_refs", "5");
}

// An upload whose browser goes away half-way is removed at once; a large one is written to disk
// as it comes, never held whole in memory.
TEST(WiFiBackupFlow, UploadsCutOffGoAtOnceAndLargeOnesAreNotHeldInMemory)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openWiFiPage(2);
    std::string base = stage.base();
    auto colon = base.rfind(':');
    int port = std::atoi(base.c_str() + colon + 1);
    std::string staging = QKBackUpRestoreViewController::stagingFolder();
    auto stagedFiles = [&] {
        std::vector<std::string> found;
        for (const auto& name : qk::files::listDeep(staging))
            if (!qk::files::isDirectory(qk::files::join(staging, name)))
                found.push_back(name);
        return found;
    };

    // A browser announces 20 MB, sends the part header and 1 MB, then goes away.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        int client = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(client, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"quillfen_data.zip\"\r\n"
                           "Content-Type: application/zip\r\n\r\n"
            + std::string(1 << 20, 'z');
        std::string request = "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
                              "Content-Length: "
            + std::to_string(20 << 20) + "\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < request.size();) {
            auto wrote = ::send(client, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            ASSERT_GT(wrote, 0);
            sent += std::size_t(wrote);
        }
        // The half upload is there while its browser is...
        EXPECT_TRUE(qk::testing::pumpUntil([&] {
            auto files = stagedFiles();
            return files.size() == 1 && qk::files::size(qk::files::join(staging, files[0])).value_or(0) >= (1 << 19);
        }));
        ::close(client);
        // ...and gone as soon as it has gone, with its folder (which goes after the file).
        EXPECT_TRUE(qk::testing::pumpUntil([&] { return qk::files::listDeep(staging).empty(); }))
            << qk::files::listDeep(staging).size();
    }
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());

    // 200 MB that are no archive: stored and refused, the memory staying within 50 MB.
    std::string large = qk::files::join(qk::Sandbox::tmp(), "large.zip");
    {
        std::FILE* out = std::fopen(large.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::string piece(1 << 20, '\0');
        std::uint32_t state = 7;
        for (int megabyte = 0; megabyte < 200; ++megabyte) {
            for (char& c : piece) {
                state = state * 1664525u + 1013904223u;
                c = char(state >> 24);
            }
            ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), out), piece.size());
        }
        std::fclose(out);
    }
    resetPeakMemory();
    std::int64_t before = peakMemory();
    ASSERT_GT(before, 0);
    EXPECT_EQ(upload(stage, large, "large.zip").status, 200);
    std::int64_t growth = peakMemory() - before;
    EXPECT_LT(growth, std::int64_t(50) << 20) << growth / (1 << 20) << " MB";
    EXPECT_EQ(stage.answerAlert().rfind(QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED"), 0), 0u);
    EXPECT_TRUE(leftovers().empty());
    qk::files::remove(large);
}

TEST(WiFiBackupFlow, TheAddressIsEn0sElseEn1sElseNone)
{
    struct Case {
        std::map<std::string, std::string> interfaces;
        std::string shown; // "" for an address with the server's port
        std::string address;
    } cases[] = {
        { { { "en0", "127.0.0.1" }, { "en1", "127.0.0.2" } }, "", "127.0.0.1" },
        { { { "en1", "127.0.0.1" }, { "lo", "127.0.0.3" } }, "", "127.0.0.1" },
        { { { "lo", "127.0.0.1" } }, "Wifi: No Connection!\n", "" },
        { {}, "Wifi: No Connection!\n", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interfaces.size());
        WiFiStage stage(qk::DeviceClass::Phone4, c.interfaces);
        ASSERT_TRUE(stage.launch());
        stage.openWiFiPage(0);
        if (c.shown.empty()) {
            EXPECT_EQ(stage.url().text().rfind("http://" + c.address + ":", 0), 0u) << stage.url().text();
            EXPECT_EQ(curl("", stage.base() + "/").status, 200);
        } else {
            EXPECT_EQ(stage.url().text(), c.shown);
        }
        stage.leave();
    }
}

// Leaving without pressing anything still brings the memo table up to date, once.
TEST(WiFiBackupFlow, LeavingTheBackupPageRunsTheRepairOnce)
{
    WiFiStage stage;
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(10); // the main screen's own upgrades are done
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime,time,memo_type,title) values(20000,20000,0,'旧')"));
    stage.openWiFiPage(0);
    stage.leave();
    stage.harness->advance(1);
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select createtime from bmemo where title = '旧'", 1),
        (std::vector<std::vector<std::string>> { { "20000000" } }));
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "quillfen_data.zip")));
}

TEST(WiFiBackupFlow, BothModesTwiceOnBothScreensAlsoWithTheContentServerDown)
{
    for (auto [device, size] :
        { std::pair { qk::DeviceClass::Phone4, "320x568" }, std::pair { qk::DeviceClass::Phone55, "414x736" } }) {
        for (bool serverDown : { false, true }) {
            WiFiStage stage(device);
            if (serverDown)
                qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
            ASSERT_TRUE(stage.launch());
            for (int section : { 0, 2 }) {
                for (int visit = 0; visit < 2; ++visit) {
                    SCOPED_TRACE(std::to_string(section) + "/" + std::to_string(visit));
                    stage.openWiFiPage(section);
                    EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(stage.url()))
                        << stage.url().sizeThatFits({ stage.url().bounds().width(), 0 }).height << " "
                        << stage.url().sizeThatFits({ stage.url().bounds().width(), 0 }).width;
                    EXPECT_EQ(curl("", stage.base() + "/").status, 200);
                    if (visit == 0 && !serverDown)
                        stage.harness->saveScreenshot(
                            std::string("wifi-") + (section == 0 ? "backup-" : "restore-") + size);
                    stage.leave();
                }
            }
        }
    }
}

} // namespace
