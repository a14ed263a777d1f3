// The main window's procedure: it makes the four controls on creation, posts the quit message on
// destruction, and hands everything else to the message handler, then to the default handling.
#include "app/main_window.h"
#include "app/start_up.h"
#include "platform/api/platform.h"

namespace {

constexpr std::int16_t kControlWidth = 80;
constexpr std::int16_t kControlHeight = 25;
constexpr std::int16_t kGraphWidth = 256;
constexpr std::int16_t kGraphHeight = 220;

HWND CreateControl(HWND parent, LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width,
                   int height, std::int16_t id) {
  return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::int16_t>(width),
                      static_cast<std::int16_t>(height), parent, static_cast<HMENU>(id), hInstanceMain,
                      nullptr);
}

// The controls sit at fixed offsets from the middle of the client area. -1 tells CreateWindow
// that the window could not be completed.
LRESULT CreateControls(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int halfWidth = static_cast<std::int16_t>(client.right / 2);
  const int halfHeight = static_cast<std::int16_t>(client.bottom / 2);

  const HWND rate = CreateControl(hwnd, "edit", "", WS_BORDER, halfWidth - 200, halfHeight + 10,
                                  kControlWidth, kControlHeight, IDC_RATE);
  SetFocus(rate);
  const HWND plot = CreateControl(hwnd, "button", "Plot", BS_DEFPUSHBUTTON, halfWidth - 250, halfHeight + 78,
                                  kControlWidth, kControlHeight, IDC_PLOT);
  const HWND close = CreateControl(hwnd, "button", "Close", BS_PUSHBUTTON, halfWidth - 140, halfHeight + 78,
                                   kControlWidth, kControlHeight, IDC_CLOSE);
  const HWND graph = CreateControl(hwnd, "static", "", SS_WHITERECT, halfWidth + 25, halfHeight - 110,
                                   kGraphWidth, kGraphHeight, IDC_GRAPH);
  // The user turns to no other window while this one exists.
  SetSysModalWindow(hwnd);
  return rate && plot && close && graph ? 0 : -1;
}

}  // namespace

LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return CreateControls(hwnd);
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      if (MAINDLGPROC(hwnd, message, wParam, lParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
