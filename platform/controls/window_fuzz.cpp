// Fuzz target for the window system and the controls: each input byte pair is one operation
// (create, destroy, send, post, timers, invalidate, focus, scripted mouse and keys, a pump of the
// queue) on handles that may be live, stale or made up. Nothing may crash, leak or touch freed
// memory; run under AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/api/platform.h"
#include "platform/controls/startup.h"

namespace {

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A procedure that destroys its own window inside a message, as a careless program might.
  if (message == WM_USER + 1) {
    DestroyWindow(hwnd);
    return 1;
  }
  if (message == WM_DESTROY) return 0;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* const kClasses[] = {"Host", "edit", "button", "static"};
const DWORD kStyles[] = {WS_POPUP | WS_VISIBLE,
                         WS_CHILD | WS_VISIBLE | WS_BORDER,
                         WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                         WS_CHILD | WS_VISIBLE | SS_WHITERECT,
                         WS_POPUP | WS_CAPTION | WS_VISIBLE,
                         WS_CHILD};
const UINT kMessages[] = {WM_CLOSE,       WM_PAINT,     WM_SETTEXT,       WM_GETTEXT,
                          WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN,       WM_CHAR,
                          WM_TIMER,       WM_USER + 1,  WM_SETFOCUS,      WM_ENABLE,
                          EM_GETSEL,      EM_SETSEL,    WM_LBUTTONDBLCLK, WM_MBUTTONDOWN};
constexpr std::size_t kMessageCount = sizeof kMessages / sizeof kMessages[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::HeadlessDisplay& screen = platform::StartHeadless(320, 240);
  WNDCLASS wc;
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = "Host";
  RegisterClass(&wc);
  std::vector<HWND> handles{0, 0xFFFF, 0x0201};
  char buffer[16];
  const auto pick = [&](std::uint8_t b) { return handles[b % handles.size()]; };
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t op = data[i] % 14;
    const std::uint8_t arg = data[i + 1];
    const HWND h = pick(arg);
    const auto coord = static_cast<std::int16_t>((arg * 7) % 330 - 5);
    switch (op) {
      case 0: {
        const DWORD style = kStyles[arg % 6];
        const HWND made = CreateWindow(
            kClasses[(arg >> 3) % 4], "x", style, coord, static_cast<std::int16_t>(arg % 50),
            static_cast<std::int16_t>(arg % 90), 30, pick(arg >> 2), static_cast<HMENU>(arg % 3), 0, nullptr);
        if (made) handles.push_back(made);
        break;
      }
      case 1:
        DestroyWindow(h);
        break;
      case 2: {
        const UINT m = kMessages[arg % kMessageCount];
        // Only the text messages carry a pointer; give them a real one.
        const LPARAM l = (m == WM_SETTEXT || m == WM_GETTEXT) ? reinterpret_cast<LPARAM>(buffer) : arg;
        buffer[0] = 'a';
        buffer[1] = '\0';
        SendMessage(h, m, m == WM_GETTEXT ? sizeof buffer : arg, l);
        break;
      }
      case 3: {
        const UINT m = kMessages[arg % kMessageCount];
        PostMessage(h, m == WM_SETTEXT ? WM_USER : m, arg, 0);
        break;
      }
      case 4:
        SetTimer(h, arg % 3, arg % 40 + 1, nullptr);
        break;
      case 5:
        KillTimer(h, arg % 3);
        break;
      case 6:
        InvalidateRect(h, nullptr, arg & 1);
        break;
      case 7:
        UpdateWindow(h);
        break;
      case 8:
        SetFocus(h);
        break;
      case 9:
        screen.Click(coord, static_cast<std::int16_t>(arg % 250),
                     arg % 7 == 0 ? platform::MouseButton::Middle : platform::MouseButton::Left);
        break;
      case 10:
        screen.Key(static_cast<WPARAM>(arg % 64 + 8), arg & 1, arg & 2, arg & 4);
        break;
      case 11:
        screen.Type(std::string(1, static_cast<char>(arg % 95 + 32)));
        break;
      case 12:
        screen.Pause(arg);
        break;
      case 13: {
        MSG msg;
        for (int n = 0; n < arg % 8 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++n) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
        break;
      }
    }
  }
  // Whatever was scripted, the loop ends: by a quit of the program's or when the script runs out.
  MSG msg;
  int guard = 0;
  while (GetMessage(&msg, 0, 0, 0) && ++guard < 100000) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  platform::StopPlatform();
  return 0;
}
