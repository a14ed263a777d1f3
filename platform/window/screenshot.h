// Pictures of windows and of the screen, as pixels or PNG files: for tests, for the README's
// screenshot and for looking at what the headless display shows.
#pragma once

#include "platform/api/types.h"
#include "platform/gdi/surface.h"

namespace platform {

// A copy of `hwnd`'s whole window (frame included) as its top-level surface holds it; empty for
// a bad handle.
Surface CaptureWindow(HWND hwnd);
// The screen as the headless display composes it; empty under any other backend.
Surface CaptureScreen();

// False when there is nothing to write or the file cannot be written.
bool SaveWindowPng(HWND hwnd, const char* path);
bool SaveScreenPng(const char* path);

}  // namespace platform
