// The main window's procedure: it makes the four controls on creation, posts the quit message on
// destruction, and hands everything else to the message handler, then to the default handling.
#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "platform/api/platform.h"

namespace {

HWND CreateControl(HWND parent, LPCSTR className, LPCSTR text, DWORD style, const layout::Box& box,
                   std::int16_t id) {
  return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, static_cast<std::int16_t>(box.left),
                      static_cast<std::int16_t>(box.top), static_cast<std::int16_t>(box.Width()),
                      static_cast<std::int16_t>(box.Height()), parent, static_cast<HMENU>(id), hInstanceMain,
                      nullptr);
}

// The controls where the layout puts them. -1 tells CreateWindow that the window could not be
// completed.
LRESULT CreateControls(HWND hwnd) {
  const HWND rate = CreateControl(hwnd, "edit", "", WS_BORDER, layout::kRateEntry, IDC_RATE);
  SetFocus(rate);
  const HWND plot = CreateControl(hwnd, "button", "Plot", BS_DEFPUSHBUTTON, layout::kPlotButton, IDC_PLOT);
  const HWND close = CreateControl(hwnd, "button", "Close", BS_PUSHBUTTON, layout::kCloseButton, IDC_CLOSE);
  const HWND graph = CreateControl(hwnd, "static", "", SS_WHITERECT, layout::kGraph, IDC_GRAPH);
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
