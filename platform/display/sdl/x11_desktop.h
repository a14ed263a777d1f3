// What a window on an X desktop must tell the window manager and ask of it, done through the X11
// window SDL made (SDL 2.26 has no call for these). Each call does nothing for a window that is not
// an X11 one (SDL's Wayland driver), so the backend may call them on any window.
#pragma once

#include <SDL2/SDL_video.h>

#include <vector>

#include "platform/display/sdl/monitors.h"

namespace platform::x11 {

// The name desktops group the program's windows by (WM_CLASS; a desktop entry's StartupWMClass).
inline constexpr const char* kWindowClass = "tarnwick";

// Names both halves of WM_CLASS. Before the window is first mapped.
void SetWindowClass(SDL_Window* window, const char* name);
// `window` is `owner`'s dialog: WM_TRANSIENT_FOR and the dialog window type. Before the first map.
void DeclareOwner(SDL_Window* window, SDL_Window* owner);

// Maps `window` if it is not mapped yet, and returns once the server has it mapped: a window
// manager that is still starting may lose the request (openbox does), so it is made again,
// at growing intervals, until one is answered. SDL_ShowWindow (SDL 2.26) makes the request
// once and then waits for ever for its answer; after this it finds the window mapped and does
// not wait. Returns at once for a window that is gone.
void MapUntilShown(SDL_Window* window);

// The keyboard focus for `window`: asked of the window manager where one runs, else given
// directly, and then only once the window is viewable (a focus on any other window fails).
void GiveFocus(SDL_Window* window);
// Given directly when no window manager runs and the window is viewable; else nothing.
void FocusIfNoWindowManager(SDL_Window* window);
// Brings a window back to the user: shown again if minimised, onto the current workspace,
// raised and focused. A request from a tool, as a pager's, so the window manager grants it.
void BringBack(SDL_Window* window);

// The desktop's monitors as the X server's RandR extension reports them, over a connection of its
// own (needed before any window exists); empty when it cannot tell.
std::vector<MonitorArea> Monitors();

}  // namespace platform::x11
