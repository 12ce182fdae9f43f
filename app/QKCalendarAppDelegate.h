#pragma once

#include "app/AdSwitches.h"
#include "pages/DelegateSwitches.h"
#include "pages/KeptInput.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Forward.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forward.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class MyAlertView;
class QKRootViewController;

namespace qk {
class Timer;
} // namespace qk
namespace DatabaseProvisioning {
struct Found;
} // namespace DatabaseProvisioning

// The spine of the running application: it starts every service at launch in a fixed order, owns
// the main window and the main screen, reacts to each change of the application's state, receives
// local notifications and the widget's links, and keeps the switches other screens read.
class QKCalendarAppDelegate : public qk::ApplicationDelegate,
                              public AdSwitches,
                              public DelegateSwitches,
                              public qk::AlertViewDelegate,
                              public std::enable_shared_from_this<QKCalendarAppDelegate> {
public:
    QKCalendarAppDelegate();
    ~QKCalendarAppDelegate() override;

    // The application's life.
    bool didFinishLaunching(qk::Application& application) override;
    void didEnterBackground(qk::Application& application) override;
    void willEnterForeground(qk::Application& application) override;
    void didBecomeActive(qk::Application& application) override;
    bool openURL(qk::Application& application, const std::string& url, const std::string& sourceApplication) override;
    void didReceiveLocalNotification(qk::Application& application, const qk::LocalNotification& notification) override;
    void clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex) override;

    // The passcode lock over the window, whatever page is on top.
    void showmima();
    // The lock is up: nothing under it can be reached until the right code.
    bool isLocked() const;
    // The background timer's tick: the morning's weather-warning refresh.
    void yujing();
    // Whether a tick at `now` starts the warning refresh: today 08:00:00 lies within 30 seconds
    // of it, both ends included, counted in whole seconds.
    static bool isYuJingTime(qk::Time now);

    // The pages a notification opens.
    void ShowJieriNotification();
    void ShowYuJingNotification();

    // The update check and the remote switches.
    void VersionID();
    void Version();
    void getAppShowYesOrNo(bool network);

    // Fields.
    const std::shared_ptr<QKRootViewController>& rootController() const { return m_rootController; }
    const std::shared_ptr<qk::NavigationController>& navigationController() const { return m_navigation; }
    int viewFlag() const { return m_viewFlag; }
    void setViewFlag(int flag) { m_viewFlag = flag; }
    int mimaflag() const { return m_mimaflag; }
    void setMimaflag(int flag) { m_mimaflag = flag; }
    const std::shared_ptr<qk::Timer>& timer2() const { return m_timer2; }
    bool AlbumBool() const override { return m_albumBool.load(); }
    void setAlbumBool(bool value) { m_albumBool.store(value); }
    int appleAdID() const override { return m_appleAdID; }
    void setAppleAdID(int value) { m_appleAdID = value; }
    int jingPinWallAdID() const override { return m_jingPinWallAdID; }
    void setJingPinWallAdID(int value) { m_jingPinWallAdID = value; }
    int isSystemCalNum() const override { return m_isSystemCalNum; }
    void setIsSystemCalNum(int value) override { m_isSystemCalNum = value; }
    // The createtime of the memo whose reminder the user opened; "" when none.
    static const std::string& pendingMemoKey();
    static void setPendingMemoKey(std::string key);

    // The version compared with the server's; the bundle's unless set (tests).
    const std::string& appVersion() const { return m_appVersion; }
    void setAppVersion(std::string version) { m_appVersion = std::move(version); }
    // The main thread's pause after the status bar is set; the real clock waits, a virtual one
    // only logs it (tests never sleep).
    static constexpr double kLaunchPause = 0.5;
    static constexpr double kWarningTimerInterval = 60.0;
    static constexpr int kFestivalAlertTag = 11;
    static constexpr int kWarningAlertTag = 12;
    static constexpr int kUpdateAlertTag = 201;
    static constexpr int kPasscodeTag = 1010;
    // How often a locked user database is looked at again: a look costs one open and one pragma.
    static constexpr double kLockWatchInterval = 1.0;

private:
    void registerServices();
    void pauseMainThread();
    void registerNotifications(qk::Application& application);
    void openPendingMemo();
    // The view of the page on top: the main screen's, a pushed page's or a presented one's.
    qk::View& topPageView() const;
    // A page a notice or a link opens goes over the page on top (and under the lock).
    void showAboveTopPage(const std::shared_ptr<qk::ViewController>& page);
    void showVersionAlert(const std::string& text);
    // The answers to getAppShowYesOrNo, heard once: during the launch's pause when they came in
    // time, else when they come.
    void hearSwitchAnswers();
    void switchesArrived(const qk::HTTPResult& result);
    void showJingPingWall();
    void startWarningTimer();
    // While the user database stays locked by another program, looks every second whether the
    // lock has gone; then the pages that show memos read them again, and the notice that said
    // they could not be read goes.
    void watchLockedDatabase();
    // Brings the user database's columns and indexes up to date; says so when it cannot be written.
    void repairUserDatabase();
    // What the launch does with the user database, and again once the book in use is found damaged
    // while the program runs: a damaged book is set aside and a sound one takes its place, whose
    // columns are then made complete (not those of a book another program holds).
    DatabaseProvisioning::Found provisionUserDatabase();
    // Shows the notice of what provisioning found, and watches a locked book until it is free.
    void tellWhatTheDatabaseWas(const DatabaseProvisioning::Found& found);
    // The book in use was found damaged: it goes aside now, the user is told, and every page that
    // shows memos reads them again from the sound book, where what is saved from now on goes.
    void userDatabaseFoundDamaged();

    std::shared_ptr<QKRootViewController> m_rootController;
    std::shared_ptr<qk::NavigationController> m_navigation;
    int m_viewFlag = 0;
    int m_mimaflag = 0;
    std::shared_ptr<qk::Timer> m_timer2;
    std::weak_ptr<qk::CoverView> m_lockCover;
    // The input that was being edited when the lock came up.
    KeptInput m_keptInput;
    std::shared_ptr<qk::Timer> m_lockWatch;
    std::weak_ptr<MyAlertView> m_lockNotice;
    std::atomic<bool> m_albumBool { false };
    int m_appleAdID = 0;
    int m_jingPinWallAdID = 0;
    struct SwitchAnswers;
    std::shared_ptr<SwitchAnswers> m_switchAnswers; // asked and not yet heard
    bool m_switchesAsked = false;
    int m_isSystemCalNum = 0;
    std::string m_appVersion;
    // The background task: valid from entering the background until it ends. Our platform never
    // takes the time away, so only a return to the foreground ends it.
    bool m_backgroundTaskValid = false;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
