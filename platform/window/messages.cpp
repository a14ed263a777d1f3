// The message queue and the loop's calls. A message is taken in this order: posted messages, the
// quit message, input from the display (turned into messages one event at a time, so a capture
// set by one message steers the next event), WM_PAINT, WM_TIMER; only then does the loop wait on
// the display until input arrives or the next timer is due.
#include <algorithm>

#include "platform/api/message.h"
#include "platform/api/process.h"
#include "platform/window/window_state.h"
#include "platform/window/window_system.h"

using platform::win::Find;
using platform::win::Sys;

namespace {

bool InRange(UINT message, UINT low, UINT high) {
  return (low == 0 && high == 0) || (message >= low && message <= high);
}

// `hwnd` is `filter` or one of its descendants (or no filter is set).
bool ForWindow(HWND hwnd, HWND filter) {
  if (filter == 0) return true;
  for (const platform::win::Window* w = Find(hwnd); w;
       w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr) {
    if (w->handle == filter) return true;
  }
  return false;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = Sys().cursor;
  return m;
}

// One pass over the sources; true when `msg` was filled. Nothing is waited for.
bool Take(MSG* msg, HWND hwnd, UINT low, UINT high, bool remove) {
  auto& s = Sys();
  auto it = std::find_if(s.posted.begin(), s.posted.end(), [&](const MSG& m) {
    return ForWindow(m.hwnd, hwnd) && InRange(m.message, low, high);
  });
  if (it != s.posted.end()) {
    *msg = *it;
    if (remove) s.posted.erase(it);
    return true;
  }
  if (s.quitPending && InRange(WM_QUIT, low, high)) {
    *msg = Make(0, WM_QUIT, s.quitCode, 0);
    if (remove) s.quitPending = false;
    return true;
  }
  if (remove) {
    if (platform::Display* d = platform::CurrentDisplay()) {
      // Poll: events already scripted or pending, without letting time pass.
      if (d->WaitInput(GetTickCount()) == platform::WaitResult::Input) {
        while (auto event = d->NextInput()) {
          MSG routed;
          if (!platform::win::RouteInput(*event, &routed)) continue;
          if (ForWindow(routed.hwnd, hwnd) && InRange(routed.message, low, high)) {
            *msg = routed;
            return true;
          }
          s.posted.push_back(routed);  // not wanted by this filter: keep it for later
          break;
        }
        if (!s.posted.empty()) return Take(msg, hwnd, low, high, remove);
      }
    }
  }
  if (InRange(WM_PAINT, low, high)) {
    if (const HWND p = platform::win::NextToPaint(hwnd)) {
      *msg = Make(p, WM_PAINT, 0, 0);
      return true;
    }
  }
  if (InRange(WM_TIMER, low, high) && remove && platform::win::TakeDueTimer(hwnd, msg)) return true;
  return false;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != 0 && !Find(hwnd)) return FALSE;
  auto& s = Sys();
  if (s.posted.size() >= platform::win::kMaxQueue) return FALSE;
  s.posted.push_back(Make(hwnd, message, wParam, lParam));
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const platform::win::Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

void PostQuitMessage(std::int16_t exitCode) {
  // A modal loop passes the quit on to the loop outside it; the starvation code stays one.
  Sys().starved = static_cast<WPARAM>(exitCode) == platform::kStarvedQuitCode;
  Sys().quitPending = true;
  Sys().quitCode = static_cast<WPARAM>(exitCode);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  for (;;) {
    if (Take(msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    platform::win::PresentDirty();
    platform::Display* d = platform::CurrentDisplay();
    DWORD due = 0;
    const bool timer = platform::win::EarliestTimer(&due);
    const platform::WaitResult r =
        d ? d->WaitInput(timer ? std::optional<DWORD>(due) : std::nullopt) : platform::WaitResult::Starved;
    if (r == platform::WaitResult::Starved) {
      PostQuitMessage(static_cast<std::int16_t>(platform::kStarvedQuitCode));
    }
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  return Take(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  // The display puts the character a key types in bits 16-23 (where the scan code would be).
  char ch = static_cast<char>((msg->lParam >> 16) & 0xFF);
  const WPARAM key = msg->wParam;
  if (GetKeyState(static_cast<std::int16_t>(VK_CONTROL)) < 0 && key >= 'A' && key <= 'Z') {
    ch = static_cast<char>(key - 'A' + 1);
  } else if (ch == 0) {
    switch (key) {
      case VK_BACK:
        ch = '\b';
        break;
      case VK_TAB:
        ch = '\t';
        break;
      case VK_RETURN:
        ch = '\r';
        break;
      case VK_ESCAPE:
        ch = 27;
        break;
      case VK_SPACE:
        ch = ' ';
        break;
      default:
        return FALSE;
    }
  }
  // Ahead of everything else, so characters keep their order with the keys that follow.
  Sys().posted.push_front(Make(msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<BYTE>(ch)), msg->lParam));
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that neither painted nor passed WM_PAINT on is not asked again and again.
    if (platform::win::Window* w = Find(msg->hwnd)) platform::win::Validate(*w);
  }
  return result;
}

namespace platform::win {

void ForgetMessages(HWND hwnd) {
  std::erase_if(Sys().posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

}  // namespace platform::win
