#include "pages/Subsystems.h"

#include "pages/MainScreenHolder.h"
#include "pages/MainScreenRefresh.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKBackUpRestoreViewControllerArguments.h"
#include "pages/arguments/QKPasswordSetUpViewControllerArguments.h"
#include "pages/arguments/QKSettingsDetailViewControllerArguments.h"
#include "pages/arguments/QKXingTongTuiJianViewControllerArguments.h"
#include "settings/QKBackUpRestoreViewController.h"
#include "settings/QKJMYYViewController.h"
#include "settings/QKPasswordSetUpViewController.h"
#include "settings/QKSettingsDetailViewController.h"
#include "settings/QKSettingsViewController.h"
#include "settings/QKThemeViewController.h"
#include "settings/QKXingTongTuiJianViewController.h"

namespace {

// The settings list: flipped in by the main screen, or pushed by the tools page, which hands on
// its own main screen.
void registerSettingsList()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKSettingsViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKSettingsViewController>();
            if (dynamic_cast<MainScreenRefresh*>(&opener)) {
                page->setQkrootviewController(opener.weak_from_this());
            } else if (auto* hub = dynamic_cast<MainScreenHolder*>(&opener)) {
                page->setQktoolsViewcontroller(opener.weak_from_this());
                page->setQkrootviewController(hub->qkrootviewController());
            }
            return page;
        });
}

// The passcode pad: opened by the settings page to set or change the code, and by the delegate
// as the lock at launch. The opener is its settings page.
void registerPasscodePad()
{
    PageRegistry::registerPage<QKPasswordSetUpViewControllerArguments>("QKPasswordSetUpViewController",
        [](qk::ViewController& opener, const QKPasswordSetUpViewControllerArguments& arguments) {
            auto page = std::make_shared<QKPasswordSetUpViewController>();
            page->setNPageType(arguments.nPageType);
            page->setStrOldPwd(arguments.strOldPwd);
            page->setQksettingsViewController(opener.weak_from_this());
            page->setFanhuiHidden(arguments.hideBackButton);
            return page;
        });
}

// The page that edits one setting, slid in by the settings list, which it refreshes after a save.
void registerSettingsDetail()
{
    PageRegistry::registerPage<QKSettingsDetailViewControllerArguments>("QKSettingsDetailViewController",
        [](qk::ViewController& opener, const QKSettingsDetailViewControllerArguments& arguments) {
            auto page = std::make_shared<QKSettingsDetailViewController>();
            page->setNType(arguments.nType);
            if (auto* list = dynamic_cast<QKSettingsViewController*>(&opener))
                page->setQksettringViewController(
                    std::static_pointer_cast<QKSettingsViewController>(list->shared_from_this()));
            if (auto* hub = dynamic_cast<MainScreenHolder*>(&opener))
                page->setQkrootviewController(hub->qkrootviewController());
            if (auto* theme = dynamic_cast<QKThemeViewController*>(&opener))
                page->setQkthemeViewController(
                    std::static_pointer_cast<QKThemeViewController>(theme->shared_from_this()));
            return page;
        });
}

// The appearance sub-pages tell the appearance page, or the detail page's appearance kind, that
// opened them when they close.
template <typename Page> void linkAppearanceOpener(Page& page, qk::ViewController& opener)
{
    if (auto* theme = dynamic_cast<QKThemeViewController*>(&opener))
        page.setQkthemeViewController(std::static_pointer_cast<QKThemeViewController>(theme->shared_from_this()));
    if (auto* detail = dynamic_cast<QKSettingsDetailViewController*>(&opener))
        page.setQksettingsdetailViewController(
            std::static_pointer_cast<QKSettingsDetailViewController>(detail->shared_from_this()));
}

// The appearance page, slid in by the tools page (entry 118), which hands on its main screen.
void registerAppearance()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKThemeViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKThemeViewController>();
            page->setQktoolsViewController(opener.weak_from_this());
            if (auto* hub = dynamic_cast<MainScreenHolder*>(&opener))
                page->setQkrootviewController(hub->qkrootviewController());
            return page;
        });
    // The recommended backgrounds, opened by the appearance page with its style index.
    PageRegistry::registerPage<QKXingTongTuiJianViewControllerArguments>("QKXingTongTuiJianViewController",
        [](qk::ViewController& opener, const QKXingTongTuiJianViewControllerArguments& arguments) {
            auto page = QKXingTongTuiJianViewController::init(arguments.selectIndex);
            linkAppearanceOpener(*page, opener);
            return page;
        });
    // The pane transparency page, opened by the appearance page (or the detail page's appearance kind).
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKJMYYViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKJMYYViewController>();
            linkAppearanceOpener(*page, opener);
            return page;
        });
}

// The Wi-Fi backup and restore page, slid in by the backup page.
void registerWiFiBackup()
{
    PageRegistry::registerPage<QKBackUpRestoreViewControllerArguments>("QKBackUpRestoreViewController",
        [](qk::ViewController&, const QKBackUpRestoreViewControllerArguments& arguments) {
            auto page = std::make_shared<QKBackUpRestoreViewController>();
            page->setNType(arguments.nType);
            return page;
        });
}

} // namespace

void registerSettingsPages()
{
    registerWiFiBackup();
    registerAppearance();
    registerSettingsList();
    registerSettingsDetail();
    registerPasscodePad();
}
