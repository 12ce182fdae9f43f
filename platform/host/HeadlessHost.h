#pragma once

#include "platform/foundation/Clock.h"
#include "platform/host/HostOptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forward.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace qk {

class AudioSink;
class NotificationBanner;

using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

// Runs an application without a screen, on a virtual clock that only moves when told: the
// driver of scripted runs and of screen tests. One at a time per process. A notification that
// fires while the application is in the background shows as a banner at the top of the screen
// (the view "notificationBanner", in dumps and screenshots; a tap opens it) and as a log line.
// Network answers in flight, and those of the requests they send in turn, are waited for (in real
// time, up to each request's time-out) before the clock moves and before a screenshot or a dump,
// so the same script gives the same pictures.
// Sound goes to a null sink of its own (AudioOutput::nullSink()), which records what was played.
class HeadlessHost {
public:
    HeadlessHost(HostOptions options, DelegateFactory factory);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    bool launch();
    // The same, calling `firstFrame` once the main loop's first pass is done (the frame a
    // screen's host would paint then), before the launch's later work is run.
    bool launch(const std::function<void()>& firstFrame);
    // A tap at a window point, or at the centre of the visible view with that name (false when
    // there is none).
    void tap(Point point);
    bool tap(std::string_view name);
    // A finger moving from one point to the other over `seconds` of the clock.
    void swipe(Point from, Point to, double seconds = 0.2);
    // One raw step of a finger: began, moved, ended or cancelled at a window point.
    void touch(TouchPhase phase, Point point);
    // Typed text; none of it gets past an alert or a sheet in front.
    void type(const std::string& text);
    // A key that types no text (Escape, arrows, Page Up …); true when something took it. The
    // pointer that Up and Down ask for a picker wheel is where the last tap, touch, swipe or wheel was.
    bool press(Key key);
    // The mouse wheel at a window point turned by `steps` (positive: towards the user, which
    // shows what lies below); true when a view took it.
    bool wheel(Point point, double steps);
    void advance(double seconds);
    void background();
    void foreground();
    bool openURL(const std::string& url);
    // The run is over: the application leaves through its background (Application::end), as a
    // window's close makes it leave, so it hands over what it hands over there.
    void end();

    // The key window's picture; while the application launches and has no window yet, the
    // bundle's launch picture (LaunchPicture.h).
    Image screenshot();
    bool screenshot(const std::string& path);
    std::string dump() const;
    // The visible view with that name in a window above the key window or in the key window;
    // null when there is none.
    View* find(std::string_view name) const;
    // The banner on the screen now, if any.
    NotificationBanner* banner() const { return m_banner.lock().get(); }
    Window* window() const;
    const HostOptions& options() const { return m_options; }

    // One command a line: launch | tap X Y | tap NAME | swipe X1 Y1 X2 Y2 [SECONDS] |
    // touch began|moved|ended|cancelled X Y | type TEXT | key KEY | wheel X Y STEPS |
    // advance SECONDS | background | foreground | open URL | screenshot FILE | dump [FILE].
    // KEY is one of escape, return, backspace, delete, left, right, up, down, home, end, pageup,
    // pagedown.
    // Blank lines and lines starting with '#' are skipped. Stops at the first bad line.
    bool runScript(std::istream& script, std::ostream& out);
    // The script of a file ("-": standard input), its output on standard output, then the run's
    // end(): 0 when every line ran, 1 at a bad line, 2 when the file cannot be read ("<program>:
    // cannot read the script FILE" on standard error).
    int runScriptFile(const std::string& path, const std::string& program);
    // With --step-times, a line a time: processor ms, wall ms, the monotonic clock's ms at its end,
    // the main loop's busy ms (the wall time less what the main thread spent waiting for the worker
    // pool and for network answers), the script line. The launch's processor time counts from exec;
    // the work the launch leaves for after its first frame (the main loop's and the worker pool's,
    // which settling lets end) follows it as a line of its own with this text.
    static constexpr std::string_view afterFirstFrame = "(after the first frame)";
    // The longest single pass of the main loop from the first frame until the first line that is
    // not `advance` (the launch's settling and the idle time after it) comes as a line with this
    // text just before that line's own: the pause a first tap could meet. Its processor time is the
    // main thread's alone; meanwhile each pass paints what changed, as a window's does.
    static constexpr std::string_view longestPassAfterFirstFrame = "(longest main-loop pass after the first frame)";

private:
    // Runs the script; with `times`, each line's processor time goes there (see --step-times).
    bool runScriptLines(std::istream& script, std::ostream& out, std::ostream* times);
    void settle();
    // Runs the network answers still in flight at the present instant, and those of the requests
    // they send.
    void awaitAnswers();
    // Waits for the HTTP client's next answer (none when nothing is in flight), the time counted as idle.
    bool waitForAnswers();
    // The main thread's waiting so far, in ms: for the worker pool, posts and network answers.
    double idleMilliseconds() const;
    void showBanner(const LocalNotification& notification);
    void dismissBanner();

    HostOptions m_options;
    double m_networkWaitMs = 0;
    bool m_launching = false;
    DelegateFactory m_factory;
    std::shared_ptr<VirtualClock> m_clock;
    std::shared_ptr<Clock> m_previous;
    std::shared_ptr<AudioSink> m_previousSink;
    std::weak_ptr<NotificationBanner> m_banner;
};

} // namespace qk
