#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qk {
class ViewController;
}

class QKRootViewController;

// The pages the main screen opens. Each belongs to another subsystem; the program registers a
// factory per page at start-up, so the main screen needs no link to the libraries that build
// them. A page without a factory is not there yet: its opener logs that and does nothing.
enum class RootPage {
    VaRir, // QKVaRirViewController
    DiaryList, // QKDiaryListViewController
    Tools, // QKToolsViewController
    FestivalSearch, // QKFestivalSearchViewController
    ShowYJ, // QKShowYJViewController
    Algorithm, // YJAlgorithmViewController
    History, // QKHistoryViewController
    Weather, // QKWeatherViewController
    DiaryEditRurEdur, // QKDiaryEditViewRurEdur
    DiaryEdit, // QKDiaryEditViewController
    Festival, // QKFestivalViewController
    Holiday, // QKHolidayViewController
    Settings, // QKSettingsViewController
    AdWall, // AWTableViewController
    // Pages the application delegate opens over the main screen.
    FestivalDesc, // QKFestivalDescViewController
    JieriGengduo, // QKJieriGengduoViewController
    YuJing, // YuJingViewController
    PasswordSetUp, // QKPasswordSetUpViewController
};

// What the opener hands to the page's factory: the values the page is made with and set, by
// the names of its setters. The factory also gives the page its back pointer to `root`.
struct PageArguments {
    // setCurrentDate: / setMyCurrentDate: of the day, almanac and history pages.
    qk::CFGregorianDate currentDate {};
    // setZrKey: of the day page.
    std::string zrKey;
    // setSelectIndex: of the festival page.
    unsigned selectIndex = 0;
    // Editors opened on a stored row: initWithArrayData: and setLDisItemKey:. A new memo has 0.
    std::int64_t arrayDataKey = 0;
    std::int64_t lDisItemKey = 0;
    // The new-memo editor opened from the main screen: setBRootOpen: YES.
    bool bRootOpen = false;
    // The recommended-apps wall: initWithPublisherId:placementId:, or init and setRuKouFlag:.
    std::string publisherId;
    std::string placementId;
    std::string ruKouFlag;
    // The festival pages: setFanhui:, setBISShowDarkInfo:, setStrKey: and setDataAry:.
    int fanhui = 0;
    bool bISShowDarkInfo = false;
    std::string strKey;
    qk::Plist dataAry;
    // The warning page: setYujing:.
    qk::Plist yujing;
    // The passcode pad: strOldPwd and nPageType (5 unlocks); its back button hidden.
    std::string strOldPwd;
    int nPageType = 0;
    bool hideBackButton = false;
};

using PageFactory
    = std::function<std::shared_ptr<qk::ViewController>(QKRootViewController& root, const PageArguments&)>;

namespace RootPages {

// The page's class name, as the log and the report of missing pages name it.
std::string_view className(RootPage page);

// An empty factory forgets the page again (tests).
void registerPage(RootPage page, PageFactory factory);
bool isRegistered(RootPage page);
void forgetAll();

// The page made by its factory; null, with the log line "<class> is not built yet", when there
// is no factory or it made nothing.
std::shared_ptr<qk::ViewController> make(RootPage page, QKRootViewController& root, const PageArguments& arguments);

} // namespace RootPages
