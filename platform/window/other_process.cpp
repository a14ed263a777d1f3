// The hooks for windows of another process, kept apart from the window tables: StopPlatform
// clears those, while the start-up's hooks live as long as the process.
#include "platform/window/other_process.h"

#include <utility>

namespace platform {
namespace {
OtherProcessWindows& Hooks() {
  static OtherProcessWindows hooks;
  return hooks;
}
}  // namespace

void SetOtherProcessWindows(OtherProcessWindows hooks) { Hooks() = std::move(hooks); }

namespace win {

HWND FindOtherProcessWindow(LPCSTR className, LPCSTR windowName) {
  return Hooks().find ? Hooks().find(className, windowName) : 0;
}

void BringOtherProcessWindowToTop(HWND hwnd) {
  if (Hooks().bringToTop) Hooks().bringToTop(hwnd);
}

}  // namespace win
}  // namespace platform
