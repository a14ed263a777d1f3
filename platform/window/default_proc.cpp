// The default handling of messages: closing destroys, erasing fills with the class brush,
// painting validates, and the window's text is kept here.
#include <algorithm>
#include <cstring>

#include "platform/api/lines.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/window/frame.h"
#include "platform/window/window_state.h"

using platform::win::Find;
using platform::win::Sys;

// Looks the window up once and answers each message from its state. An unknown handle or a message
// without a case gets 0. Text messages read and replace the string held in the window, and a new
// text also goes on to the native title and the drawn caption where the window has them.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::win::Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      const HBRUSH brush = Sys().classes[w->classIndex].background;
      // 0 tells the sender that nothing was erased: the class has no brush, or no device context
      // came in wParam.
      if (brush == 0 || wParam == 0) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(static_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the terminator: with room for 10, a text of 12 gives 9 characters and the
      // null, and 9 is returned.
      const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      if (!(w->style & WS_CHILD) && w->native) {
        if (platform::Display* d = platform::CurrentDisplay()) d->SetNativeWindowTitle(w->native, w->text);
      }
      // Only a captioned frame is this tall (4 + 18 = 22 against 18), so other windows skip the
      // repaint.
      if (platform::win::FrameOf(w->style).top > platform::win::kCaptionHeight) {
        w->frameDirty = true;
      }
      return TRUE;
    }
    default:
      return 0;
  }
}
