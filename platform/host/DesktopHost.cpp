#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/Host.h"
#include "platform/host/SdlAudioSink.h"
#include "platform/ui/Animation.h"

#include <SDL.h>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>

namespace qk {

namespace {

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
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int pixelWidth = 0, pixelHeight = 0;
    bool fingerDown = false;

    ~Desktop()
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void present(Desktop& desktop, const Image& frame)
{
    if (!frame)
        return;
    cairo_surface_flush(frame.surface());
    // Cairo's ARGB32 is SDL's ARGB8888 on every little- and big-endian host alike (native words).
    SDL_UpdateTexture(desktop.texture, nullptr, cairo_image_surface_get_data(frame.surface()),
        cairo_image_surface_get_stride(frame.surface()));
    SDL_RenderClear(desktop.renderer);
    SDL_RenderCopy(desktop.renderer, desktop.texture, nullptr, nullptr);
    SDL_RenderPresent(desktop.renderer);
}

// Reads back what the renderer shows and writes it as a PNG.
bool saveWindow(Desktop& desktop, const std::string& path)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(desktop.renderer, &w, &h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    int result = SDL_RenderReadPixels(desktop.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
        cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    cairo_surface_mark_dirty(surface);
    bool ok = result == 0 && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace

int runDesktop(const HostOptions& options, DelegateFactory factory)
{
    options.apply();
    std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    if (auto start = options.startTime())
        clock = std::make_shared<ShiftedClock>(*start - clock->now());
    auto previous = Clock::install(clock);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "cannot open a display: " << SDL_GetError() << "\n";
        return 1;
    }
    Desktop desktop;
    Rect screen = Screen::main().bounds();
    int width = int(screen.width()), height = int(screen.height());
    desktop.window = SDL_CreateWindow(
        "qkcalendar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    if (desktop.window)
        desktop.renderer = SDL_CreateRenderer(desktop.window, -1, 0);
    if (!desktop.renderer) {
        std::cerr << "cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_RenderSetLogicalSize(desktop.renderer, width, height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    desktop.pixelWidth = int(std::ceil(width * options.scale));
    desktop.pixelHeight = int(std::ceil(height * options.scale));
    desktop.texture = SDL_CreateTexture(desktop.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
        desktop.pixelWidth, desktop.pixelHeight);
    SDL_StartTextInput();

    // Without a sound device the application still runs; its sounds go to the null sink.
    std::shared_ptr<AudioSink> previousSink;
    std::shared_ptr<SdlAudioSink> sound;
    if (auto opened = SdlAudioSink::open()) {
        sound = *opened;
        previousSink = AudioOutput::install(sound);
    } else {
        NSLog("audio: " + opened.error());
    }

    Application& application = Application::shared();
    application.reset();
    application.setDelegate(factory());
    RunLoop& loop = RunLoop::main();

    loop.setInputHook([&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            Window* window = application.keyWindow();
            switch (event.type) {
            case SDL_QUIT:
                application.enterBackground();
                loop.quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && window) {
                    desktop.fingerDown = true;
                    window->sendTouch(TouchPhase::Began, { double(event.button.x), double(event.button.y) });
                }
                break;
            case SDL_MOUSEMOTION:
                if (desktop.fingerDown && window)
                    window->sendTouch(TouchPhase::Moved, { double(event.motion.x), double(event.motion.y) });
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && desktop.fingerDown && window) {
                    desktop.fingerDown = false;
                    window->sendTouch(TouchPhase::Ended, { double(event.button.x), double(event.button.y) });
                }
                break;
            case SDL_TEXTINPUT:
                application.typeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_BACKSPACE)
                    application.deleteBackward();
                else if (event.key.keysym.sym == SDLK_RETURN)
                    application.typeText("\n");
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    application.enterBackground();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    application.enterForeground();
                    application.becomeActive();
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    Window::setNeedsPaint();
                }
                break;
            default:
                break;
            }
        }
    });
    loop.setPaintHook([&] {
        Window* window = application.keyWindow();
        if (window && (Window::needsPaint() || animationsRunning()))
            present(desktop, window->paint(options.scale));
    });

    int status = 0;
    if (options.quitAfter > 0 || !options.screenshot.empty()) {
        double after = options.quitAfter > 0 ? options.quitAfter : 1;
        performAfterDelay(Owner {}, Seconds(after), [&] {
            if (Window* window = application.keyWindow())
                present(desktop, window->paint(options.scale));
            if (!options.screenshot.empty() && !saveWindow(desktop, options.screenshot)) {
                std::cerr << "cannot write " << options.screenshot << "\n";
                status = 1;
            }
            loop.quit();
        });
    }

    application.launch();
    loop.run();

    loop.setInputHook({});
    loop.setPaintHook({});
    loop.discardPending();
    application.reset();
    if (sound) {
        NSLog("audio: mixed " + std::to_string(sound->framesMixed()) + " frames");
        AudioOutput::install(previousSink);
    }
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
    HeadlessHost host(*options, std::move(factory));
    if (options->script.empty())
        return host.launch() ? 0 : 1;
    if (options->script == "-")
        return host.runScript(std::cin, std::cout) ? 0 : 1;
    std::ifstream script(options->script);
    if (!script) {
        std::cerr << "cannot read " << options->script << "\n";
        return 2;
    }
    return host.runScript(script, std::cout) ? 0 : 1;
}

} // namespace qk
