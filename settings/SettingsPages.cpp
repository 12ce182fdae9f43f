#include "settings/SettingsPages.h"

#include "pages/MainScreenHolder.h"
#include "pages/MainScreenRefresh.h"
#include "pages/PageRegistry.h"
#include "settings/QKSettingsViewController.h"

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

} // namespace

void registerSettingsPages()
{
    registerSettingsList();
}
