// The keyboard focus, the mouse capture and the state of the keys.
#include "platform/window/window_state.h"

using platform::win::Find;
using platform::win::Sys;

HWND SetFocus(HWND hwnd) {
  auto& s = Sys();
  const HWND old = Find(s.focus) ? s.focus : 0;
  if (hwnd != 0) {
    const platform::win::Window* w = Find(hwnd);
    if (!w || w->destroying) return 0;
  }
  if (hwnd == old) return old;
  s.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  // The old window may have moved the focus on inside WM_KILLFOCUS; then that choice stands.
  if (hwnd && s.focus == hwnd && Find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetFocus() { return Find(Sys().focus) ? Sys().focus : 0; }

HWND SetCapture(HWND hwnd) {
  auto& s = Sys();
  const HWND old = Find(s.capture) ? s.capture : 0;
  if (Find(hwnd)) s.capture = hwnd;
  return old;
}

void ReleaseCapture() { Sys().capture = 0; }

HWND GetCapture() { return Find(Sys().capture) ? Sys().capture : 0; }

std::int16_t GetKeyState(std::int16_t virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return Sys().keyDown[static_cast<std::size_t>(virtualKey)] ? static_cast<std::int16_t>(0x8000) : 0;
}
