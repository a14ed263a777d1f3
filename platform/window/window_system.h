// What the rest of the platform (the built-in controls, the start-up, screenshots) and the tests
// need of the window system beyond the program's own calls.
#pragma once

#include <memory>
#include <string>

#include "platform/api/types.h"
#include "platform/api/window.h"
#include "platform/display/display.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"

namespace platform {

// A built-in class such as "edit": like RegisterClass, but kept apart from the program's classes.
bool RegisterSystemClass(const WNDCLASS& wc);

// Destroys every window and forgets every class, message and timer: the state at start-up.
void ResetWindowSystem();

// The window's text as stored by the default handling (controls that keep their own answer
// WM_GETTEXT instead).
std::string WindowText(HWND hwnd);
// The style given to CreateWindow (WS_VISIBLE as it stands now); 0 for a bad handle.
DWORD WindowStyle(HWND hwnd);

// The surface of `hwnd`'s top-level window, and `hwnd`'s whole window rectangle on it.
std::shared_ptr<Surface> WindowSurface(HWND hwnd);
RECT WindowRectOnSurface(HWND hwnd);
NativeWindow NativeWindowOf(HWND hwnd);

// The program's icon: every top-level window shows it on the desktop, those made before the call
// and those made after, until the window system is reset. An icon that is not Valid changes nothing.
void SetProgramIcon(const Icon& icon);

// GetMessage ends the loop with this code when the display says no input will ever come (a
// headless script that has run out), so a test never hangs on a program that waits for more.
inline constexpr WPARAM kStarvedQuitCode = 0xFFFF;
// True when the last quit message was the display's starvation, not the program's own.
bool InputStarved();

}  // namespace platform
