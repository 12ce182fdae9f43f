#pragma once

#include "pages/PageFrame.h"
#include "pages/PasscodeSettingsPage.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qk {
class ImageView;
class Label;
class ScrollView;
class SoundPlayer;
class Switch;
class TextView;
} // namespace qk

class QKSettingsViewController;
class QKThemeViewController;

// The page that edits one setting: the kind chooses the settings key, and the key its option
// rows. Every editable setting is loaded into the page's fields; Save writes all of them back
// and rewrites the settings file. The region, memo-mark and passcode arrays are the settings
// dictionary's own, so their edits hold even after Cancel.
class QKSettingsDetailViewController : public qk::ViewController,
                                       public qk::TableViewDataSource,
                                       public qk::TableViewDelegate,
                                       public qk::MailComposeDelegate,
                                       public PasscodeSettingsPage {
public:
    // The twenty settings keys, by kind.
    static const std::array<std::string_view, 20> kKeys;
    // The option rows' caption keys of a settings key (empty for an unknown key).
    static std::vector<std::string> optionRows(std::string_view key);
    // The festival-notice value ("12": two days ahead, evening) as the row shows it; "" for a
    // value that is not two characters.
    static std::string GetWLBWXSSetting(const std::string& value);

    ~QKSettingsDetailViewController() override;

    void setNType(int kind) { nType = kind; }
    int getNType() const { return nType; }
    void setQksettringViewController(std::weak_ptr<QKSettingsViewController> list);
    // The main screen to refresh after a save (not owned).
    void setQkrootviewController(std::weak_ptr<qk::ViewController> root) { m_root = std::move(root); }
    // The appearance page that opened the page as its colour theme page (not owned); told after a save.
    void setQkthemeViewController(std::weak_ptr<QKThemeViewController> page) { m_theme = std::move(page); }
    // The current background again and the table reloaded, after a page this one opened closes.
    void RefreshSettingView();

    void SetInitDisplay();
    void buttonSavePressed();
    void buttonCancelPressed();
    void CloseView();
    void SwitchValueChanged(qk::Switch& toggle);
    void SwitchStateChanged(qk::Switch& toggle);

    // PasscodeSettingsPage
    void SetNowPassword(const std::string& password) override;
    void ChangeSwitchOn(bool on) override;

    // The page fields.
    int nType = 0;
    int oldNType = -1;
    int nJTSelectedRowIndex = 0, nLSSelectedRowIndex = 0, nZSRSelectedRowIndex = 0, nHQTPSelectedRowIndex = 0;
    int nJTSizeIndex = 0;
    int nRLJRYXSelectedRow = -1, nRLJRXSYXSelectedRow = -1;
    int nMRBWSZ = 0, nTBHZSZ = 0;
    int numZTColor = 0, numWeather = 0;
    std::string strBWXS, strPwd;
    qk::Plist arrayRLJRXSSelectedRowIndexs, arrayRLJRXSSelectedRowIndexsTX, arrayRLSHBS, arrayPasswordManager,
        arraywenjianjia, arrayjiemianfengge;
    std::vector<std::string> arrayKeys;

    std::shared_ptr<qk::ImageView> imagesxTop, imagesxMiddle, imageView, imageViewbeijing;
    std::shared_ptr<qk::Label> navigationItem1;
    std::shared_ptr<qk::ScrollView> scrollViewBottom;
    std::shared_ptr<qk::TableView> tView;
    std::shared_ptr<qk::SoundPlayer> player;
    std::shared_ptr<qk::MailComposeController> picker; // the passcode mail, while open

    int numberOfSectionsInTableView(qk::TableView&) override { return 1; }
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForFooterInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::View> viewForFooterInSection(qk::TableView&, int section) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didFinishWithResult(qk::MailComposeController&, qk::MailComposeResult result) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layOut();
    bool tapRow(int row); // false: the row stays highlighted
    void playPreview(int row);
    void stopPreview();
    void openPad(int mode, const std::string& oldPassword);
    void sendPasswordMail();
    std::string storedPassword() const;

    PageFrame m_frame;
    std::weak_ptr<QKSettingsViewController> m_list;
    std::weak_ptr<qk::ViewController> m_root;
    std::weak_ptr<QKThemeViewController> m_theme;
    std::shared_ptr<qk::ViewController> m_pad;
    qk::Switch* glSwitchBtn = nullptr;
    bool m_noneMarked = false; // the none row is marked only right after its tap
};
