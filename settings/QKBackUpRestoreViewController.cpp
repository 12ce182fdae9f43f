/*
 * Runs one visit to the Wi-Fi page, from finding the phone's address to serving a backup or
 * installing an uploaded one. The address look-up answers by notification: displayInfoUpdate
 * stores the addresses and calls startStopServer, which starts the server and calls back with null
 * to show the URL. Archive work goes to the worker pool, and its result comes back to a second
 * function that updates the views. Three flags tie the steps together: m_busy holds the page open
 * while a worker runs, m_paused keeps the server down under the lock, and m_left ends everything
 * once the page is being closed.
 */
#include "settings/QKBackUpRestoreViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Font.h"
#include "platform/net/HTTPServer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "settings/BackupArchive.h"
#include "settings/MyHTTPConnection.h"
#include "settings/SettingsPageSkeleton.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseFile.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/DocumentsRestore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <filesystem>
#include <limits>

namespace {

constexpr const char* kResolved = "LocalhostAdressesResolved";
// MyHTTPConnection.h names this same text for what its connections post. Unlike kUploadRefused it
// is not a shared constant, so the two spellings have to be changed together.
constexpr const char* kUploaded = "NewFileUploaded";
constexpr const char* kServiceType = "_http._tcp.";
constexpr double kButtonWidth = 200;

} // namespace

namespace localhostAddresses {

// A failed look-up still posts, with an empty dictionary. The page then holds an empty map instead
// of no map, and can say there is no connection rather than wait on.
void list()
{
    qk::Plist found = qk::Plist::dictionary();
    auto addresses = qk::NetworkInterfaces::ipv4Addresses();
    if (!addresses)
        qk::NSLog("localhostAddresses: " + addresses.error().message);
    else
        for (const auto& [name, address] : *addresses)
            found.set(name, qk::Plist(address));
    qk::NotificationCenter::defaultCenter().post(kResolved, nullptr, found);
}

} // namespace localhostAddresses

// A page left through PressBack has already reset its server; this covers one destroyed in another
// way.
QKBackUpRestoreViewController::~QKBackUpRestoreViewController()
{
    // The observers go with the page's owner token.
    if (httpServer)
        httpServer->stop();
}

// Connections are given this path to stage in and ProcessUploadedFile compares against it, so both
// have to take it from here.
std::string QKBackUpRestoreViewController::stagingFolder()
{
    return qk::files::join(qk::Sandbox::tmp(), "Uploads");
}

void QKBackUpRestoreViewController::loadView()
{
    // The page must already be held by a shared_ptr: weak_from_this is empty otherwise, and the
    // handlers would be tied to no owner.
    m_frame = buildSettingsPageSkeleton("QKBackUpRestoreView", qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double w = root.bounds().width();
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    imagebeijing = addHiddenBackdrop(m_frame);
    labelTitle = m_frame.titleLabel;
    labelTitle->setName("labelTitle");
    m_frame.addBackBarButton("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); });

    labelURL = std::make_shared<qk::Label>(qk::Rect { 10, PageFrame::kBarHeight + 22, w - 20, 60 });
    labelURL->setName("labelURL");
    labelURL->setNumberOfLines(2);
    labelURL->setTextAlignment(qk::TextAlignment::Center);
    labelURL->setFont(qk::Font::boldSystemFont(20));
    labelURL->setTextColor(qk::Color { 0.05, 0.35, 0.15, 1 });
    labelURL->setText("…");
    root.addSubview(labelURL);

    textViewHint = std::make_shared<qk::TextView>(qk::Rect { 16, PageFrame::kBarHeight + 92, w - 32, 170 });
    textViewHint->setName("textViewHint");
    textViewHint->setFont(qk::Font::systemFont(16));
    root.addSubview(textViewHint);

    // Centred: on a page 320 wide it starts at (320 - 200) / 2 = 60 and leaves 60 on the right as
    // well.
    btnProcess = std::make_shared<qk::Button>(
        qk::Rect { (w - kButtonWidth) / 2, PageFrame::kBarHeight + 280, kButtonWidth, 44 });
    btnProcess->setName("btnProcess");
    btnProcess->setBackgroundColor(qk::Color { 0.13, 0.55, 0.25, 1 });
    btnProcess->setCornerRadius(8);
    btnProcess->setTitleColor(qk::Color::white(), qk::Normal);
    btnProcess->setTitleColor(qk::Color { 1, 1, 1, 0.5 }, qk::Disabled);
    btnProcess->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { PressProcess(); });
    root.addSubview(btnProcess);

    aindiatorView = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::Gray);
    aindiatorView->setName("aindiatorView");
    qk::Rect spinner = aindiatorView->frame();
    // Only the origin changes; the size the style gave the spinner is read back and kept.
    aindiatorView->setFrame(
        { (w - spinner.width()) / 2, PageFrame::kBarHeight + 340, spinner.width(), spinner.height() });
    root.addSubview(aindiatorView);
    setView(m_frame.view);
}

// The order counts here: old leftovers go before a server can take an upload, and the observers
// are in place before the look-up is sent off, since it posts its answer only once.
void QKBackUpRestoreViewController::viewDidLoad()
{
    imageView->setImage(QKGlobal::setBackGroundImageView());
    // What an interrupted restore or backup left is undone before this visit can start one.
    DocumentsRestore::recover();
    // This page has no server yet, so nothing found here can belong to the present visit.
    qk::files::remove(stagingFolder());
    BackupArchive::removeLeftovers(qk::Sandbox::documents());

    qk::NSLog(std::string("DNS-SD service type ") + kServiceType + " (not advertised)");
    auto& center = qk::NotificationCenter::defaultCenter();
    qk::Owner owner(weak_from_this());
    // Removing first keeps a single observer for the name, so that one notification is not handled
    // twice.
    center.removeObserver(owner, kResolved);
    center.addObserver(
        owner, kResolved, [this](const qk::Notification& notification) { displayInfoUpdate(&notification); });
    if (restoreMode()) {
        center.removeObserver(owner, kUploaded);
        center.addObserver(
            owner, kUploaded, [this](const qk::Notification& notification) { ProcessUploadedFile(notification); });
        center.removeObserver(owner, MyHTTPConnection::kUploadRefused);
        center.addObserver(owner, MyHTTPConnection::kUploadRefused,
            [this](const qk::Notification& notification) { uploadRefused(notification); });
    }
    center.addObserver(
        owner, qk::Window::inputBarrierDidChangeNotification, [this](const qk::Notification&) { coverChanged(); });
    qk::dispatchGlobal([] { localhostAddresses::list(); });

    textViewHint->setEditable(false);
    textViewHint->setBackgroundColor(qk::Color::clear());
    textViewHint->setText(
        QKGlobal::GetCaptionByKey(restoreMode() ? "QKSETTINGS_RESTOREHINT" : "QKSETTINGS_BACKUPTEXT"));
    labelTitle->setText(QKGlobal::GetCaptionByKey(restoreMode() ? "QKSETTINGS_RESTORE" : "QKSETTINGS_BACKUP"));
    // A restore begins with an upload from the computer, not with a press.
    btnProcess->setHidden(restoreMode());
    std::string start = QKGlobal::GetCaptionByKey("QKSETTINGS_STARTBACKUP");
    btnProcess->setTitle(start, qk::Normal);
    btnProcess->setTitle(start, qk::Highlighted);
    btnProcess->setTitle(start, qk::Selected);
    aindiatorView->setHidden(true);

    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBack(); });

    // When the look-up has not answered yet this starts nothing, but it does note a lock that
    // already lies over the page. The start then follows from displayInfoUpdate or, after the
    // lock, from coverChanged.
    startStopServer();
    // With no name remembered, the visit's first named upload is not mistaken for a repeat.
    strUnzipFileName.clear();
}

// Empty in two cases: the look-up has not answered, or it found neither interface.
// displayInfoUpdate tests addresses first to tell them apart. An address under another interface
// name counts as none.
std::optional<std::string> QKBackUpRestoreViewController::wifiAddress() const
{
    if (!addresses)
        return std::nullopt;
    for (const char* name : { "en0", "en1" }) {
        if (auto found = addresses->find(name); found != addresses->end())
            return found->second;
    }
    return std::nullopt;
}

// A barrier that the page itself lies inside does not cover it. Without a key window, a barrier or
// a view the answer is false.
bool QKBackUpRestoreViewController::isCovered()
{
    qk::Window* window = qk::Window::keyWindow();
    qk::View* barrier = window ? window->inputBarrier() : nullptr;
    return barrier && view() && !view()->isDescendantOf(barrier);
}

// The notification may come more than once for the same state, so m_paused lets only a real change
// act: covered, covered, uncovered stops the server once and starts it once.
void QKBackUpRestoreViewController::coverChanged()
{
    if (m_left)
        return;
    if (isCovered()) {
        if (m_paused)
            return;
        // Set even when no server runs yet, so that a look-up answering under the lock does not
        // start one.
        m_paused = true;
        if (httpServer) {
            qk::NSLog("HTTP Server stopped while the lock is up");
            // Closes every connection too: a download or an upload under way ends here.
            httpServer->stop();
            // startStopServer starts a server only when this pointer is null.
            httpServer.reset();
        }
        return;
    }
    if (!m_paused)
        return;
    // Cleared before the call, as startStopServer starts nothing while it is set.
    m_paused = false;
    startStopServer();
}

// Starts only; stopping is done by coverChanged and stopListening. It may be called at any time,
// because the conditions that forbid a start are tested here, and with a server already running it
// just refreshes the label. After a failed start m_serverFailed stays set, so the visit does not
// try again.
void QKBackUpRestoreViewController::startStopServer()
{
    // The server listens only on the address the page shows, which the look-up has to find first.
    auto address = wifiAddress();
    // The lock may have come up before the page began to watch for it. Recorded as a pause, it
    // lets coverChanged start the server when the lock goes.
    if (!m_left && isCovered())
        m_paused = true;
    if (!httpServer && address && !m_serverFailed && !m_left && !m_paused) {
        qk::HTTPServer::Options options;
        options.documentRoot = qk::Sandbox::documents();
        options.address = *address;
        // Each connection gets a copy of the setup, but m_restoreTaken is a shared pointer:
        // connections of a server restarted after the lock still see the same single restore.
        BackupConnectionSetup setup { stagingFolder(), QKGlobal::GetCaptionByKey("QKSETTINGS_BACKUPERRORTEXT"),
            m_restoreTaken };
        if (restoreMode()) {
            options.connectionFactory = [setup] { return std::make_unique<MyHTTPConnection>(setup); };
            // The connection holds an upload to what the restore takes, and says so on the phone.
            options.limits.maxBody = std::numeric_limits<std::size_t>::max();
        } else {
            options.connectionFactory = [setup] { return std::make_unique<MyHTTPConnectionDownLoad>(setup); };
        }
        // Back from the lock, the address the computer has typed stays right when the port is free.
        options.port = m_port;
        auto started = qk::HTTPServer::start(options);
        // m_port is 0 until a first start succeeds, and 0 lets the system choose. Only a start
        // that asked for a remembered port is worth a second try with any free one; the options
        // were passed by copy above because this try needs them again.
        if (!started.server && m_port != 0) {
            options.port = 0;
            started = qk::HTTPServer::start(std::move(options));
        }
        if (started.server) {
            httpServer = std::move(started.server);
            // Read back from the server, since the port asked for may have been 0.
            m_port = httpServer->port();
        } else {
            m_serverFailed = true;
            qk::NSLog("Error starting HTTP Server: " + started.error);
        }
    }
    // Null matters: given a notification, displayInfoUpdate would call back here, and while the
    // page is paused the two would go on calling each other.
    displayInfoUpdate(nullptr);
}

void QKBackUpRestoreViewController::displayInfoUpdate(const qk::Notification* notification)
{
    qk::NSLog("displayInfoUpdate:");
    if (notification) {
        std::map<std::string, std::string> found;
        std::string logged;
        for (const auto& key : notification->userInfo.keys()) {
            found[key] = notification->userInfo.get(key).string();
            logged += key + " = " + found[key] + "; ";
        }
        addresses = std::move(found);
        qk::NSLog("addresses: " + logged);
    }
    // No answer yet, so the label keeps its "…".
    if (!addresses)
        return;
    auto address = wifiAddress();
    if (!address) {
        labelURL->setText("Wifi: No Connection!\n");
        return;
    }
    if (!httpServer) {
        // Only the look-up's own call may start the server. The URL is then shown by the nested
        // call that startStopServer makes with null, so nothing is left to do here.
        if (notification && !m_serverFailed)
            startStopServer();
        // While paused the label keeps its last text, which holds again if the restart gets the
        // same port.
        return;
    }
    if (httpServer->port() == 0)
        return;
    labelURL->setText("http://" + *address + ":" + std::to_string(httpServer->port()) + "\n");
}

void QKBackUpRestoreViewController::PressProcess()
{
    if (!restoreMode())
        ZipFiles();
}

// The flag moves with the spinner: while it is set, ZipFiles refuses to start, an upload is
// discarded and PressBack does nothing.
void QKBackUpRestoreViewController::showBusy(bool busy)
{
    m_busy = busy;
    aindiatorView->setHidden(!busy);
    if (busy)
        aindiatorView->startAnimating();
    else
        aindiatorView->stopAnimating();
}

// True means the backup was started, not that it succeeded; the outcome is known only in the
// second function below.
bool QKBackUpRestoreViewController::ZipFiles()
{
    if (m_busy)
        return false;
    showBusy(true);
    // No second press while the first backup is written.
    btnProcess->setEnabled(false);
    // The worker function has only a copied path and touches nothing of the page; the views are
    // changed in the function that receives its result.
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()),
        [documents = qk::Sandbox::documents()] { return BackupArchive::ZipFiles(documents); },
        [this](BackupArchive::Result written) {
            if (written.outcome == BackupArchive::Outcome::CannotCreate) {
                // Logged by the writer; the spinner stays and the button may be tried again.
                m_busy = false;
                btnProcess->setEnabled(true);
                return;
            }
            showBusy(false);
            // After a complete backup the button stays disabled, so a visit writes one; a failed
            // backup enables it again.
            if (!written.complete()) {
                // A backup missing files is no backup: the computer is not offered it.
                qk::files::remove(written.archive);
                btnProcess->setEnabled(true);
                auto alert = std::make_shared<qk::AlertView>(
                    "备份失败", BackupArchive::failureMessage(written), nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
                alert->show();
            } else if (!BackupArchive::leftOutNote(written).empty()) {
                auto alert = std::make_shared<qk::AlertView>(QKGlobal::GetCaptionByKey("QKAPP_HINT"),
                    BackupArchive::leftOutNote(written), nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
                alert->show();
            }
        });
    return true;
}

void QKBackUpRestoreViewController::ProcessUploadedFile(const qk::Notification& notification)
{
    std::string name = notification.userInfo.get("name").string();
    std::string path = notification.userInfo.get("path").string();
    // Only an upload of this page's own staging folder is taken, and it goes once dealt with.
    std::filesystem::path upload = std::filesystem::path(path).parent_path();
    // The file must lie exactly one folder below the staging folder: Uploads/a1/b.zip has the
    // parents Uploads/a1 and then Uploads, and passes, while Uploads/b.zip fails. Paths are
    // compared as text, not looked up on disk. The test comes first because the upload's folder is
    // deleted below.
    bool staged = !path.empty() && upload.parent_path() == std::filesystem::path(stagingFolder());
    if (!staged) {
        qk::NSLog("restore: not an upload of this page: " + path);
        return;
    }
    // An upload that arrived as the lock came up is not taken either; the next one may be.
    if (name == strUnzipFileName || m_busy || m_left || m_paused) {
        qk::files::remove(upload.string());
        // Handing the upload on used up the visit's one restore. It is given back when the lock
        // was the obstacle, but not while a worker is busy.
        if (m_paused && !m_busy)
            m_restoreTaken->store(false);
        return;
    }
    // Remembered before the work starts and kept if it fails, so a second upload of the same name
    // is ignored in either case.
    strUnzipFileName = name;
    showBusy(true);
    // Removing files of hundreds of megabytes takes the main loop's time too: the worker does it.
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()),
        [path, name, folder = upload.string()] {
            // UnZipFiles is static and the captures are copies, so the worker uses no state of the
            // page.
            Restored outcome = UnZipFiles(path);
            qk::files::remove(folder);
            // An upload bearing the backup archive's own name also removes the file of that name
            // in Documents, but only after a successful restore.
            if (outcome.restored && name == BackupArchive::kArchiveName)
                qk::files::remove(QKGlobal::GetDemainDocFilePath(BackupArchive::kArchiveName));
            return outcome;
        },
        [this](Restored outcome) { restoreFinished(outcome); });
}

// Leaves m_busy alone, since a restore may be running while a further upload is refused. The alert
// has no delegate, so its button does not close the page.
void QKBackUpRestoreViewController::uploadRefused(const qk::Notification& notification)
{
    if (m_left)
        return;
    auto alert = std::make_shared<qk::AlertView>(QKGlobal::GetCaptionByKey("QKAPP_HINT"),
        QKGlobal::GetCaptionByKey("QKSETTINGS_RESTOREHINT_FAILED") + "\n"
            + notification.userInfo.get("reason").string(),
        nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
    alert->show();
}

void QKBackUpRestoreViewController::restoreFinished(const Restored& outcome)
{
    // Has to come before the alert: its button leads to PressBack, which does nothing while m_busy
    // is set.
    showBusy(false);
    if (outcome.restored) {
        m_repaired = true;
        DocumentsRestore::forgetLoaded();
        // Every screen shows the restored memos from here on, and today's reminders follow them.
        BmemoStore::rowsReplaced();
    }
    // With the page as delegate, the button closes the page after a failed restore as well as a
    // good one. The pointer is weak, so the alert does not keep the page alive.
    auto alert = std::make_shared<qk::AlertView>(QKGlobal::GetCaptionByKey("QKAPP_HINT"), restoreMessage(outcome),
        weakAs<qk::AlertViewDelegate>(), QKGlobal::GetCaptionByKey("QKApp_OK"));
    alert->show();
}

std::string QKBackUpRestoreViewController::restoreMessage(const Restored& outcome)
{
    std::string message
        = QKGlobal::GetCaptionByKey(outcome.restored ? "QKSETTINGS_RESTOREHINT_OK" : "QKSETTINGS_RESTOREHINT_FAILED");
    if (!outcome.reason.empty())
        message += "\n" + outcome.reason;
    if (!outcome.skipped.empty()) {
        std::string names;
        // Two names come out as a、b, with no mark before the first.
        for (const auto& skipped : outcome.skipped)
            names += (names.empty() ? "" : "、") + skipped;
        message += "\n手机上已有同名的文件或文件夹，以下内容未还原：" + names;
    }
    const auto& memos = outcome.memos;
    // Adds a line only for a count above zero. The text passed in has to read on from 条记事: retyped
    // = 2 gives "有 2 条记事的类型本程序不认识，已作为普通记事还原。"
    auto count = [&](int rows, const char* said) {
        if (rows > 0)
            message += "\n有 " + std::to_string(rows) + " 条记事" + said;
    };
    count(memos.filled, "缺少类型等项目（旧版本没有记下），已按新记事补上。");
    count(memos.retyped, "的类型本程序不认识，已作为普通记事还原。");
    count(memos.unregioned, "标着只有节日才有的地区，已作为自己的记事还原。");
    count(memos.mended, "的日期或时间无效，已按另一项改正。");
    count(memos.moved, "的日期和时间不在同一天，已按日期改正时间。");
    count(memos.outOfRange, "的重复、提醒或时刻超出范围，已改为本程序认识的值。");
    count(memos.placed, "的日期和时间都无效，已放在记事建立的那天还原（不知道哪天建立的，放在今天）。");
    count(memos.garbled, "的标题或内容有不成文字的字节，已换成替换符号（�）或去掉。");
    return message;
}

// Goes through begin, extract and install, and returns at the first failure with restored false. A
// reason is filled in only when the backup itself was refused; other errors go to the log, and the
// alert shows just its general failure text.
QKBackUpRestoreViewController::Restored QKBackUpRestoreViewController::UnZipFiles(const std::string& stagedPath)
{
    auto work = DocumentsRestore::begin();
    if (!work) {
        qk::logError("restore: " + work.error().message);
        return {};
    }
    auto unpacked = BackupArchive::extract(stagedPath, work->unpacked);
    if (!unpacked) {
        qk::NSLog("restore: " + unpacked.error().message);
        // Nothing has been installed at this point, so giving up the begun work is enough.
        DocumentsRestore::abandon(*work);
        Restored refused;
        if (unpacked.error().code == BackupArchive::kRefused)
            refused.reason = unpacked.error().message;
        return refused;
    }
    // The database repair is handed to install instead of being run afterwards; on success
    // restoreFinished sets m_repaired, and leaving the page does not repeat it.
    auto installed = DocumentsRestore::install(*work, { .repair = [] { return DatabaseUpgrades::repairRestored(); } });
    if (!installed) {
        qk::logError("restore: " + installed.error().message);
        Restored refused;
        // The code differs from the one extract uses, but the rule is the same: only a refusal has
        // words for the user.
        if (installed.error().code == DocumentsRestore::kBackupRefused)
            refused.reason = installed.error().message;
        return refused;
    }
    const auto& memos = installed->memos;
    qk::NSLog("restore: " + std::to_string(installed->restored.size())
        + " files restored; memos: " + std::to_string(memos.filled) + " filled, " + std::to_string(memos.retyped)
        + " retyped, " + std::to_string(memos.unregioned) + " unregioned, " + std::to_string(memos.mended) + " mended, "
        + std::to_string(memos.moved) + " moved, " + std::to_string(memos.outOfRange) + " out of range, "
        + std::to_string(memos.placed) + " placed, " + std::to_string(memos.garbled) + " garbled");
    // Reached only when the install has succeeded.
    QKGlobal::copyDataBaseFromMainBundleToAppGroup();
    // The values follow the order of Restored's fields: restored, reason, skipped, memos. A field
    // added in between would shift them.
    return { true, {}, installed->skipped, memos };
}

// Only the restore's alert names the page as its delegate; its one button has index 0.
void QKBackUpRestoreViewController::clickedButtonAtIndex(qk::AlertView&, int buttonIndex)
{
    if (buttonIndex == 0)
        PressBack();
}

void QKBackUpRestoreViewController::stopListening()
{
    if (httpServer) {
        httpServer->stop();
        httpServer.reset();
    }
    // No name is given, so this also ends the watch on the lock, which would otherwise still reach
    // coverChanged.
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(weak_from_this()));
}

// The back button, the swipe and the restore's alert all end here, and m_left lets only the first
// through. While a worker is busy the call is ignored, and the user has to press again later.
void QKBackUpRestoreViewController::PressBack()
{
    if (m_left || m_busy)
        return;
    // Set before the server stops, so that a notification handled from here on finds the page
    // already left.
    m_left = true;
    stopListening();
    // After every visit, in the user database's write queue, so that no memo write runs beside it;
    // a restore of this visit has repaired its database already.
    if (!m_repaired)
        QKGlobal::DatabaseFileOf(QKGlobal::Database::User).writes().async([] { QKGlobal::setBackUpRestore(); });
    auto page = view();
    // The closure holds both the view and the controller, so neither is destroyed before the
    // animation has ended and the view is taken out.
    Presentations::revealOut(*page, page->superview(), QKGlobal::GetAnimationTime(),
        [page, keep = shared_from_this()] { page->removeFromSuperview(); });
}
