#include "app/RootPages.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <mutex>

namespace RootPages {

namespace {

constexpr std::size_t kPageCount = static_cast<std::size_t>(RootPage::PasswordSetUp) + 1;

constexpr std::array<std::string_view, kPageCount> kClassNames { "QKVaRirViewController", "QKDiaryListViewController",
    "QKToolsViewController", "QKFestivalSearchViewController", "QKShowYJViewController", "YJAlgorithmViewController",
    "QKHistoryViewController", "QKWeatherViewController", "QKDiaryEditViewRurEdur", "QKDiaryEditViewController",
    "QKFestivalViewController", "QKHolidayViewController", "QKSettingsViewController", "AWTableViewController",
    "QKFestivalDescViewController", "QKJieriGengduoViewController", "YuJingViewController",
    "QKPasswordSetUpViewController" };

std::array<PageFactory, kPageCount>& factories()
{
    static std::array<PageFactory, kPageCount> table;
    return table;
}

std::size_t indexOf(RootPage page)
{
    return static_cast<std::size_t>(page);
}

} // namespace

std::string_view className(RootPage page)
{
    return kClassNames.at(indexOf(page));
}

void registerPage(RootPage page, PageFactory factory)
{
    factories().at(indexOf(page)) = std::move(factory);
}

bool isRegistered(RootPage page)
{
    return static_cast<bool>(factories().at(indexOf(page)));
}

void forgetAll()
{
    factories().fill({});
}

std::shared_ptr<qk::ViewController> make(RootPage page, QKRootViewController& root, const PageArguments& arguments)
{
    const PageFactory& factory = factories().at(indexOf(page));
    std::shared_ptr<qk::ViewController> made = factory ? factory(root, arguments) : nullptr;
    if (!made)
        qk::NSLog(std::string(className(page)) + " is not built yet");
    return made;
}

} // namespace RootPages
