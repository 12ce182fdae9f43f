#pragma once

#include "platform/graphics/Image.h"

struct SDL_Window;

namespace qk {

// The desktop window's pictures are Cairo's, made on the processor: they go into the window's own
// pixels (SDL's window surface, which the X server reads from shared memory), with no renderer
// between. A renderer, even SDL's software one, brings in the GL stack (libGL, GLX, a driver and
// its compiler, tens of megabytes and a quarter of a second), which nothing here uses.
class WindowSurface {
public:
    // Tells the window library, before its video set-up, to keep the window's pixels its own rather
    // than a texture of a renderer it would make for them.
    static void keepPixelsOffTheGraphicsStack();

    explicit WindowSurface(SDL_Window* window)
        : m_window(window)
    {
    }

    // The window's size in pixels now, which a resize changes; false when it has no pixels.
    bool pixelSize(int& width, int& height) const;
    // Shows the picture with its top-left corner at x, y of the window, black around it; false
    // when the window cannot take it (why goes to the log once).
    bool present(const Image& picture, int x, int y);
    // The picture a desktop shows for the window (in its task bar and title bar).
    void showIcon(const Image& icon);

private:
    SDL_Window* m_window;
    bool m_failureLogged = false;
};

} // namespace qk
