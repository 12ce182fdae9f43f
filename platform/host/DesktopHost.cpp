#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/host/DesktopInput.h"
#include "platform/host/EndSignals.h"
#include "platform/host/Host.h"
#include "platform/host/LaunchPicture.h"
#include "platform/host/SdlAudioSink.h"
#include "platform/host/WindowSurface.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

#include "platform/host/SdlLibrary.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace qk {

namespace {

// Long enough for the background's reads over a large memo book on a slow disk; a run ends even
// when they never come back.
constexpr std::chrono::seconds kHandOverWithin { 10 };

// Runs the main loop until the worker pool has nothing in flight and nothing posted is left to
// run, or until `limit` of real time has passed; false when the limit came first. A job's result
// is posted before the job counts as done: with none in flight, one pass that finds nothing to run
// means all was heard.
bool finishWorkInFlight(std::chrono::nanoseconds limit)
{
    auto& loop = RunLoop::main();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool idle = globalJobsInFlight() == 0;
        if (!loop.pumpOnce() && idle)
            return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // The pool's last job wakes the loop without a post; the slice bounds that wait.
        loop.waitForPost(std::min<std::chrono::nanoseconds>(deadline - now, std::chrono::milliseconds(5)));
    }
}

// The real clock started at another date: the application sees --date and time runs on.
class ShiftedClock final : public Clock {
public:
    explicit ShiftedClock(Seconds shift)
        : m_shift(shift)
    {
    }
    Time now() const override { return m_real.now() + m_shift; }
    std::chrono::nanoseconds idleUntil(std::optional<Time> deadline) override
    {
        if (deadline)
            deadline = *deadline - m_shift;
        return m_real.idleUntil(deadline);
    }
    void sleep(Seconds seconds) override { m_real.sleep(seconds); }

private:
    RealClock m_real;
    Seconds m_shift;
};

struct Desktop {
    SDL_Window* window = nullptr;
    std::optional<WindowSurface> surface;
    bool presented = false;
    std::ofstream presentTimes; // --present-times

    ~Desktop()
    {
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    Size points() const { return Screen::main().bounds().size; }

    // The picture in the window's pixels, which a high-density display makes more than the
    // window's units.
    Viewport pixelViewport() const
    {
        int w = 0, h = 0;
        surface->pixelSize(w, h);
        return Viewport::fit(points(), w, h);
    }
    // The picture in the window's units, which the mouse reports.
    Viewport windowViewport() const
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Viewport::fit(points(), w, h);
    }

    void notePresent(const char* what)
    {
        if (presentTimes.is_open())
            presentTimes << std::fixed << clockMilliseconds(CLOCK_MONOTONIC) << '\t' << what << std::endl;
    }

    // The bundle's launch picture, shown from the window's opening until the application's first
    // frame, as a phone shows it while the application launches.
    void presentLaunchPicture()
    {
        Viewport viewport = pixelViewport();
        if (surface->present(launchPicture(points(), viewport.scale), int(viewport.origin.x), int(viewport.origin.y)))
            notePresent("launch picture");
    }

    // Paints the screen at the window's own density, so text stays sharp at any window size.
    void present(Window& screen)
    {
        Viewport viewport = pixelViewport();
        Image frame = screen.paint(viewport.scale);
        if (!frame || !surface->present(frame, int(viewport.origin.x), int(viewport.origin.y)))
            return;
        // The moment a user first sees the program, for whoever times a start from the log.
        if (!std::exchange(presented, true)) {
            NSLog("desktop: first frame shown");
            notePresent("first frame");
        }
    }
};

// The name the program goes by on the desktop: the bundle's display name, else the program's file.
std::string windowTitle()
{
    for (const char* key : { "CFBundleDisplayName", "CFBundleName" })
        if (std::string name = Sandbox::infoString(key); !name.empty())
            return name;
    return program_invocation_short_name;
}

} // namespace

int runDesktop(const HostOptions& options, DelegateFactory factory)
{
    RunLoop::bindMain();
    // Before the window library starts: it would take SIGTERM and SIGINT for itself (and not
    // SIGHUP), and this loop hears all three alike.
    EndSignals signals;
    options.apply();
    std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    if (auto start = options.startTime())
        clock = std::make_shared<ShiftedClock>(*start - clock->now());
    auto previous = Clock::install(clock);

    if (!sdlLibrary.load()) {
        std::cerr << "cannot open a display: " << sdlLibrary.error() << "\n";
        return 1;
    }
    WindowSurface::keepPixelsOffTheGraphicsStack();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "cannot open a display: " << SDL_GetError() << "\n";
        return 1;
    }
    Desktop desktop;
    if (!options.presentTimes.empty()) {
        desktop.presentTimes.open(options.presentTimes);
        if (!desktop.presentTimes) {
            std::cerr << "cannot write " << options.presentTimes << "\n";
            return 1;
        }
    }
    Size points = desktop.points();
    SDL_Rect usable {};
    double available = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
    double scale = openingScale(options.scale, points, available);
    int width = int(std::ceil(points.width * scale - 1e-9)), height = int(std::ceil(points.height * scale - 1e-9));
    // A close is the user's request, which a page may answer with a question (DesktopInput), not
    // the quit that the window library would send with it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A touch screen's fingers come as the left button from SDL_TOUCH_MOUSEID, which DesktopInput
    // hands on as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    desktop.window = SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
        height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    int pixels = 0;
    if (desktop.window)
        desktop.surface.emplace(desktop.window);
    if (!desktop.window || !desktop.surface->pixelSize(pixels, pixels)) {
        std::cerr << "cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(desktop.window, int(points.width / 2), int(points.height / 2));
    desktop.surface->showIcon(applicationIcon());
    NSLog("desktop: a " + std::to_string(width) + "x" + std::to_string(height) + " window, "
        + std::to_string(scale).substr(0, 4) + " pixels a point");
    desktop.presentLaunchPicture();
    SDL_StartTextInput();

    // The sound device opens with the first sound; without one the sounds are dropped quietly.
    auto sound = SdlAudioSink::create();
    std::shared_ptr<AudioSink> previousSink = AudioOutput::install(sound);

    Application& application = Application::shared();
    application.reset();
    application.setDelegate(factory());
    RunLoop& loop = RunLoop::main();

    DesktopInput input(Clipboard::system(desktop.window));
    std::vector<SDL_Event> events;
    loop.setInputHook([&] {
        // All that came since the last pass, together: keys held down go in as one change.
        events.clear();
        for (SDL_Event event; SDL_PollEvent(&event);)
            events.push_back(event);
        input.handle(events, [&] { return desktop.windowViewport(); });
        // A signal ends the run without asking, as a phone's system ends a program.
        if (input.ended() || EndSignals::received())
            loop.quit();
    });
    loop.setPaintHook([&] {
        Window* window = application.keyWindow();
        if (window && (Window::needsPaint() || animationsRunning()))
            desktop.present(*window);
    });

    int status = 0;
    if (options.quitAfter > 0 || !options.screenshot.empty()) {
        double after = options.quitAfter > 0 ? options.quitAfter : 1;
        performAfterDelay(Owner {}, Seconds(after), [&] {
            Window* window = application.keyWindow();
            // The picture at the scale asked for, whatever size the window has now.
            if (!options.screenshot.empty() && !(window && window->paint(options.scale).writePNG(options.screenshot))) {
                std::cerr << "cannot write " << options.screenshot << "\n";
                status = 1;
            }
            loop.quit();
        });
    }

    if (application.launch() && !options.openURL.empty())
        application.openURL(options.openURL);
    loop.run();
    // However the loop ended (the close, a signal, --quit-after), the application leaves as from a
    // close, and what its background handed to the worker pool comes back and is done before the
    // loop's leftovers are dropped.
    application.end();
    loop.setInputHook({});
    loop.setPaintHook({});
    if (!finishWorkInFlight(kHandOverWithin))
        logWarning("desktop: the hand-over at the end did not finish within " + std::to_string(kHandOverWithin.count())
            + " s");
    loop.discardPending();
    application.reset();
    NSLog("audio: mixed " + std::to_string(sound->framesMixed()) + " frames");
    AudioOutput::install(previousSink);
    Clock::install(previous);
    return status;
}

int runApplication(int argc, char** argv, DelegateFactory factory)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = HostOptions::parse(arguments, error);
    if (!options) {
        std::cerr << error << " (see --help)\n";
        return 2;
    }
    if (options->help) {
        std::cout << "options:\n" << HostOptions::usage();
        return 0;
    }
    setTerminalLog(options->verbose ? TerminalLog::Everything : TerminalLog::WarningsAndErrors);
    if (!options->headless)
        return runDesktop(*options, std::move(factory));
    EndSignals signals;
    HeadlessHost host(*options, std::move(factory));
    if (options->script.empty()) {
        bool launched = host.launch();
        host.end();
        return launched ? 0 : 1;
    }
    return host.runScriptFile(options->script, argc > 0 ? argv[0] : "host");
}

} // namespace qk
