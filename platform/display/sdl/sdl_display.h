// The SDL2 display backend: a real window on the desktop for each top-level window. The window
// system decides what the windows hold and what input means; this only shows and listens.
// Provides: every Display call, the clipboard and (on X11) the primary selection, window icons,
// owners declared to the window manager (WM_TRANSIENT_FOR) and raise requests from any thread;
// a lost display ends the program with one line. Lacks: a virtual clock (tests that need exact
// time use the headless backend), and on a Wayland desktop without XWayland the X11 extras.
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"

namespace platform {

// Opens the desktop's display through SDL2; null, with the reason in `error`, when there is none
// (no graphical session, no X server). `ownLimit` is set when the reason is this process's own
// limit (open files, memory) rather than the desktop. A desktop that has not answered after
// kOpenSeconds ends the process with one line on stderr and status 1. Only one may be open at a time.
inline constexpr unsigned kOpenSeconds = 10;
std::unique_ptr<Display> OpenSdlDisplay(std::string* error, bool* ownLimit = nullptr);

}  // namespace platform
