// The window icon for the SDL2 backend: our icon (0x00RRGGBB colours, opacity beside them) as the
// ARGB surface SDL_SetWindowIcon takes. The backend itself is sdl_display.cpp.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/icon.h"

namespace platform::sdl {

// 0xAARRGGBB a pixel, in the icon's order; empty for an icon that is not Valid.
std::vector<std::uint32_t> ArgbPixels(const Icon& icon);

// Sets the icon the desktop shows for `window` (on X11, _NET_WM_ICON); nothing for a bad icon.
void SetWindowIcon(SDL_Window* window, const Icon& icon);

}  // namespace platform::sdl
