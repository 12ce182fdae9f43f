#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HTTPServer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "userdata/UserDatabaseSchema.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class ActivityIndicatorView;
class Button;
class Label;
class TextView;
} // namespace qk

// The Wi-Fi page: while it is open, an HTTP server on the Wi-Fi address serves Documents to a
// computer's browser, with the download page of the backup (nType 0) or the upload form of the
// restore (any other nType). An uploaded backup replaces Documents' data whole or not at all.
class QKBackUpRestoreViewController : public qk::ViewController, public qk::AlertViewDelegate {
public:
    ~QKBackUpRestoreViewController() override;

    int nType() const { return m_nType; }
    void setNType(int type) { m_nType = type; }

    // Starts the server once the address is known, unless the page lies under the lock.
    void startStopServer();
    // Shows the address once the look-up has answered and the server listens; with the look-up's
    // notification, takes its addresses first.
    void displayInfoUpdate(const qk::Notification* notification);
    void PressProcess();
    // The backup: starts writing the archive the download page offers, on the worker pool, with
    // the spinner turning meanwhile; once per visit. False when a backup is under way already.
    bool ZipFiles();
    // The restore of an uploaded file ({"name", "path"}): an upload of the same name as the last
    // one is ignored. It runs on the worker pool, the spinner turning; its alert follows.
    void ProcessUploadedFile(const qk::Notification& notification);
    // An upload the connection did not take ({"name", "reason"}): the phone says why, as the
    // computer's browser may show no more than a status.
    void uploadRefused(const qk::Notification& notification);

    // What a restore did, as its alert tells it.
    struct Restored {
        bool restored = false;
        std::string reason; // why a backup was refused, for the user; empty when it was not
        std::vector<std::string> skipped; // what the restore left out (DocumentsRestore::Installed)
        UserDatabaseSchema::Rebuilt memos; // memos mended on the way in, or left out
    };
    // Unpacks the staged upload beside Documents, proves it and swaps it in; restored when
    // Documents now holds the backup. Documents stays exactly as it was otherwise. On any thread.
    static Restored UnZipFiles(const std::string& stagedPath);
    // The restore alert's message for an outcome.
    static std::string restoreMessage(const Restored& outcome);
    void clickedButtonAtIndex(qk::AlertView&, int buttonIndex) override;
    void PressBack();

    // Where uploads wait before a restore takes them (tmp/Uploads).
    static std::string stagingFolder();

    std::string strUnzipFileName;
    std::unique_ptr<qk::HTTPServer> httpServer;
    std::optional<std::map<std::string, std::string>> addresses;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::ImageView> imagebeijing;
    std::shared_ptr<qk::Label> labelTitle;
    std::shared_ptr<qk::Label> labelURL;
    std::shared_ptr<qk::TextView> textViewHint;
    std::shared_ptr<qk::Button> btnProcess;
    std::shared_ptr<qk::ActivityIndicatorView> aindiatorView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool restoreMode() const { return m_nType != 0; }
    // The address the computer types: en0's, else en1's.
    std::optional<std::string> wifiAddress() const;
    // Whether the window's input barrier (the passcode lock) lies over the page.
    bool isCovered();
    // The lock came up or went: the server stops while it is up (nothing of Documents leaves, no
    // upload comes in) and starts again, on the same port when it can, once it has gone.
    void coverChanged();
    void stopListening();
    void showBusy(bool busy);
    void restoreFinished(const Restored& outcome);

    int m_nType = 0;
    PageFrame m_frame;
    bool m_serverFailed = false;
    bool m_paused = false; // stopped while the lock is up
    int m_port = 0; // the port the address shows, kept while paused
    // Taken by the first upload the connections hand on: one restore a visit.
    std::shared_ptr<std::atomic<bool>> m_restoreTaken = std::make_shared<std::atomic<bool>>(false);
    // The restore repaired the database already; leaving need not repair it again.
    bool m_repaired = false;
    bool m_left = false;
    // A backup or a restore runs on the worker pool; the page stays until it has ended.
    bool m_busy = false;
};

// The look-up of the device's addresses, run on a thread of its own.
namespace localhostAddresses {
// Posts "LocalhostAdressesResolved" with {interface name: IPv4 address} (empty when the list
// cannot be read).
void list();
} // namespace localhostAddresses
