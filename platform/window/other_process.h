// Windows of another process. The window system knows only its own windows; a program that talks
// to another copy of itself (the start-up's one-copy rule) installs hooks here, so that FindWindow
// can name that copy's window and BringWindowToTop can ask that copy to raise it.
#pragma once

#include <functional>

#include "platform/api/types.h"

namespace platform {

struct OtherProcessWindows {
  // FindWindow's answer when no window of this process matches; 0 for none. The handle must be
  // one BringWindowToTop below recognises, and never one of this process's windows.
  std::function<HWND(LPCSTR className, LPCSTR windowName)> find;
  // BringWindowToTop on a handle that is no live window of this process.
  std::function<void(HWND hwnd)> bringToTop;
};

// Installs the hooks (empty ones remove them). Called by the start-up before WinMain.
void SetOtherProcessWindows(OtherProcessWindows hooks);

namespace win {
// The window system's side: the hooks' answers, 0 / nothing when none is installed.
HWND FindOtherProcessWindow(LPCSTR className, LPCSTR windowName);
void BringOtherProcessWindowToTop(HWND hwnd);
}  // namespace win

}  // namespace platform
