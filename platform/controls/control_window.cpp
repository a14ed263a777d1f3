// The window calls the built-in controls make alike.
#include "platform/controls/control_window.h"

#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/window.h"

namespace platform::controls {

// Turns packed mouse positions, client rectangles and new text into what the control procedures
// use; each half of a mouse lParam is read as signed, so a captured drag 5 pixels left gives -5,
// not 65531.
POINT MousePoint(LPARAM lParam) {
  const auto packed = static_cast<DWORD>(lParam);
  return {static_cast<std::int16_t>(LOWORD(packed)), static_cast<std::int16_t>(HIWORD(packed))};
}

RECT ClientRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

LRESULT SetTextAndRepaint(HWND hwnd, WPARAM wParam, LPARAM lParam, bool erase) {
  const LRESULT r = DefWindowProc(hwnd, WM_SETTEXT, wParam, lParam);
  InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
  return r;
}

}  // namespace platform::controls
