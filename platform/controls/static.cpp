// The "static" class: SS_WHITERECT fills itself with white; other styles show their text on the
// dialog face, wrapped at word breaks.
#include "platform/api/lines.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_window.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/window_system.h"

namespace platform::controls {
namespace {

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT client = ClientRect(hwnd);
  if ((WindowStyle(hwnd) & SS_TYPEMASK) == SS_WHITERECT) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  } else {
    FillColour(dc, client, kFace);
    SetBkMode(dc, TRANSPARENT);
    const std::string text = WindowText(hwnd);
    DrawText(dc, text.c_str(), -1, &client, DT_WORDBREAK);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SETTEXT:
      return SetTextAndRepaint(hwnd, wParam, lParam, true);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::controls
