#include "platform/host/WindowSurface.h"

#include "platform/foundation/Log.h"
#include "platform/host/SdlLibrary.h"

#include <SDL.h>
#include <cairo.h>
#include <utility>

namespace qk {

void WindowSurface::keepPixelsOffTheGraphicsStack()
{
    // By default SDL backs a window's surface on X11 with a texture of an accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool WindowSurface::pixelSize(int& width, int& height) const
{
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    return true;
}

namespace {

// The picture's pixels as SDL's, shared, not copied; null when it has none.
SDL_Surface* sdlSurface(const Image& picture)
{
    cairo_surface_t* pixels = picture.surface();
    if (!pixels)
        return nullptr;
    cairo_surface_flush(pixels);
    // Cairo's ARGB32 is SDL's ARGB8888 on every little- and big-endian host alike (native words).
    return SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(pixels), picture.pixelWidth(),
        picture.pixelHeight(), 32, cairo_image_surface_get_stride(pixels), SDL_PIXELFORMAT_ARGB8888);
}

} // namespace

bool WindowSurface::present(const Image& picture, int x, int y)
{
    // A resize leaves the old surface behind; this call makes the one of the new size.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    cairo_surface_t* pixels = picture.surface();
    if (!target || !pixels) {
        if (!std::exchange(m_failureLogged, true))
            logError(
                std::string("desktop: the window takes no picture: ") + (target ? "an empty picture" : SDL_GetError()));
        return false;
    }
    int w = picture.pixelWidth(), h = picture.pixelHeight();
    SDL_Surface* source = sdlSurface(picture);
    if (!source)
        return false;
    // The frame is opaque: its pixels are copied, never blended over what the window held.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // Only the bars around the picture are cleared: the picture covers the rest.
    Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect bars[] { { 0, 0, target->w, y }, { 0, y + h, target->w, target->h - y - h }, { 0, y, x, h },
        { x + w, y, target->w - x - w, h } };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(target, &bar, black);
    SDL_Rect place { x, y, w, h };
    int copied = SDL_UpperBlit(source, nullptr, target, &place);
    SDL_FreeSurface(source);
    return copied == 0 && SDL_UpdateWindowSurface(m_window) == 0;
}

void WindowSurface::showIcon(const Image& icon)
{
    // The window library copies the icon's pixels.
    if (SDL_Surface* pixels = sdlSurface(icon)) {
        SDL_SetWindowIcon(m_window, pixels);
        SDL_FreeSurface(pixels);
    }
}

} // namespace qk
