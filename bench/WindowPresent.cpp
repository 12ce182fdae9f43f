// What a frame of the screen costs to show in the window, the frame already painted by Cairo: through
// the window's own pixels (qk::WindowSurface, what the desktop host does) against SDL's default
// renderer (a GL texture per frame, what the host did before), at 2 and 3 pixels a point, in a
// window of a steady size and in one whose size changes before every frame, as while a user drags
// its edge (each size change times only the present that follows it). The window opens on the
// display in DISPLAY, else on a virtual X server of this program's own.
#include "support/VirtualDisplay.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/host/WindowSurface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr double kPointWidth = 320, kPointHeight = 568;

bench::VirtualDisplay& display()
{
    static bench::VirtualDisplay shared("1200x1800x24");
    return shared;
}

// A frame as the screen paints one: gradients, shapes and text.
qk::Image frame(double scale)
{
    return qk::Image::render({ kPointWidth, kPointHeight }, scale, [](qk::GraphicsContext& context) {
        for (int row = 0; row < 24; ++row) {
            context.setFillColor(qk::Color::rgb255(40 + row * 8, 120, 200 - row * 6));
            context.fillRect({ 0, row * kPointHeight / 24, kPointWidth, kPointHeight / 24 });
        }
        context.setFillColor(qk::Color::white());
        context.drawText("二〇二六年五月 初四 小满", { 20, 40, 280, 30 }, qk::Font::systemFont(18));
    });
}

// A window for one benchmark, with the frames of its sizes painted beforehand.
struct Stage {
    SDL_Window* window = nullptr;
    qk::Image frames[2];
    int widths[2] {}, heights[2] {};

    Stage(benchmark::State& state, double scale, bool resizing, Uint32 flags = 0)
    {
        if (!display().ok()) {
            state.SkipWithError(display().error().c_str());
            return;
        }
        // What the desktop host sets; SDL's default renderer ignores it.
        qk::WindowSurface::keepPixelsOffTheGraphicsStack();
        if (::SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("cannot open the display");
            return;
        }
        // While resizing, every other frame is a tenth smaller.
        for (int i = 0; i < 2; ++i) {
            double s = scale * (i == 1 && resizing ? 0.9 : 1);
            frames[i] = frame(s);
            widths[i] = frames[i].pixelWidth();
            heights[i] = frames[i].pixelHeight();
        }
        window = ::SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widths[0], heights[0],
            SDL_WINDOW_RESIZABLE | flags);
        if (!window)
            state.SkipWithError("cannot open a window");
    }
    ~Stage()
    {
        if (window)
            ::SDL_DestroyWindow(window);
        ::SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Sets the window to the size of frame `i` (not timed) and returns that frame.
    const qk::Image& sized(benchmark::State& state, int i, bool resizing)
    {
        if (resizing) {
            state.PauseTiming();
            ::SDL_SetWindowSize(window, widths[i], heights[i]);
            SDL_Event event;
            while (::SDL_PollEvent(&event)) { }
            state.ResumeTiming();
        }
        return frames[i];
    }
};

void presentThroughWindowPixels(benchmark::State& state)
{
    double scale = double(state.range(0));
    bool resizing = state.range(1) != 0;
    Stage stage(state, scale, resizing);
    if (!stage.window)
        return;
    qk::WindowSurface surface(stage.window);
    int i = 0;
    for (auto _ : state) {
        const qk::Image& picture = stage.sized(state, i, resizing);
        if (!surface.present(picture, 0, 0)) {
            state.SkipWithError("the window took no picture");
            break;
        }
        i = resizing ? 1 - i : 0;
    }
}

// The host's former way: a streaming texture of SDL's default renderer, made anew when the
// frame's size changes, copied and presented.
void presentThroughRenderer(benchmark::State& state)
{
    double scale = double(state.range(0));
    bool resizing = state.range(1) != 0;
    Stage stage(state, scale, resizing);
    if (!stage.window)
        return;
    SDL_Renderer* renderer = ::SDL_CreateRenderer(stage.window, -1, 0);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    SDL_RendererInfo info {};
    ::SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int i = 0;
    for (auto _ : state) {
        const qk::Image& picture = stage.sized(state, i, resizing);
        int w = picture.pixelWidth(), h = picture.pixelHeight();
        if (!texture || w != textureWidth || h != textureHeight) {
            if (texture)
                ::SDL_DestroyTexture(texture);
            texture = ::SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            textureWidth = w;
            textureHeight = h;
        }
        ::SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(picture.surface()),
            cairo_image_surface_get_stride(picture.surface()));
        ::SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        ::SDL_RenderClear(renderer);
        SDL_Rect place { 0, 0, w, h };
        ::SDL_RenderCopy(renderer, texture, nullptr, &place);
        ::SDL_RenderPresent(renderer);
        i = resizing ? 1 - i : 0;
    }
    if (texture)
        ::SDL_DestroyTexture(texture);
    ::SDL_DestroyRenderer(renderer);
}

} // namespace

// Arguments: pixels a point, and 1 when the window's size changes before every frame.
BENCHMARK(presentThroughWindowPixels)
    ->ArgsProduct({ { 2, 3 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(presentThroughRenderer)->ArgsProduct({ { 2, 3 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();
