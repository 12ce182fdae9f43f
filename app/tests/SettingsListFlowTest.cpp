// The settings list reached the way a user reaches it: 设置 on the main screen opens the tools
// page, whose settings button pushes the list; its rows open their pages; the backup page mails
// the archive; leaving stores the import switch. The main screen's own way (buttonPressedSZ, the
// list flipped in over it) keeps a test of its own.
#include "EndQuestion.h"
#include "MainScreenStage.h"
#include "app/WallPages.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalStore.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKBackUpRestoreViewControllerArguments.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "pages/arguments/QKSettingsDetailViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "settings/QKSetBackupViewController.h"
#include "settings/SettingsRows.h"
#include "settings/tests/ZipContents.h"
#include "testing/FileSizeLimit.h"
#include "testing/HostileFiles.h"
#include "userdata/BmemoRow.h"
#include "userdata/DatabaseUpgrades.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

// The main screen with the real settings pages over stand-ins for the pages they open.
struct SettingsStage : MainScreenStage {
    explicit SettingsStage(qk::DeviceClass device = qk::DeviceClass::Phone4)
        : MainScreenStage({ .device = device, .dateTime = "2026-05-23 10:00:00" })
    {
        auto record = [this](const Opened& page) { opened.push_back(page); };
        registerStandIn<QKDiarySelectDateViewControllerArguments>("QKDiarySelectDateViewController", record);
        registerStandIn("QKGsjianjieViewController", record);
        registerToolsPages();
        registerSettingsPages();
        // The list's own test: the detail page (tested on its own) is a stand-in here.
        registerStandIn<QKSettingsDetailViewControllerArguments>("QKSettingsDetailViewController", record);
    }

    // 设置, then the tools page's settings button.
    void openList()
    {
        ASSERT_TRUE(harness->tap("btnshezhi"));
        harness->advance(1);
        ASSERT_NE(harness->find("QKToolsView"), nullptr);
        tools = app->navigation->topViewController();
        ASSERT_TRUE(harness->tap("settingBtn"));
        harness->advance(1);
        ASSERT_NE(harness->find("QKSettingsView"), nullptr);
    }
    // Back on the tools page, the list popped.
    bool listLeft() { return !harness->find("QKSettingsView") && app->navigation->topViewController() == tools; }
    qk::ViewController* tools = nullptr;
    qk::TableView& list() { return *harness->find<qk::TableView>("tView"); }
    void scrollToEnd()
    {
        auto& table = list();
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.bounds().height()) });
        harness->advance(0.5);
    }
    void tapRow(std::string_view key)
    {
        auto at = std::find(SettingsRows::kKeys.begin(), SettingsRows::kKeys.end(), key) - SettingsRows::kKeys.begin();
        for (int section = 0, first = 0; section < int(SettingsRows::kSectionSizes.size()); ++section) {
            if (at < first + SettingsRows::kSectionSizes[section]) {
                harness->tapRow(list(), { section, int(at) - first });
                return;
            }
            first += SettingsRows::kSectionSizes[section];
        }
        FAIL() << key;
    }
    // Sends the mail backup from the backup page; the outbox's path of the mail without its
    // ending, empty when the composer did not come up.
    std::string sendMailBackup()
    {
        openList();
        tapRow("QKSETTINGS_WIFIBACKUP");
        auto* backup = dynamic_cast<QKSetBackupViewController*>(app->navigation->topViewController());
        if (!backup)
            return {};
        harness->tapRow(*backup->backupTableView, { 1, 0 });
        if (!harness->tap("mailComposer.send"))
            return {};
        harness->advance(1);
        return qk::files::join(qk::Outbox::folder(), "mail-1");
    }
    qk::Plist storedSettings() const
    {
        return qk::Plist::readFile(qk::files::join(qk::Sandbox::documents(), "QKSettings.plist"));
    }
};

TEST(SettingsListFlow, FlipsInOpensEachRowsPageAndStoresTheSwitchOnlyWhenLeft)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openList();
    EXPECT_EQ(stage.harness->find<qk::Label>("navigationItem1")->text(), QKGlobal::GetCaptionByKey("QKSETTINGS_GXSZ"));
    EXPECT_EQ(stage.harness->find<qk::Label>("versionFooter"), nullptr); // below the fold
    stage.scrollToEnd();
    ASSERT_NE(stage.harness->find<qk::Label>("versionFooter"), nullptr);
    EXPECT_EQ(stage.harness->find<qk::Label>("versionFooter")->text(), "栎汀工作室 出品\n版本 5.3.0");

    struct DetailRow {
        std::string_view key;
        int kind;
    } details[] = { { "QKSETTINGS_PWDGL", 16 }, { "QKSETTINGS_HQTP", 15 }, { "QKSETTINGS_LSSZ", 9 },
        { "QKSETTINGS_WEATHERLS", 19 }, { "QKSETTINGS_ZSR", 14 }, { "QKSETTINGS_JRTX", 17 }, { "QKSettings_RLJRXS", 2 },
        { "QKSETTINGS_RLJRYX", 3 }, { "QKSettings_RLJRXSYX", 4 }, { "QKDIARY_RLSHBS", 5 }, { "QKSETTINGS_TBHZRQXS", 8 },
        { "QKSettings_ZT", 0 }, { "QKSETTINGS_ZTSIZE", 1 } };
    for (const auto& row : details) {
        SCOPED_TRACE(row.key);
        stage.opened.clear();
        stage.tapRow(row.key);
        ASSERT_EQ(stage.opened.size(), 1u);
        EXPECT_EQ(stage.opened[0].page, "QKSettingsDetailViewController");
        EXPECT_EQ(stage.opened[0].as<QKSettingsDetailViewControllerArguments>().nType, row.kind);
        auto page = stage.opened[0].controller->view();
        EXPECT_EQ(page->superview(), stage.harness->find("QKSettingsView"));
        EXPECT_EQ(page->transform(), qk::AffineTransform {}); // slid to rest
        page->removeFromSuperview();
    }
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("ziTiFlag"), "1");

    struct OtherRow {
        std::string_view key;
        std::string page;
    } others[] = { { "QKSETTINGS_ZDYJR", "QKDiaryEditViewController" },
        { "QKSETTINGS_JRTXTIME", "QKDiarySelectDateViewController" },
        { "QKSETTINGS_KVXX", "QKGsjianjieViewController" } };
    for (const auto& row : others) {
        SCOPED_TRACE(row.key);
        stage.opened.clear();
        stage.tapRow(row.key);
        ASSERT_EQ(stage.opened.size(), 1u);
        EXPECT_EQ(stage.opened[0].page, row.page);
        stage.opened[0].controller->view()->removeFromSuperview();
    }
    stage.opened.clear();
    stage.tapRow("QKSETTINGS_ZDYJR");
    EXPECT_EQ(stage.opened.at(0).as<QKDiaryEditViewControllerArguments>().shengri, 11);
    stage.opened[0].controller->view()->removeFromSuperview();
    stage.opened.clear();
    stage.tapRow("QKSETTINGS_JRTXTIME");
    EXPECT_EQ(stage.opened.at(0).as<QKDiarySelectDateViewControllerArguments>().settingsFlag, 2);
    stage.opened[0].controller->view()->removeFromSuperview();

    stage.tapRow("QKSETTINGS_ADDPJ");
    EXPECT_EQ(qk::Outbox::openedURLs().back(), QKGlobal::StoreReviewURL(QKGlobal::kStoreIdThisApp));

    // The import row only logs; its switch changes the value, stored when the list is left.
    stage.opened.clear();
    stage.tapRow("QKSETTINGS_SYSTEMCal");
    EXPECT_TRUE(stage.opened.empty());
    ASSERT_TRUE(stage.harness->tap("systemCalSwitch"));
    EXPECT_TRUE(stage.harness->find<qk::Switch>("systemCalSwitch")->isOn());
    EXPECT_TRUE(stage.storedSettings().get("QKSETTINGS_SYSTEMCal").isNull());
    ASSERT_TRUE(stage.harness->tap("buttonCancelPressed"));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.listLeft());
    EXPECT_EQ(stage.storedSettings().get("QKSETTINGS_SYSTEMCal").integer(), 1);

    // A second visit, left by a swipe to the right.
    ASSERT_TRUE(stage.harness->tap("settingBtn"));
    stage.harness->advance(1);
    ASSERT_NE(stage.harness->find("QKSettingsView"), nullptr);
    stage.opened.clear();
    stage.tapRow("QKSETTINGS_HQTP");
    ASSERT_FALSE(stage.opened.empty());
    stage.opened.back().controller->view()->removeFromSuperview();
    stage.harness->swipe({ 40, 300 }, { 250, 300 });
    stage.harness->advance(1);
    EXPECT_TRUE(stage.listLeft());
}

// The main screen's own opener flips the list in over itself; leaving flips it away again.
TEST(SettingsListFlow, TheMainScreensOwnOpenerFlipsTheListInAndOut)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        stage.root().buttonPressedSZ();
        stage.harness->advance(1);
        auto* list = stage.harness->find("QKSettingsView");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->superview(), &stage.rootView());
        stage.opened.clear();
        stage.tapRow("QKSETTINGS_ZTSIZE");
        ASSERT_FALSE(stage.opened.empty());
        EXPECT_EQ(stage.opened.back().as<QKSettingsDetailViewControllerArguments>().nType, 1);
        stage.opened.back().controller->view()->removeFromSuperview();
        stage.list().scrollToRowAtIndexPath({ 3, 0 }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        stage.harness->advance(0.1);
        ASSERT_TRUE(stage.harness->tap("systemCalSwitch"));
        ASSERT_TRUE(stage.harness->tap("buttonCancelPressed"));
        stage.harness->advance(1);
        EXPECT_EQ(stage.harness->find("QKSettingsView"), nullptr);
        EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->root.get());
        EXPECT_EQ(stage.storedSettings().get("QKSETTINGS_SYSTEMCal").integer(), 1);
    }
}

TEST(SettingsListFlow, WorksWithTheContentServerDown)
{
    SettingsStage stage;
    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
    ASSERT_TRUE(stage.launch());
    stage.openList();
    stage.opened.clear();
    stage.tapRow("QKSETTINGS_ZSR");
    ASSERT_FALSE(stage.opened.empty());
    EXPECT_EQ(stage.opened.back().page, "QKSettingsDetailViewController");
    stage.opened.back().controller->view()->removeFromSuperview();
    ASSERT_TRUE(stage.harness->tap("buttonCancelPressed"));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.listLeft());
}

// Words typed into the feedback mail ask before the window's close ends the program: 取消 keeps the
// mail, its text and the keyboard; 放弃 ends without sending.
TEST(SettingsListFlow, FeedbackMailWithTypedTextAsksBeforeTheProgramEnds)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openList();
    stage.tapRow("QKSETTINGS_SENDEMAILTOME");
    auto* body = stage.harness->find<qk::TextView>("mailComposer.body");
    ASSERT_TRUE(body);
    ASSERT_TRUE(stage.harness->tap("mailComposer.body"));
    stage.harness->advance(0.5);
    stage.harness->type("日历很好用");
    const std::string typed = body->text();
    int ended = 0;
    EXPECT_EQ(endAndAnswer(*stage.harness, EndAnswer::Keep, ended), "邮件尚未发送，放弃输入的内容？");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(stage.harness->find("mailComposer.body"), body);
    EXPECT_EQ(body->text(), typed);
    EXPECT_EQ(qk::Responder::firstResponder(), body);
    EXPECT_EQ(endAndAnswer(*stage.harness, EndAnswer::LetGo, ended), "邮件尚未发送，放弃输入的内容？");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "mail-1.txt")));
}

TEST(SettingsListFlow, FeedbackMailGoesToTheOutboxOrFallsBackToAMailtoLink)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openList();
    stage.tapRow("QKSETTINGS_SENDEMAILTOME");
    ASSERT_NE(stage.harness->find("mailComposer.send"), nullptr);
    ASSERT_TRUE(stage.harness->tap("mailComposer.send"));
    stage.harness->advance(1);
    EXPECT_EQ(stage.harness->find("mailComposer.send"), nullptr);
    EXPECT_EQ(qk::files::read(qk::files::join(qk::Outbox::folder(), "mail-1.txt")),
        "To: support@example.com\nSubject: New Message\n\nAppName:岫云历书 App:5.3.0.iOS:8.0 Date:2026/05/23");

    ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::device(), "no-mail"), ""));
    stage.tapRow("QKSETTINGS_SENDEMAILTOME");
    EXPECT_EQ(stage.harness->find("mailComposer.send"), nullptr);
    ASSERT_FALSE(qk::Outbox::openedURLs().empty());
    EXPECT_EQ(qk::Outbox::openedURLs().back(),
        "mailto:feedback@example.com?cc=feedback@example.com&subject=New%20Message!&body=App:5.3.0.iOS:8.0%20Date:"
        "2026/05/23");
}

// Documents' files as the archive should hold them: folders with a trailing "/", the archive
// itself and a top-level .DS_Store left out.
std::map<std::string, std::string> documentsAsArchived()
{
    std::map<std::string, std::string> files;
    for (const auto& name : qk::files::listDeep(qk::Sandbox::documents())) {
        std::string path = qk::files::join(qk::Sandbox::documents(), name);
        if (name == "quillfen_data.zip" || name == ".DS_Store")
            continue;
        if (qk::files::isDirectory(path))
            files[name + "/"] = "";
        else
            files[name] = qk::files::read(path).value_or("<unreadable>");
    }
    return files;
}

TEST(SettingsListFlow, MailBackupTwiceThenAFailedArchiveSendsNothing)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openList();
    stage.tapRow("QKSETTINGS_WIFIBACKUP");
    auto* backup = dynamic_cast<QKSetBackupViewController*>(stage.app->navigation->topViewController());
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->titleNameLabel->text(), QKGlobal::GetCaptionByKey("QKSETTINGS_WIFIBACKUP"));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::documents(), "run.txt"), std::to_string(run)));
        auto before = documentsAsArchived();
        stage.harness->tapRow(*backup->backupTableView, { 1, 0 });
        ASSERT_NE(stage.harness->find("mailComposer.send"), nullptr);
        EXPECT_EQ(backup->process, 1.0f);
        ASSERT_TRUE(stage.harness->tap("mailComposer.send"));
        stage.harness->advance(1);
        std::string stem = qk::files::join(qk::Outbox::folder(), "mail-" + std::to_string(run));
        auto mail = qk::files::read(stem + ".txt");
        ASSERT_TRUE(mail);
        EXPECT_EQ(*mail,
            "To: \nSubject: 栎汀万年历备份\nAttachment: quillfen_data.zip "
            "()\n\n已备份的岫云历书数据，请妥善保存，以便还原。20260523");
        auto archived = ziptest::contents(stem + "-quillfen_data.zip");
        ASSERT_TRUE(archived);
        EXPECT_EQ(archived->at("run.txt"), std::to_string(run));
        EXPECT_TRUE(*archived == before) << "the attachment differs from Documents";
        EXPECT_EQ(stage.harness->find("myProcessView"), nullptr);
    }

    // The disk fills up: no archive, so no mail, and the panel goes.
    {
        qk::testing::FileSizeLimit full(2048);
        stage.harness->tapRow(*backup->backupTableView, { 1, 0 });
    }
    EXPECT_EQ(stage.harness->find("mailComposer.send"), nullptr);
    EXPECT_EQ(stage.harness->find("myProcessView"), nullptr);
    ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(qk::AlertView::visibleAlerts()[0]->title(), "备份失败");
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "mail-3.txt")));
    qk::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);

    // Mail off: the archive stays, the alert says so.
    ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::device(), "no-mail"), ""));
    stage.harness->tapRow(*backup->backupTableView, { 1, 0 });
    ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(qk::AlertView::visibleAlerts()[0]->title(), "系统不能发送邮件");
    EXPECT_TRUE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "quillfen_data.zip")));
    qk::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);

    // Back to the list.
    ASSERT_TRUE(stage.harness->tap("backSetV"));
    stage.harness->advance(1);
    ASSERT_NE(stage.harness->find("QKSettingsView"), nullptr);
}

// A FIFO and a link to /dev/zero in Documents: the mail goes out with everything else in its
// archive, and its text names what was left out. The FIFO used to hold the backup (and the
// program's end, which waits for the worker) for ever; the link grew the archive without end.
TEST(SettingsListFlow, AMailBackupLeavesOutWhatIsNoFileAndSaysSo)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(qk::HostileFiles::putFifoAndZeroes(qk::Sandbox::documents(), "pipe", "zero.db"));
    std::string stem = stage.sendMailBackup();
    ASSERT_FALSE(stem.empty());
    auto mail = qk::files::read(stem + ".txt");
    ASSERT_TRUE(mail);
    EXPECT_TRUE(qk::hasSuffix(*mail, "\n以下不是文件或文件夹，没有备份：pipe、zero.db")) << *mail;
    auto archived = ziptest::contents(stem + "-quillfen_data.zip");
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->count("pipe") + archived->count("zero.db"), 0u);
    EXPECT_EQ(archived->count("vazodezad.db"), 1u);
}

// A 2 GB stray file in Documents: the mail goes out with the memos in its archive and its text
// names the file as too big. The whole backup used to fail for it.
TEST(SettingsListFlow, AMailBackupLeavesOutAFileTooBigAndSaysSo)
{
    SettingsStage stage;
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(qk::HostileFiles::putSparseFile(qk::files::join(qk::Sandbox::documents(), "stray.bin")));
    std::string stem = stage.sendMailBackup();
    ASSERT_FALSE(stem.empty());
    auto mail = qk::files::read(stem + ".txt");
    ASSERT_TRUE(mail);
    EXPECT_TRUE(qk::hasSuffix(*mail, "\n以下文件太大（超过 1 GB），没有备份：stray.bin")) << *mail;
    auto archived = ziptest::contents(stem + "-quillfen_data.zip");
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->count("stray.bin"), 0u);
    EXPECT_EQ(archived->count("vazodezad.db"), 1u);
}

TEST(SettingsListFlow, TheOwnFestivalRowStoresABirthdayAnAnniversaryAndAFestival)
{
    SettingsStage stage;
    registerNotesPages();
    ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
    ASSERT_TRUE(stage.launch());
    stage.openList();
    struct Tab {
        const char* tab;
        const char* title;
        MemoType type;
    } tabs[] = { { "changeClass.1001", "O'Neil", MemoType::Birthday },
        { "changeClass.1002", "结婚纪念", MemoType::Anniversary },
        { "changeClass.1003", "家庭日", MemoType::OwnFestival } };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.title);
        stage.tapRow("QKSETTINGS_ZDYJR");
        stage.harness->advance(1);
        ASSERT_TRUE(stage.harness->tap(tab.tab));
        ASSERT_TRUE(stage.harness->tap("textFieldTitle"));
        stage.harness->type(tab.title);
        ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
        stage.harness->advance(1);
        auto rows = QKGlobal::SelectVireCalendarBySql(
            "select title, memo_type from bmemo where memo_type between 2 and 4 and title = '"
                + qk::replaceAll(tab.title, "'", "''") + "'",
            2);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][1], std::to_string(int(tab.type)));
    }
    ASSERT_NE(stage.harness->find("QKSettingsView"), nullptr);
}

TEST(SettingsListFlow, PicturesOfTheListBackupPageAndMailPanel)
{
    for (auto [device, name] :
        { std::pair { qk::DeviceClass::Phone4, "320x568" }, { qk::DeviceClass::Phone55, "414x736" } }) {
        SettingsStage stage(device);
        ASSERT_TRUE(stage.launch());
        stage.openList();
        stage.harness->saveScreenshot(std::string("settings-list-") + name);
        stage.scrollToEnd();
        stage.harness->saveScreenshot(std::string("settings-list-end-") + name);
        stage.tapRow("QKSETTINGS_WIFIBACKUP");
        auto* backup = dynamic_cast<QKSetBackupViewController*>(stage.app->navigation->topViewController());
        ASSERT_NE(backup, nullptr);
        stage.harness->saveScreenshot(std::string("settings-backup-") + name);
        backup->mailBackupSelected();
        stage.harness->saveScreenshot(std::string("settings-backup-panel-") + name);
        stage.harness->advance(1);
        stage.harness->saveScreenshot(std::string("settings-backup-mail-") + name);
    }
}

} // namespace
