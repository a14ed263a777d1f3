// Input from the display turned into messages: the mouse goes to the capturing window or to the
// deepest shown window under the pointer, keys to the focus. Input for a disabled window, or for
// one outside the system-modal window, is dropped: that is what keeps an owner still while its
// message box is open.
#include <cstdlib>

#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/process.h"
#include "platform/window/window_state.h"

using platform::InputEvent;
using platform::win::Find;
using platform::win::Sys;
using platform::win::Window;

namespace {

POINT ScreenOrigin(const Window& w) {
  const Window* top = platform::win::TopOf(const_cast<Window*>(&w));
  const POINT o = platform::win::ClientOriginOnSurface(w);
  return {static_cast<std::int16_t>(top->rect.left + o.x), static_cast<std::int16_t>(top->rect.top + o.y)};
}

// The deepest shown child of `w` holding `p` (client coordinates of w), or w itself.
HWND ChildAt(const Window& w, POINT p) {
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* c = Find(*it);
    if (!c || !c->visible || !PtInRect(&c->rect, p)) continue;
    const RECT client = platform::win::ClientInWindow(*c);
    return ChildAt(*c, {static_cast<std::int16_t>(p.x - c->rect.left - client.left),
                        static_cast<std::int16_t>(p.y - c->rect.top - client.top)});
  }
  return w.handle;
}

HWND WindowAt(POINT screen) {
  const auto& tops = Sys().topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const Window* t = Find(*it);
    if (!t || !platform::win::IsShowing(*t) || !PtInRect(&t->rect, screen)) continue;
    const POINT o = ScreenOrigin(*t);
    return ChildAt(*t,
                   {static_cast<std::int16_t>(screen.x - o.x), static_cast<std::int16_t>(screen.y - o.y)});
  }
  return 0;
}

WPARAM MouseFlags() {
  const auto& s = Sys();
  WPARAM flags = s.buttonDown ? MK_LBUTTON : 0;
  if (s.middleDown) flags |= MK_MBUTTON;
  if (s.keyDown[VK_SHIFT]) flags |= MK_SHIFT;
  if (s.keyDown[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

void Fill(MSG* msg, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  *msg = MSG{};
  msg->hwnd = hwnd;
  msg->message = message;
  msg->wParam = wParam;
  msg->lParam = lParam;
  msg->time = GetTickCount();
  msg->pt = Sys().cursor;
}

// Clicking into another top-level window raises it and, unless the focus is already inside it,
// gives it the focus.
void Activate(HWND target) {
  Window* top = platform::win::TopOf(Find(target));
  if (!top) return;
  const HWND topHandle = top->handle;
  if (Sys().topLevels.empty() || Sys().topLevels.back() != topHandle) BringWindowToTop(topHandle);
  const Window* focus = Find(Sys().focus);
  if (!focus || platform::win::TopOf(const_cast<Window*>(focus)) != Find(topHandle)) {
    SetFocus(topHandle);
  }
}

// A left press on a window whose class asks for double clicks becomes WM_LBUTTONDBLCLK when it
// follows the last press on the same window soon enough and near enough.
bool IsDoubleClick(HWND target, POINT at) {
  auto& s = Sys();
  const Window* w = Find(target);
  const bool wanted =
      w && w->classIndex < s.classes.size() && (s.classes[w->classIndex].style & CS_DBLCLKS) != 0;
  const DWORD now = GetTickCount();
  const bool near = std::abs(at.x - s.lastPressAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    std::abs(at.y - s.lastPressAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  const bool soon = now - s.lastPressTime < GetDoubleClickTime();
  if (wanted && s.lastPress == target && near && soon) {
    s.lastPress = 0;
    return true;
  }
  s.lastPress = target;
  s.lastPressTime = now;
  s.lastPressAt = at;
  return false;
}

UINT MouseMessage(const InputEvent& e, HWND target) {
  const bool middle = e.button == platform::MouseButton::Middle;
  switch (e.kind) {
    case InputEvent::Kind::MouseDown:
      if (middle) {
        Sys().lastPress = 0;  // a double click is two presses of one button
        return WM_MBUTTONDOWN;
      }
      return IsDoubleClick(target, Sys().cursor) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    case InputEvent::Kind::MouseUp:
      return middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    default:
      return WM_MOUSEMOVE;
  }
}

bool RouteMouse(const InputEvent& e, MSG* msg) {
  auto& s = Sys();
  s.cursor = {e.x, e.y};
  const bool down = e.kind == InputEvent::Kind::MouseDown;
  if (down || e.kind == InputEvent::Kind::MouseUp) {
    (e.button == platform::MouseButton::Middle ? s.middleDown : s.buttonDown) = down;
  }
  HWND target = Find(s.capture) ? s.capture : WindowAt(s.cursor);
  const Window* w = Find(target);
  if (!w || !platform::win::AcceptsInput(*w)) return false;
  if (down && !Find(s.capture)) {
    Activate(target);
    w = Find(target);
    if (!w) return false;
  }
  const POINT o = ScreenOrigin(*w);
  const LPARAM at = MAKELPARAM(static_cast<WORD>(e.x - o.x), static_cast<WORD>(e.y - o.y));
  Fill(msg, target, MouseMessage(e, target), MouseFlags(), at);
  return true;
}

bool RouteKey(const InputEvent& e, MSG* msg) {
  auto& s = Sys();
  if (e.kind != InputEvent::Kind::Char) s.keyDown[e.key & 0xFF] = e.kind == InputEvent::Kind::KeyDown;
  const Window* w = Find(s.focus);
  if (!w || !platform::win::AcceptsInput(*w)) return false;
  const LPARAM extra = 1 | (static_cast<LPARAM>(static_cast<BYTE>(e.ch)) << 16);
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
      Fill(msg, s.focus, WM_KEYDOWN, e.key, extra);
      break;
    case InputEvent::Kind::KeyUp:
      Fill(msg, s.focus, WM_KEYUP, e.key, 1);
      break;
    default:
      Fill(msg, s.focus, WM_CHAR, static_cast<BYTE>(e.ch), 1);
      break;
  }
  return true;
}

bool RouteClose(const InputEvent& e, MSG* msg) {
  for (HWND t : Sys().topLevels) {
    const Window* w = Find(t);
    if (w && w->native == e.window) {
      if (!platform::win::AcceptsInput(*w)) return false;
      Fill(msg, t, WM_CLOSE, 0, 0);
      return true;
    }
  }
  return false;
}

// The desktop moved a top-level window: its rectangle follows, so that what is placed by it (a
// box centred on its owner) goes where the window is now. No message: nothing asked for it.
void FollowMove(const InputEvent& e) {
  for (HWND t : Sys().topLevels) {
    Window* w = Find(t);
    if (!w || w->native != e.window) continue;
    const auto width = static_cast<std::int16_t>(w->rect.right - w->rect.left);
    const auto height = static_cast<std::int16_t>(w->rect.bottom - w->rect.top);
    w->rect = {e.x, e.y, static_cast<std::int16_t>(e.x + width), static_cast<std::int16_t>(e.y + height)};
    return;
  }
}

}  // namespace

// The desktop's usual half second.
UINT GetDoubleClickTime() { return 500; }

namespace platform::win {

bool RouteInput(const InputEvent& event, MSG* msg) {
  switch (event.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
      return RouteMouse(event, msg);
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char:
      return RouteKey(event, msg);
    case InputEvent::Kind::Close:
      return RouteClose(event, msg);
    case InputEvent::Kind::Moved:
      FollowMove(event);
      return false;
  }
  return false;
}

}  // namespace platform::win
