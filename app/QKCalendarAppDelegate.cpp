#include "app/QKCalendarAppDelegate.h"
#include "app/KeptDatabaseNotice.h"

#include "app/QKRootViewController.h"
#include "app/Reachability.h"
#include "app/ThirdPartyServices.h"
#include "app/VersionCheck.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalRefusedSettings.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "pages/KeptInput.h"
#include "pages/MyAlertView.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKJieriGengduoViewControllerArguments.h"
#include "pages/arguments/QKPasswordSetUpViewControllerArguments.h"
#include "pages/arguments/YuJingViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CoverView.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseProvisioning.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/DocumentsRestore.h"
#include "userdata/PhotoIndex.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/SystemCalendarImport.h"
#include "userdata/UserDatabaseProbe.h"
#include "userdata/WidgetHandOver.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

std::string& pendingKey()
{
    static std::string key;
    return key;
}

bool isDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Pages a notification or link opens over the main screen live until they take their view away.
std::vector<std::shared_ptr<qk::ViewController>>& coveringPages()
{
    static std::vector<std::shared_ptr<qk::ViewController>> pages;
    return pages;
}

void keepWhileShown(const std::shared_ptr<qk::ViewController>& page)
{
    auto& pages = coveringPages();
    std::erase_if(pages, [](const auto& shown) { return !shown->isViewLoaded() || !shown->view()->superview(); });
    pages.push_back(page);
}

} // namespace

QKCalendarAppDelegate::QKCalendarAppDelegate()
    : m_appVersion(VersionCheck::bundleVersion())
{
}

QKCalendarAppDelegate::~QKCalendarAppDelegate()
{
    UserDatabaseProbe::setLaterStart({});
    UserDatabaseProbe::setWhenDamaged({});
    pendingKey().clear();
    coveringPages().clear();
    if (m_timer2)
        m_timer2->invalidate();
    if (m_lockWatch)
        m_lockWatch->invalidate();
}

const std::string& QKCalendarAppDelegate::pendingMemoKey()
{
    return pendingKey();
}

void QKCalendarAppDelegate::setPendingMemoKey(std::string key)
{
    pendingKey() = std::move(key);
}

// Launch.

bool QKCalendarAppDelegate::didFinishLaunching(qk::Application& application)
{
    m_albumBool = false;
    m_mimaflag = 0;
    // Writes that a killed run left half done are only litter: their files still hold the old contents.
    qk::files::removeUnfinishedWrites(qk::Sandbox::home());
    // A restore that a killed run left halfway is undone before anything reads Documents.
    if (int undone = DocumentsRestore::recover(); undone > 0)
        qk::logError("恢复未完成，数据保持原样 (" + std::to_string(undone) + ")");
    registerServices();
    // Every text on the screen in the script the settings choose, fixed texts and content alike.
    QKGlobal::ShowTextsInScript();

    application.setStatusBarStyle(qk::StatusBarStyle::LightContent);
    pauseMainThread();

    m_viewFlag = 0;
    application.setApplicationIconBadgeNumber(0);
    qk::NSLog("launch: badge number 0");

    window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
    registerNotifications(application);

    // A large book's whole look, which the launch leaves for later, starts once a frame is out:
    // reading every page beside the launch's own reads held the first frame back.
    UserDatabaseProbe::setLaterStart([owner = qk::Owner(m_life)](std::function<void()> look) {
        auto afterAFrame = [owner, look = std::move(look)]() mutable {
            qk::afterNextFrame(owner, [look = std::move(look)] { qk::dispatchGlobal(look); });
        };
        if (qk::RunLoop::main().isMainThread())
            afterAFrame();
        else
            qk::dispatchMain(owner, std::move(afterAFrame));
    });
    // Damage found in the book after this, by the look above or by any statement, is acted on in
    // this run: saves made after it must not go into a book the next launch sets aside.
    UserDatabaseProbe::setWhenDamaged(
        [owner = qk::Owner(m_life), this] { qk::dispatchMain(owner, [this] { userDatabaseFoundDamaged(); }); });
    qk::NSLog("launch: database provisioning");
    auto foundDatabase = provisionUserDatabase();

    m_rootController = std::make_shared<QKRootViewController>();
    m_navigation = std::make_shared<qk::NavigationController>(m_rootController);
    m_navigation->setNavigationBarHidden(true);
    window->setRootViewController(m_navigation);
    window->makeKeyAndVisible();
    hearSwitchAnswers();
    tellWhatTheDatabaseWas(foundDatabase);
    // A lock that went with a damaged settings file must not go without a word.
    if (QKGlobal::TakeRefusedSettings() == QKGlobal::RefusedSettings::PasscodeLost)
        std::make_shared<qk::AlertView>(
            "设置文件已损坏", "设置已恢复为默认值，密码锁已关闭。如需密码锁，请在设置中重新设置。", nullptr, "确定")
            ->show();

    // The widget's copy may miss saves of a run that ended before their copy was made: it is caught
    // up on the worker pool as soon as the first frame is out, so that a short launch leaves it right.
    qk::afterNextFrame(qk::Owner(m_life), [] { WidgetHandOver::copyDataBaseFromMainBundleToAppGroupApp(); });
    // The update check goes out after the first frame, and so do the switches when the pause did
    // not ask for them.
    qk::afterNextFrame(qk::Owner(m_life), [this] {
        if (!m_switchesAsked)
            getAppShowYesOrNo(Reachability::dataNetworkTypeFromStatusBar() != 0);
        qk::HTTPClient::whenShared(qk::Owner(m_life), [this] { VersionID(); });
    });

    m_isSystemCalNum = static_cast<int>(QKGlobal::GetQKSettingsValue("QKSETTINGS_SYSTEMCal").integer());
    QKGlobal::setIsSystemCalNum(m_isSystemCalNum);
    if (m_isSystemCalNum == 1) {
        qk::NSLog("launch: system calendar import");
        SystemCalendarImport::getSystemData(SystemCalendarImport::Reading::OnWorkerPool);
    }

    qk::NSLog("launch: photo index queued");
    qk::dispatchGlobal(
        qk::Owner(m_life),
        [] {
            bool stored = PhotoIndex::getImagesFromIphoneAlbum();
            qk::NSLog(std::string("alterImageNameColumn: ")
                + (DatabaseUpgrades::alterImageNameColumn() ? "column there" : "not added"));
            return stored;
        },
        [this](bool stored) {
            if (stored)
                m_albumBool = true;
        });
    return true;
}

DatabaseProvisioning::Found QKCalendarAppDelegate::provisionUserDatabase()
{
    auto found = DatabaseProvisioning::dataBaseBeiFen();
    // Before any page can write: a memo saved in the first seconds must find every column. A
    // database another program holds can be neither read nor repaired now (the notice says so):
    // it is repaired once the lock has gone.
    if (found.state == UserDatabaseProbe::State::Locked)
        qk::NSLog("用户数据库被占用，栏目和索引待占用解除后补齐");
    else
        repairUserDatabase();
    return found;
}

void QKCalendarAppDelegate::tellWhatTheDatabaseWas(const DatabaseProvisioning::Found& found)
{
    auto notice = KeptDatabaseNotice::show(found);
    if (found.state == UserDatabaseProbe::State::Locked) {
        m_lockNotice = notice;
        watchLockedDatabase();
    }
}

void QKCalendarAppDelegate::userDatabaseFoundDamaged()
{
    qk::NSLog("用户数据库在运行中损坏，保留并换用新的数据库");
    tellWhatTheDatabaseWas(provisionUserDatabase());
    BmemoStore::rowsChanged();
}

void QKCalendarAppDelegate::repairUserDatabase()
{
    if (DatabaseUpgrades::repairSchema() == DatabaseUpgrades::ColumnRepair::Failed)
        qk::logError("用户数据库的栏目未能补齐");
    if (!DatabaseUpgrades::addMemoIndexes())
        qk::logError("bmemo: the index on the start day could not be made");
    if (auto readOnly = qk::files::firstUnwritable({ qk::Sandbox::documents(), QKGlobal::UserDatabasePath() }))
        qk::logError("用户数据只能读取，修改无法保存: " + *readOnly);
}

void QKCalendarAppDelegate::watchLockedDatabase()
{
    if (m_lockWatch)
        m_lockWatch->invalidate();
    m_lockWatch = qk::Timer::scheduledTimer(
        qk::Seconds(kLockWatchInterval), qk::Owner(m_life),
        [this](qk::Timer& timer) {
            if (UserDatabaseProbe::probeOnce(QKGlobal::UserDatabasePath()) == UserDatabaseProbe::State::Locked)
                return;
            timer.invalidate();
            qk::NSLog("用户数据库不再被占用，重新读取备忘");
            repairUserDatabase();
            if (auto notice = m_lockNotice.lock(); notice && notice->superview())
                notice->dismissMyAlertView();
            m_lockNotice.reset();
            BmemoStore::rowsChanged();
        },
        qk::Repeats::Yes);
}

void QKCalendarAppDelegate::registerServices()
{
    std::string storePage = QKGlobal::StorePageURL(QKGlobal::kStoreIdThisApp);
    std::string makerPage = qk::ServiceURLs::url(qk::Service::Partners, "share/callback");
    ShareService::registerApp("f3e07c2b9d51");
    std::map<std::string, std::string> weibo { { "appKey", "5810462037" },
        { "appSecret", "7be1f09c3a5d84e26b0fa3d9c17e5b42" }, { "redirectUri", storePage } };
    ShareService::connectPlatform("SinaWeibo", weibo);
    weibo["client"] = "WeiboClient";
    ShareService::connectPlatform("SinaWeibo", weibo);
    std::map<std::string, std::string> tencent { { "appKey", "374958102" },
        { "appSecret", "a0c93f7e15d2b648e9a7c3f0d51b26e8" }, { "redirectUri", makerPage } };
    tencent["client"] = "TencentWeiboClient";
    ShareService::connectPlatform("TencentWeibo", tencent);
    tencent.erase("client");
    ShareService::connectPlatform("TencentWeibo", tencent);
    std::map<std::string, std::string> qq { { "appId", "205946318" }, { "appKey", "c47f2e0b9d13a85f6c2e70b4d9a31f65" },
        { "client", "QQInterface" }, { "signIn", "QQSignIn" } };
    ShareService::connectPlatform("QZone", qq);
    qq.erase("appKey");
    ShareService::connectPlatform("QQ", qq);
    ShareService::connectPlatform("WeChat",
        { { "appId", "wx9d2f81b7c05e6a3d" }, { "appSecret", "e6b1d94c07a2f358c81e60b3d4a9725f" },
            { "client", "WeChatClient" } });
    ShareService::connectPlatform("SMS");
    ShareService::connectPlatform("Mail");

    SpeechService::Setup speech;
    speech.logLevel = -1;
    speech.consoleLog = true;
    speech.logPath = qk::Sandbox::caches();
    speech.initParameters = std::string("appid=") + "c9e1a7b4" + ",timeout=" + "20000" + "0";
    speech.statisticsDebug = true;
    speech.statisticsCatchesExceptions = true;
    speech.statisticsAppId = "c9e1a7b4";
    speech.statisticsLocation = true;
    SpeechService::setUp(std::move(speech));
}

// What the content server says of this version and, when it knows it, the switch file; filled on
// the worker pool.
struct QKCalendarAppDelegate::SwitchAnswers {
    std::mutex lock;
    std::condition_variable came;
    bool done = false;
    std::optional<std::string> serverVersion;
    std::optional<qk::HTTPResult> switchFile;
};

void QKCalendarAppDelegate::pauseMainThread()
{
    // Where the pause holds the main thread in real time, the switches are asked for during it:
    // answered within it, the main screen's first frame already shows the entry they choose. The
    // virtual clock's pause takes no time, and waiting for their answers would be the launch's
    // only wait (a headless run's): they are asked after the first frame instead.
    auto clock = qk::Clock::current();
    auto began = std::chrono::steady_clock::now();
    if (clock->sleepsInRealTime())
        getAppShowYesOrNo(Reachability::dataNetworkTypeFromStatusBar() != 0);
    clock->sleep(qk::Seconds(kLaunchPause));
    if (auto asked = m_switchAnswers) {
        std::unique_lock wait(asked->lock);
        asked->came.wait_until(wait, began + std::chrono::duration<double>(kLaunchPause), [&] { return asked->done; });
    }
    qk::NSLog("launch: paused 0.5 s");
}

void QKCalendarAppDelegate::registerNotifications(qk::Application&)
{
    // Local notifications need no permission on this platform; remote ones are not handled.
    qk::NSLog("launch: registered for notification types 7 (badge, sound, alert)");
    qk::NotificationCenter::defaultCenter().addObserver(
        qk::Owner(m_life), qk::Window::inputBarrierDidChangeNotification, [this](const qk::Notification&) {
            if (!qk::CoverView::shown())
                std::exchange(m_keptInput, {}).resume();
        });
}

// The application's state.

void QKCalendarAppDelegate::didEnterBackground(qk::Application&)
{
    QKGlobal::SetAppActive(false);
    SubsystemCalls::run(SubsystemCall::SetBackgroundRemaind);
    WidgetHandOver::followPendingChanges();
    WidgetHandOver::writeSuiteKeys();
    // The lock comes up as the program leaves, not only as it returns: what the program keeps
    // serving meanwhile (the Wi-Fi pages) stops under it.
    showmima();
    m_backgroundTaskValid = true;
    qk::NSLog("background: task begun");
    qk::dispatchGlobal(
        qk::Owner(m_life), [] {},
        [this] {
            if (m_backgroundTaskValid)
                startWarningTimer();
        });
}

void QKCalendarAppDelegate::startWarningTimer()
{
    if (m_timer2)
        m_timer2->invalidate();
    m_timer2 = qk::Timer::scheduledTimer(
        qk::Seconds(kWarningTimerInterval), qk::Owner(m_life), [this](qk::Timer&) { yujing(); }, qk::Repeats::Yes);
    yujing();
}

bool QKCalendarAppDelegate::isYuJingTime(qk::Time now)
{
    // Through the texts, as the clock shows them: fractions of a second drop out.
    qk::DateFormatter day("yyyyMMdd");
    qk::DateFormatter full("yyyyMMdd HH:mm:ss");
    qk::Date current(now);
    auto eight = full.dateFromString(day.stringFromDate(current) + " 08:00:00");
    auto before = full.dateFromString(full.stringFromDate(current.dateByAddingTimeInterval(-30)));
    auto after = full.dateFromString(full.stringFromDate(current.dateByAddingTimeInterval(30)));
    if (!eight || !before || !after)
        return false;
    return *before <= *eight && *eight <= *after;
}

void QKCalendarAppDelegate::yujing()
{
    if (!isYuJingTime(qk::now()))
        return;
    qk::NSLog("yujing: warning refresh");
    SubsystemCalls::run(SubsystemCall::setYuJingGroundReminder);
}

void QKCalendarAppDelegate::willEnterForeground(qk::Application& application)
{
    showmima();
    if (m_timer2) {
        m_timer2->invalidate();
        m_timer2.reset();
    }
    m_backgroundTaskValid = false;
    auto scheduled = application.scheduledLocalNotifications();
    {
        qk::LocalNotifications::Batch batch;
        for (const auto& notification : scheduled)
            application.cancelLocalNotification(notification);
    }
    qk::NSLog("foreground: cancelled " + std::to_string(scheduled.size()) + " notifications");
}

void QKCalendarAppDelegate::didBecomeActive(qk::Application& application)
{
    // Nothing reads today's reminder lists before the alarm tick: the main screen is painted first,
    // and their queries over the whole memo book come after it.
    qk::afterNextFrame(qk::Owner(m_life), [] {
        SubsystemCalls::run(SubsystemCall::setReminderBmemoArray);
        SubsystemCalls::run(SubsystemCall::setReminderTiQianBmemoArray);
    });
    if (m_mimaflag == 0) {
        showmima();
        m_mimaflag = 1;
    }
    auto scheduled = application.scheduledLocalNotifications();
    if (!scheduled.empty()) {
        application.cancelAllLocalNotifications();
        qk::NSLog("active: cancelled " + std::to_string(scheduled.size()) + " notifications");
    }
    QKGlobal::SetAppActive(true);
    if (m_viewFlag == 2) {
        ShowJieriNotification();
        return;
    }
    if (!pendingKey().empty()) {
        openPendingMemo();
        return;
    }
    if (m_rootController)
        m_rootController->UpdateToToday();
}

bool QKCalendarAppDelegate::isLocked() const
{
    auto cover = m_lockCover.lock();
    return cover && cover->window() && cover->viewWithTag(kPasscodeTag);
}

void QKCalendarAppDelegate::showmima()
{
    qk::Plist passcode = QKGlobal::GetQKSettingsValue("QKSETTINGS_PWDGL");
    if (passcode.size() < 2 || passcode.at(0).string() != "1" || !m_rootController || !window)
        return;
    if (isLocked())
        return;
    double height = std::trunc(window->bounds().height());
    QKPasswordSetUpViewControllerArguments arguments;
    arguments.strOldPwd = passcode.at(1).string();
    arguments.nPageType = 5;
    arguments.hideBackButton = true;
    auto pad = PageRegistry::make("QKPasswordSetUpViewController", *m_rootController, arguments);
    if (!pad)
        return;
    keepWhileShown(pad);
    // Loaded before the cover goes up, so that its entry field takes the keyboard from whatever
    // page had it; that page's input gets it back, caret and all, once the lock has gone.
    m_keptInput = KeptInput::ofFirstResponder();
    const auto& padView = pad->view();
    padView->setTag(kPasscodeTag);
    // Over the window rather than the main screen's view: pushed and presented pages lie above that.
    auto cover = std::make_shared<qk::CoverView>(window->bounds(), padView);
    window->addSubview(cover);
    m_lockCover = cover;
    qk::Rect place = padView->frame();
    qk::Rect below = place;
    below.origin.y += height;
    padView->setFrame(below);
    qk::View* moving = padView.get();
    qk::animate(QKGlobal::GetAnimationTime(), [moving, place] { moving->setFrame(place); });
}

qk::View& QKCalendarAppDelegate::topPageView() const
{
    qk::ViewController* top = m_navigation.get();
    while (top->presentedViewController())
        top = top->presentedViewController();
    if (auto* navigation = dynamic_cast<qk::NavigationController*>(top); navigation && navigation->topViewController())
        top = navigation->topViewController();
    return *top->view();
}

void QKCalendarAppDelegate::showAboveTopPage(const std::shared_ptr<qk::ViewController>& page)
{
    keepWhileShown(page);
    // Under the lock when it is up: the page shows once the right code is typed.
    qk::View& top = topPageView();
    top.addSubview(page->view());
    top.bringSubviewToFront(page->view().get());
}

// Notifications and links.

void QKCalendarAppDelegate::didReceiveLocalNotification(
    qk::Application& application, const qk::LocalNotification& notification)
{
    const qk::Plist& info = notification.userInfo;
    if (info.contains("qkcalendar"))
        pendingKey() = info.get("qkcalendar").string();
    bool festival = info.contains("jieriNotifition");
    if (application.state() != qk::Application::State::Active) {
        if (festival)
            m_viewFlag = 2;
        return;
    }
    if (festival) {
        // The body was written in the script shown when the reminder was set.
        auto alert = std::make_shared<qk::AlertView>("栎汀节日提醒", qk::shownAsIs(notification.alertBody),
            weak_from_this(), "取消", std::vector<qk::Text> { "查看" });
        alert->setTag(kFestivalAlertTag);
        alert->show();
        m_viewFlag = 2;
        return;
    }
    if (info.contains("yujingNotifition") && !notification.alertBody.empty()) {
        auto alert = std::make_shared<qk::AlertView>(
            "天气预警", notification.alertBody, weak_from_this(), "取消", std::vector<qk::Text> { "查看" });
        alert->setTag(kWarningAlertTag);
        alert->show();
        application.setApplicationIconBadgeNumber(1);
        application.setApplicationIconBadgeNumber(0);
        application.cancelLocalNotification(notification);
    }
}

void QKCalendarAppDelegate::clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex)
{
    switch (alert.tag()) {
    case kFestivalAlertTag:
        if (buttonIndex == 1)
            ShowJieriNotification();
        break;
    case kWarningAlertTag:
        if (buttonIndex == 1)
            ShowYuJingNotification();
        break;
    case kUpdateAlertTag: {
        auto& defaults = qk::UserDefaults::standard();
        if (buttonIndex != alert.cancelButtonIndex()) {
            qk::Outbox::openURL(QKGlobal::StorePageURL(QKGlobal::kStoreIdThisApp));
            defaults.setObject("Version", qk::Plist("3"));
        } else {
            auto count = VersionCheck::intValue(defaults.stringForKey("Version"));
            defaults.setObject("Version", qk::Plist(std::to_string(count + 1)));
        }
        defaults.synchronize();
        break;
    }
    default:
        break;
    }
}

void QKCalendarAppDelegate::openPendingMemo()
{
    std::string key = pendingKey();
    pendingKey().clear();
    if (!m_rootController)
        return;
    QKGlobal::SqlParameters parameters;
    if (isDigits(key))
        parameters.push_back(static_cast<std::int64_t>(std::stoll(key)));
    else
        parameters.push_back(key);
    auto rows = QKGlobal::SelectVireCalendarBySql("select * from bmemo where createtime=?1", 35, parameters);
    if (rows.empty()) {
        qk::NSLog("memo " + key + " is gone");
        return;
    }
    const auto& row = rows.front();
    int memoType = VersionCheck::intValue(row.at(2));
    std::int64_t arrayDataKey = std::stoll(isDigits(row.at(0)) ? row.at(0) : "0") / 1000;
    std::int64_t lDisItemKey = std::stoll(isDigits(row.at(1)) ? row.at(1) : "0") / 1000;
    std::shared_ptr<qk::ViewController> page;
    if (memoType >= 2) {
        page = PageRegistry::make("QKDiaryEditViewController", *m_rootController,
            QKDiaryEditViewControllerArguments { .arrayDataKey = arrayDataKey, .lDisItemKey = lDisItemKey });
    } else {
        page = PageRegistry::make("QKDiaryEditViewRurEdur", *m_rootController,
            QKDiaryEditViewRurEdurArguments { .arrayDataKey = arrayDataKey, .lDisItemKey = lDisItemKey });
    }
    if (page)
        showAboveTopPage(page);
}

void QKCalendarAppDelegate::ShowJieriNotification()
{
    m_viewFlag = 0;
    if (!m_rootController)
        return;
    qk::CFGregorianDate today = qk::gregorianDate(qk::Date(qk::now()));
    int firstWeekday = QKGlobal::getMonthWeekday(today.year, today.month);
    auto festivals = QKGlobal::GetJrRi(today.year, today.month, today.day, firstWeekday);
    if (festivals.empty())
        return;
    std::shared_ptr<qk::ViewController> page;
    if (festivals.size() == 1) {
        QKFestivalDescViewControllerArguments arguments;
        arguments.fanhui = 2;
        arguments.bISShowDarkInfo = true;
        arguments.strKey = festivals.front();
        arguments.dataAry = QKGlobal::GetJieRiDescaption().get(festivals.front());
        page = PageRegistry::make("QKFestivalDescViewController", *m_rootController, arguments);
    } else {
        QKJieriGengduoViewControllerArguments arguments;
        arguments.currentDate = today;
        arguments.fanhui = 2;
        page = PageRegistry::make("QKJieriGengduoViewController", *m_rootController, arguments);
    }
    if (page)
        showAboveTopPage(page);
}

void QKCalendarAppDelegate::ShowYuJingNotification()
{
    if (!m_rootController)
        return;
    qk::Plist warnings = QKGlobal::GetQKSettingsValue("YuJingArray");
    if (warnings.size() == 0)
        return;
    std::shared_ptr<qk::ViewController> page;
    if (warnings.size() == 1) {
        YuJingViewControllerArguments arguments;
        arguments.yujing = warnings.at(0);
        page = PageRegistry::make("YuJingViewController", *m_rootController, arguments);
    } else {
        page = PageRegistry::make("QKWeatherViewController", *m_rootController);
    }
    if (page)
        showAboveTopPage(page);
}

bool QKCalendarAppDelegate::openURL(qk::Application&, const std::string& url, const std::string&)
{
    const std::string ending = "ExtensionRurEdur";
    bool newMemo = url.size() >= ending.size() && url.compare(url.size() - ending.size(), ending.size(), ending) == 0;
    if (!newMemo || !m_rootController)
        return true;
    QKDiaryEditViewRurEdurArguments arguments;
    arguments.bRootOpen = true;
    if (auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *m_rootController, arguments))
        showAboveTopPage(page);
    return true;
}

// The update check and the remote switches.

void QKCalendarAppDelegate::VersionID()
{
    bool network = Reachability::dataNetworkTypeFromStatusBar() != 0;
    if (network) {
        auto& defaults = qk::UserDefaults::standard();
        std::string asked = defaults.stringForKey("Version");
        if (asked.empty()) {
            Version();
            defaults.setObject("Version", qk::Plist("0"));
            defaults.synchronize();
        } else if (VersionCheck::intValue(asked) <= 2) {
            Version();
        }
    }
}

void QKCalendarAppDelegate::Version()
{
    std::string url = qk::ServiceURLs::url(qk::Service::Content, VersionCheck::kNewVersionPath);
    // Sent from the main loop, so a headless host on the virtual clock knows it is in flight.
    qk::HTTPClient::shared().sendForText(url, qk::Owner(m_life), [this](std::optional<std::string> text) {
        if (text)
            showVersionAlert(*text);
        else
            qk::NSLog("update check: no version file");
    });
}

void QKCalendarAppDelegate::showVersionAlert(const std::string& text)
{
    auto newVersion = VersionCheck::updateOffer(m_appVersion, text);
    qk::NSLog(newVersion ? "update check: " + newVersion->version + " offered" : "update check: nothing to offer");
    if (!newVersion)
        return;
    auto alert = std::make_shared<qk::AlertView>(
        "栎汀提醒", newVersion->message, weak_from_this(), "取消", std::vector<qk::Text> { "更新" });
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void QKCalendarAppDelegate::getAppShowYesOrNo(bool network)
{
    // Both asked in turn on the worker pool, as the launch's main thread waits out its pause.
    m_switchesAsked = true;
    auto asked = std::make_shared<SwitchAnswers>();
    m_switchAnswers = asked;
    std::string versionURL = qk::ServiceURLs::url(qk::Service::Content, VersionCheck::kServerVersionPath);
    std::string switchURL = qk::ServiceURLs::url(qk::Service::Content, VersionCheck::kSwitchPath);
    qk::dispatchGlobal(
        qk::Owner(m_life),
        [asked, versionURL, switchURL, network, appVersion = m_appVersion] {
            auto serverVersion = qk::HTTPClient::textOfURL(versionURL);
            std::optional<qk::HTTPResult> switchFile;
            if (serverVersion && VersionCheck::serverKnows(*serverVersion, appVersion) && network)
                switchFile = qk::HTTPClient::fetch(qk::HTTPRequest::get(switchURL));
            std::lock_guard done(asked->lock);
            asked->serverVersion = std::move(serverVersion);
            asked->switchFile = std::move(switchFile);
            asked->done = true;
            asked->came.notify_all();
        },
        [this] { hearSwitchAnswers(); });
}

void QKCalendarAppDelegate::hearSwitchAnswers()
{
    auto asked = m_switchAnswers;
    if (!asked || !m_rootController)
        return;
    {
        std::lock_guard look(asked->lock);
        if (!asked->done)
            return;
    }
    m_switchAnswers.reset();
    if (!asked->serverVersion) {
        qk::NSLog("remote switches: no server version, kept");
    } else if (!VersionCheck::serverKnows(*asked->serverVersion, m_appVersion)) {
        m_appleAdID = 0;
        m_jingPinWallAdID = 0;
        showJingPingWall();
    } else if (asked->switchFile) {
        switchesArrived(*asked->switchFile);
    }
}

void QKCalendarAppDelegate::switchesArrived(const qk::HTTPResult& result)
{
    VersionCheck::Switches switches
        = result.ok() ? VersionCheck::switchesFromData(result.response.body) : VersionCheck::kSwitchesWhenUnreadable;
    if (!result.ok())
        qk::logWarning("switch file failed: " + result.message);
    m_appleAdID = switches.appleAdID;
    m_jingPinWallAdID = switches.jingPinWallAdID;
    showJingPingWall();
}

void QKCalendarAppDelegate::showJingPingWall()
{
    qk::NSLog("remote switches: appleAdID=" + std::to_string(m_appleAdID)
        + " jingPinWallAdID=" + std::to_string(m_jingPinWallAdID));
    if (m_rootController)
        m_rootController->showJingPingWall();
}
