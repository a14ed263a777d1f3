// FindWindow: a top-level window by its class name and title.
#include <cstring>

#include "platform/api/window.h"
#include "platform/window/other_process.h"
#include "platform/window/window_state.h"

// Returns the first match in the order of topLevels, passing over windows being destroyed; a null
// name matches any. Other processes are asked only when no window here fits.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  using namespace platform::win;
  for (HWND hwnd : Sys().topLevels) {
    const Window* w = Find(hwnd);
    if (!w || w->destroying) continue;
    if (className && Sys().classes[w->classIndex].name != className) continue;
    if (windowName && w->text != windowName) continue;
    return hwnd;
  }
  return platform::win::FindOtherProcessWindow(className, windowName);
}
