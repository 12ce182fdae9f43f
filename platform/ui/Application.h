#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {

// What the application does at each step of its life; hosts drive the steps.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(Application& application) = 0;
    virtual void willResignActive(Application& application) { }
    virtual void didEnterBackground(Application& application) { }
    virtual void willEnterForeground(Application& application) { }
    virtual void didBecomeActive(Application& application) { }
    // A link into the application ("scheme://host…"); true when it was handled.
    virtual bool openURL(Application& application, const std::string& url, const std::string& sourceApplication)
    {
        return false;
    }

    // A local notification fired while the application runs, or the user opened one.
    virtual void didReceiveLocalNotification(Application& application, const LocalNotification& notification) { }

    // The main window, which the delegate makes at launch.
    std::shared_ptr<Window> window;
};

// The one running application: its delegate, its state, the badge and the status bar.
class Application {
public:
    enum class State { NotRunning, Inactive, Active, Background };

    static Application& shared();

    ApplicationDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    State state() const { return m_state; }

    // The life cycle, as hosts drive it. Each step happens only from the state before it, so a
    // host may ask twice without the delegate hearing twice.
    bool launch();
    void resignActive();
    void enterBackground(); // resigns first when active
    void enterForeground(); // back to inactive; becomeActive() follows
    void becomeActive();
    bool openURL(const std::string& url, const std::string& sourceApplication = {});
    // The program ends, whatever ends it: the application leaves through its background, so what
    // it hands over there (to its widget, the reminders) is handed over by every end.
    void end();
    // The user asks the program to end (a window's close). A page on screen, or covered by the
    // modal screen it presented, that holds input the end would drop asks first, the frontmost
    // first (ViewController::askBeforeEnding); `ended` follows end() at once
    // when none does, after the user lets the input go, and never when they keep it.
    void requestEnd(std::function<void()> ended);

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }

    Window* keyWindow() const { return Window::keyWindow(); }

    // Local notifications, kept by LocalNotifications (defined there).
    void scheduleLocalNotification(const LocalNotification& notification);
    std::vector<LocalNotification> scheduledLocalNotifications() const;
    void cancelLocalNotification(const LocalNotification& notification);
    void cancelAllLocalNotifications();

    // The keyboard stand-in: typed text and the delete key go to the first responder, and nowhere
    // while an alert or a sheet of choices is in front (Window::messageInFront).
    void typeText(const std::string& text);
    void deleteBackward();
    // A key held down, or typing faster than the loop: the keys of one pass of the loop, each a
    // typed character, and a run of Backspace, go to the input as one change (Responder::typeKeys),
    // or one at a time to an input whose page answers each key (Responder::answersEachKey).
    void typeKeys(const std::vector<std::string>& keys);
    void repeatBackspace(int times);
    // Text from the desktop's clipboard, into the input being edited.
    void paste(const std::string& text);
    // The desktop's editing commands for the input being edited: Shift with a caret key (true
    // when taken), select all, and the text that copy or cut hands to the clipboard (empty when
    // nothing is selected; cut takes it out), undo and redo.
    bool extendSelection(Key key);
    void selectAll();
    std::string copy() const;
    std::string cut();
    void undo();
    void redo();
    // The selection the middle button pastes, into the input under a screen point (Window::sendPaste).
    bool pasteAt(Point location, const std::string& text);
    // A key that types no text, as the key window routes it (Window::sendKey); true when taken.
    // Return that nothing else takes types a line break into the input being edited.
    bool pressKey(Key key);
    // The mouse wheel at a screen point (Window::sendScrollWheel); true when taken.
    bool scrollWheel(Point location, Point delta);

    // The system the application believes it runs on.
    static std::string systemVersion() { return "8.0"; }

    // Back to a fresh process: no delegate, not running, badge 0. For hosts and tests.
    void reset();

private:
    std::shared_ptr<ApplicationDelegate> m_delegate;
    State m_state = State::NotRunning;
    int m_badge = 0;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
};

} // namespace qk
