#pragma once

#include "pages/Draft.h"
#include "pages/MainScreenHolder.h"
#include "pages/PageFrame.h"
#include "pages/SettingsPageTable.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class ImageView;
class Label;
class ScrollView;
class Switch;
} // namespace qk

// The settings list: 20 rows in 8 sections, each opening the page that edits its setting, the
// backup page, the own-festival editor, the festival-notice time, the review page, the feedback
// mail or the about page. The calendar-import switch is the only setting the list holds itself;
// it is stored when the list is left.
class QKSettingsViewController : public qk::ViewController,
                                 public qk::TableViewDataSource,
                                 public qk::TableViewDelegate,
                                 public qk::MailComposeDelegate,
                                 public SettingsPageTable,
                                 public MainScreenHolder {
public:
    ~QKSettingsViewController() override;

    // The main screen (not owned).
    void setQkrootviewController(std::weak_ptr<qk::ViewController> root) { m_qkrootviewController = std::move(root); }
    std::shared_ptr<qk::ViewController> qkrootviewController() const override { return m_qkrootviewController.lock(); }
    // The tools page that pushed the list, if it did (not owned).
    void setQktoolsViewcontroller(std::weak_ptr<qk::ViewController> tools)
    {
        m_qktoolsViewcontroller = std::move(tools);
    }
    std::shared_ptr<qk::ViewController> qktoolsViewcontroller() const { return m_qktoolsViewcontroller.lock(); }

    void SetInitDisplay();
    void RefreshSettingViewAgain();
    // The back action: stores the import switch, then pops the list or flips it away.
    void buttonCancelPressed();
    void CloseView();
    void switchChangeValue();
    unsigned systemCalNum = 0;

    // SettingsPageTable
    qk::TableView* tView() override { return m_tView.get(); }

    // The rows' caption keys, and the section sizes as texts.
    std::vector<std::string> arrayKeys;
    std::vector<std::string> arrayKeysGroup;

    std::shared_ptr<qk::ImageView> imagesxTop, imagesxMiddle, imageView, imageViewbeijing;
    std::shared_ptr<qk::Label> navigationItem1;
    std::shared_ptr<qk::ScrollView> scrollViewBottom;
    std::shared_ptr<qk::MailComposeController> picker; // the feedback mail, while open

    int numberOfSectionsInTableView(qk::TableView&) override;
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForFooterInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::View> viewForFooterInSection(qk::TableView&, int section) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    void didFinishWithResult(qk::MailComposeController&, qk::MailComposeResult result) override;
    bool askBeforeEndingWithTypedMail(qk::MailComposeController& composer, std::function<void()> end) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layOut();
    void openRow(int d);
    void openDetail(int kind);
    void openBackup(const std::string& title);
    void slideInPage(const std::shared_ptr<qk::ViewController>& page);
    void keep(const std::shared_ptr<qk::ViewController>& page);
    void sendFeedbackMail();

    PageFrame m_frame;
    std::shared_ptr<qk::TableView> m_tView;
    std::weak_ptr<qk::ViewController> m_qkrootviewController;
    std::weak_ptr<qk::ViewController> m_qktoolsViewcontroller;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
    DraftQuestion m_mailQuestion;
};
