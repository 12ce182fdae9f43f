#include "platform/host/HeadlessHost.h"
#include "platform/host/EndSignals.h"
#include "platform/host/LaunchPicture.h"
#include "platform/host/ScriptInput.h"

#include "platform/device/AudioOutput.h"
#include "platform/device/AudioSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerWaits.h"
#include "platform/host/NotificationBanner.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

namespace qk {

namespace {

std::optional<Key> keyNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, Key> keys[] { { "escape", Key::Escape }, { "return", Key::Return },
        { "backspace", Key::Backspace }, { "delete", Key::Delete }, { "left", Key::Left }, { "right", Key::Right },
        { "up", Key::Up }, { "down", Key::Down }, { "home", Key::Home }, { "end", Key::End }, { "pageup", Key::PageUp },
        { "pagedown", Key::PageDown }, { "ctrl+home", Key::TextStart }, { "ctrl+end", Key::TextEnd } };
    for (const auto& [word, key] : keys)
        if (word == name)
            return key;
    return std::nullopt;
}

// In end(), whose hand-over is waited for, a signal or not (one host at a time).
bool ending = false;

double processorMilliseconds()
{
    return clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

double monotonicMilliseconds()
{
    return clockMilliseconds(CLOCK_MONOTONIC);
}

} // namespace

HeadlessHost::HeadlessHost(HostOptions options, DelegateFactory factory)
    : m_options(std::move(options))
    , m_factory(std::move(factory))
{
    // The thread that runs the host is the program's main thread, whatever a worker asked first.
    RunLoop::bindMain();
    m_options.apply();
    Time start
        = m_options.startTime().value_or(std::chrono::time_point_cast<Seconds>(std::chrono::system_clock::now()));
    m_clock = std::make_shared<VirtualClock>(start);
    // An answer that lands while the clock waits may send the next request (a queue's next one, a
    // page asking on): that one too is waited for before the clock passes a timer, else whether it
    // comes before a delayed call would depend on the speed of the machine and the server.
    if (m_options.awaitNetwork)
        m_clock->setBeforeMoving([this] { awaitAnswers(); });
    // A signal ends the run after the line in hand, which stops waiting for a worker that may
    // never finish; the end itself still waits for the hand-over it starts.
    workerWaitsGiveWay() = [] { return !ending && EndSignals::received(); };
    m_previous = Clock::install(m_clock);
    m_previousSink = AudioOutput::install(std::make_shared<NullAudioSink>());
    AudioSession::shared().reset();
    RunLoop::main().discardPending();
    Application::shared().reset();
    LocalNotifications::shared().clearBanners();
    LocalNotifications::shared().setBannerHandler([this](const LocalNotification& n) { showBanner(n); });
}

HeadlessHost::~HeadlessHost()
{
    workerWaitsGiveWay() = {};
    dismissBanner();
    LocalNotifications::shared().setBannerHandler({});
    LocalNotifications::shared().clearBanners();
    Application::shared().reset();
    RunLoop::main().discardPending();
    AudioOutput::install(m_previousSink);
    Clock::install(m_previous);
}

void HeadlessHost::settle()
{
    m_clock->advance(0.0);
}

void HeadlessHost::awaitAnswers()
{
    if (!m_options.awaitNetwork)
        return;
    // Each answer is heard as it comes, as a window's loop hears it, and what it sets going (work
    // for the worker pool, the next request) starts while slower answers are on their way; each
    // round settles what came before looking again. The bound only stops a chain of requests
    // that never ends.
    for (int round = 0; round < 1000 && waitForAnswers(); ++round)
        settle();
}

bool HeadlessHost::waitForAnswers()
{
    double from = monotonicMilliseconds();
    bool posted = HTTPClient::shared().waitForAnswers(HTTPClient::Awaited::First);
    m_networkWaitMs += monotonicMilliseconds() - from;
    return posted;
}

double HeadlessHost::idleMilliseconds() const
{
    return RunLoop::main().idleMilliseconds() + m_networkWaitMs;
}

bool HeadlessHost::launch()
{
    return launch({});
}

bool HeadlessHost::launch(const std::function<void()>& firstFrame)
{
    auto delegate = m_factory ? m_factory() : nullptr;
    if (!delegate)
        return false;
    Application::shared().setDelegate(delegate);
    m_launching = true;
    bool launched = Application::shared().launch();
    m_launching = false;
    if (firstFrame) {
        // As a screen's host runs the program: one pass of the main loop, then its paint.
        RunLoop::main().pumpOnce();
        firstFrame();
    }
    settle();
    if (launched && !m_options.openURL.empty())
        openURL(m_options.openURL);
    return launched;
}

Window* HeadlessHost::window() const
{
    if (Window* key = Window::keyWindow())
        return key;
    auto* delegate = Application::shared().delegate();
    return delegate ? delegate->window.get() : nullptr;
}

View* HeadlessHost::find(std::string_view name) const
{
    // Windows above the key window come first: their views lie over it.
    std::vector<Window*> windows = Window::overlayWindows();
    std::reverse(windows.begin(), windows.end());
    if (Window* w = window())
        windows.push_back(w);
    for (Window* w : windows) {
        View* found = w->viewNamed(name);
        bool visible = found != nullptr;
        for (View* v = found; v; v = v->superview())
            visible = visible && !v->isHidden();
        if (visible)
            return found;
    }
    return nullptr;
}

void HeadlessHost::tap(Point point)
{
    if (Window* w = window()) {
        w->sendTouch(TouchPhase::Began, point);
        w->sendTouch(TouchPhase::Ended, point);
    }
    settle();
}

bool HeadlessHost::tap(std::string_view name)
{
    View* view = find(name);
    if (!view)
        return false;
    Rect bounds = view->bounds();
    Point point = view->convertPointTo(bounds.center(), nullptr);
    if (Window* w = view->window()) // window points are the screen's once moved by the window's place
        point = { point.x + w->frame().x(), point.y + w->frame().y() };
    tap(point);
    return true;
}

void HeadlessHost::swipe(Point from, Point to, double seconds)
{
    Window* w = window();
    if (!w)
        return;
    constexpr int steps = 10;
    w->sendTouch(TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        m_clock->advance(seconds / steps);
        if ((w = window()) == nullptr)
            return;
        w->sendTouch(TouchPhase::Moved, { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
    }
    w->sendTouch(TouchPhase::Ended, to);
    settle();
}

void HeadlessHost::touch(TouchPhase phase, Point point)
{
    if (Window* w = window())
        w->sendTouch(phase, point);
    settle();
}

void HeadlessHost::type(const std::string& text)
{
    Application::shared().typeText(text);
    settle();
}

bool HeadlessHost::press(Key key)
{
    bool taken = Application::shared().pressKey(key);
    settle();
    return taken;
}

bool HeadlessHost::wheel(Point point, double steps)
{
    bool taken = Application::shared().scrollWheel(point, { 0, steps * wheelStep });
    settle();
    return taken;
}

void HeadlessHost::advance(double seconds)
{
    m_clock->advance(seconds);
}

void HeadlessHost::background()
{
    Application::shared().enterBackground();
    settle();
}

void HeadlessHost::showBanner(const LocalNotification& notification)
{
    NSLog("Notification banner: " + notification.alertBody);
    dismissBanner(); // the newest banner takes the place of the one before
    Window* w = window();
    if (!w)
        return;
    auto banner = std::make_shared<NotificationBanner>(w->bounds().width(), notification.alertBody, [this] {
        auto& notifications = LocalNotifications::shared();
        std::size_t count = notifications.banners().size();
        dismissBanner();
        if (count > 0)
            notifications.openBanner(count - 1);
    });
    w->addSubview(banner);
    w->bringSubviewToFront(banner.get());
    m_banner = banner;
}

void HeadlessHost::dismissBanner()
{
    if (auto banner = m_banner.lock())
        banner->removeFromSuperview();
    m_banner.reset();
}

void HeadlessHost::foreground()
{
    dismissBanner();
    Application::shared().enterForeground();
    Application::shared().becomeActive();
    settle();
}

void HeadlessHost::end()
{
    ending = true;
    Application::shared().end();
    settle();
    ending = false;
}

int HeadlessHost::runScriptFile(const std::string& path, const std::string& program)
{
    EndSignals signals;
    auto script = ScriptInput::open(path);
    if (!script) {
        std::cerr << program << ": cannot read the script " << path << "\n";
        return 2;
    }
    bool ran = runScript(script->stream(), std::cout);
    // A script that stops at a bad line ends the program too, and so does a SIGTERM.
    end();
    return ran ? 0 : 1;
}

bool HeadlessHost::openURL(const std::string& url)
{
    bool handled = Application::shared().openURL(url);
    settle();
    return handled;
}

Image HeadlessHost::screenshot()
{
    awaitAnswers();
    if (Window* w = window())
        return w->paint(m_options.scale);
    // Until the application has a window, a phone's screen shows the launch picture.
    return m_launching ? launchPicture(Screen::main().bounds().size, m_options.scale) : Image {};
}

bool HeadlessHost::screenshot(const std::string& path)
{
    return screenshot().writePNG(path);
}

std::string HeadlessHost::dump() const
{
    Window* w = window();
    return w ? w->dump() : std::string {};
}

bool HeadlessHost::runScript(std::istream& script, std::ostream& out)
{
    if (m_options.stepTimes.empty())
        return runScriptLines(script, out, nullptr);
    std::ofstream times(m_options.stepTimes);
    if (!times) {
        out << "cannot write " << m_options.stepTimes << "\n";
        return false;
    }
    return runScriptLines(script, out, &times);
}

bool HeadlessHost::runScriptLines(std::istream& script, std::ostream& out, std::ostream* times)
{
    std::string line;
    int number = 0;
    double started = 0, startedWall = 0, startedIdle = 0;
    bool timingPasses = false;
    // A line that fails while the passes are timed leaves no paint hook behind this host.
    struct StopTiming {
        bool& on;
        ~StopTiming()
        {
            if (!on)
                return;
            RunLoop::main().setPaintHook({});
            RunLoop::main().takeLongestPass();
        }
    } stopTiming { timingPasses };
    // A line's time (processor time of every thread, and wall time) ends with the frame a screen
    // would show after it, painted into memory. The monotonic clock at its end lets a caller that
    // noted the clock before it started this process time the launch from exec.
    auto timed = [&](std::string_view label) {
        if (!times)
            return;
        if (Window* w = window())
            w->paint(m_options.scale);
        double now = monotonicMilliseconds();
        double busy = now - startedWall - (idleMilliseconds() - startedIdle);
        *times << std::fixed << std::setprecision(3) << processorMilliseconds() - started << '\t' << now - startedWall
               << '\t' << now << '\t' << busy << '\t' << label << std::endl;
        started = processorMilliseconds();
        startedWall = monotonicMilliseconds();
        startedIdle = idleMilliseconds();
    };
    // The main loop's passes are timed from the first frame until the user's first act: through
    // the launch's own settling and the `advance` lines that follow it.
    auto endPassTiming = [&] {
        if (!times || !timingPasses)
            return;
        timingPasses = false;
        RunLoop::main().setPaintHook({});
        auto longest = RunLoop::main().takeLongestPass();
        *times << std::fixed << std::setprecision(3) << longest.processorMs << '\t' << longest.wallMs << '\t'
               << monotonicMilliseconds() << '\t' << longest.wallMs << '\t' << longestPassAfterFirstFrame << std::endl;
    };
    while (!EndSignals::received() && std::getline(script, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command.empty() || command[0] == '#')
            continue;
        if (command != "advance")
            endPassTiming();
        std::string rest;
        std::getline(words >> std::ws, rest);
        auto fail = [&](const std::string& why) {
            out << "line " << number << ": " << why << "\n";
            return false;
        };
        std::istringstream args(rest);
        started = processorMilliseconds();
        startedWall = monotonicMilliseconds();
        startedIdle = idleMilliseconds();
        if (command == "launch") {
            // The launch's processor time counts from exec (the loader, static set-up, main) and
            // ends with its first frame; what it leaves for the main loop's passes after that
            // frame is a line of its own, the pause a user sees before the first tap is taken.
            bool framed = false;
            auto firstFrame = [&] {
                started = 0;
                timed(line);
                framed = true;
                timingPasses = true;
                // Each pass paints what changed, as a window's main loop does.
                RunLoop::main().setPaintHook([this] {
                    if (Window* w = window(); w && Window::needsPaint())
                        w->paint(m_options.scale);
                });
                RunLoop::main().startTimingPasses();
            };
            if (!(times ? launch(firstFrame) : launch()))
                return fail("launch failed");
            if (framed) {
                timed(afterFirstFrame);
                continue;
            }
        } else if (command == "tap") {
            double x, y;
            if (args >> x >> y)
                tap(Point { x, y });
            else if (!tap(rest))
                return fail("no visible view named " + rest);
        } else if (command == "swipe") {
            double x1, y1, x2, y2, seconds = 0.2;
            if (!(args >> x1 >> y1 >> x2 >> y2))
                return fail("swipe X1 Y1 X2 Y2 [SECONDS]");
            args >> seconds;
            swipe({ x1, y1 }, { x2, y2 }, seconds);
        } else if (command == "touch") {
            std::string phase;
            double x, y;
            if (!(args >> phase >> x >> y))
                return fail("touch began|moved|ended|cancelled X Y");
            if (phase == "began")
                touch(TouchPhase::Began, { x, y });
            else if (phase == "moved")
                touch(TouchPhase::Moved, { x, y });
            else if (phase == "ended")
                touch(TouchPhase::Ended, { x, y });
            else if (phase == "cancelled")
                touch(TouchPhase::Cancelled, { x, y });
            else
                return fail("no touch phase " + phase);
        } else if (command == "type") {
            type(rest);
        } else if (command == "key") {
            if (auto key = keyNamed(rest))
                press(*key);
            else
                return fail("no key " + rest);
        } else if (command == "wheel") {
            double x, y, steps;
            if (!(args >> x >> y >> steps))
                return fail("wheel X Y STEPS");
            wheel({ x, y }, steps);
        } else if (command == "advance") {
            double seconds;
            if (!(args >> seconds) || seconds < 0)
                return fail("advance SECONDS");
            advance(seconds);
        } else if (command == "background") {
            background();
        } else if (command == "foreground") {
            foreground();
        } else if (command == "open") {
            if (!openURL(rest))
                out << "line " << number << ": not handled: " << rest << "\n";
        } else if (command == "screenshot") {
            if (rest.empty() || !screenshot(rest))
                return fail("cannot write the screenshot " + rest);
        } else if (command == "dump") {
            awaitAnswers();
            if (rest.empty()) {
                out << dump();
            } else {
                std::ofstream file(rest);
                file << dump();
                if (!file)
                    return fail("cannot write " + rest);
            }
        } else {
            return fail("unknown command " + command);
        }
        timed(line);
    }
    endPassTiming();
    return true;
}

} // namespace qk
