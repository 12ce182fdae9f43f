#pragma once

// The window library's functions that the desktop host calls, opened with the first window: a
// headless run or the widget host's picture never loads it (see SharedLibrary.h).
#include "platform/foundation/SharedLibrary.h"

#include <SDL.h>

namespace qk {

inline constinit SharedLibrary sdlLibrary { QK_SONAME_SDL2 };

QK_LAZY_FUNCTION(sdlLibrary, SDL_CloseAudioDevice);
QK_LAZY_FUNCTION(sdlLibrary, SDL_CreateRGBSurfaceWithFormatFrom);
QK_LAZY_FUNCTION(sdlLibrary, SDL_CreateWindow);
QK_LAZY_FUNCTION(sdlLibrary, SDL_DestroyWindow);
QK_LAZY_FUNCTION(sdlLibrary, SDL_FillRect);
QK_LAZY_FUNCTION(sdlLibrary, SDL_FreeSurface);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetClipboardText);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetCurrentAudioDriver);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetDisplayUsableBounds);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetError);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetPrimarySelectionText);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetWindowSize);
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetWindowSurface);
QK_LAZY_FUNCTION(sdlLibrary, SDL_Init);
QK_LAZY_FUNCTION(sdlLibrary, SDL_InitSubSystem);
QK_LAZY_FUNCTION(sdlLibrary, SDL_LockAudioDevice);
QK_LAZY_FUNCTION(sdlLibrary, SDL_MapRGB);
QK_LAZY_FUNCTION(sdlLibrary, SDL_OpenAudioDevice);
QK_LAZY_FUNCTION(sdlLibrary, SDL_PauseAudioDevice);
QK_LAZY_FUNCTION(sdlLibrary, SDL_PollEvent);
QK_LAZY_FUNCTION(sdlLibrary, SDL_PumpEvents);
QK_LAZY_FUNCTION(sdlLibrary, SDL_Quit);
QK_LAZY_FUNCTION(sdlLibrary, SDL_QuitSubSystem);
QK_LAZY_FUNCTION(sdlLibrary, SDL_SetClipboardText);
QK_LAZY_FUNCTION(sdlLibrary, SDL_SetHint);
QK_LAZY_FUNCTION(sdlLibrary, SDL_SetPrimarySelectionText);
QK_LAZY_FUNCTION(sdlLibrary, SDL_SetSurfaceBlendMode);
QK_LAZY_FUNCTION(sdlLibrary, SDL_SetWindowIcon);
QK_LAZY_FUNCTION(sdlLibrary, SDL_SetWindowMinimumSize);
QK_LAZY_FUNCTION(sdlLibrary, SDL_StartTextInput);
QK_LAZY_FUNCTION(sdlLibrary, SDL_UnlockAudioDevice);
QK_LAZY_FUNCTION(sdlLibrary, SDL_UpdateWindowSurface);
QK_LAZY_FUNCTION(sdlLibrary, SDL_UpperBlit);
QK_LAZY_FUNCTION(sdlLibrary, SDL_free);

} // namespace qk
