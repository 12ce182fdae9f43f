#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "settings/BackupArchive.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class ActivityIndicatorView;
class Label;
} // namespace qk

// The backup page: backup over Wi-Fi, backup by mail, restore over Wi-Fi. The mail backup writes
// the archive under a progress panel and mails it once it is complete.
class QKSetBackupViewController : public qk::ViewController,
                                  public qk::TableViewDataSource,
                                  public qk::TableViewDelegate,
                                  public qk::MailComposeDelegate {
public:
    ~QKSetBackupViewController() override;

    void backupSelected() { backupView(0); }
    void mailBackupSelected();
    void restoreSecled() { backupView(1); }
    // The Wi-Fi page in backup (0) or restore (1) mode, slid in over this page.
    void backupView(int type);
    void updateProcess();
    void sendMailInApp();
    void displayMailPicker();
    void backSetV();

    float process = 0;
    std::shared_ptr<qk::Label> titleNameLabel;
    std::shared_ptr<qk::ImageView> backgroundImageVIew;
    std::vector<std::string> backupItems;
    std::vector<std::string> backupInfos;
    std::shared_ptr<qk::TableView> backupTableView;
    std::shared_ptr<qk::MailComposeController> mailPicker;
    std::shared_ptr<qk::View> myProcessView;
    std::shared_ptr<qk::ActivityIndicatorView> indicatorV;
    std::shared_ptr<qk::Label> proLabel;
    std::shared_ptr<qk::Timer> timer;

    int numberOfSectionsInTableView(qk::TableView&) override { return 3; }
    int numberOfRowsInSection(qk::TableView&, int) override { return 1; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForFooterInSection(qk::TableView&, int) override { return 35; }
    std::shared_ptr<qk::View> viewForFooterInSection(qk::TableView&, int section) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    void didFinishWithResult(qk::MailComposeController&, qk::MailComposeResult result) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void titleName();
    void backgroundView();
    void backupArrayInit();
    void closePanel();

    PageFrame m_frame;
    // The archive of the running mail backup, once the writer has finished it whole.
    bool m_archiveReady = false;
    // What that archive left out (BackupArchive::leftOutNote), said in the mail.
    std::string m_leftOutNote;
    // The writer's progress as it runs on the worker pool; `process` follows it at each tick.
    std::shared_ptr<std::atomic<float>> m_progress = std::make_shared<std::atomic<float>>(0.0f);
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
