// Classes, creation and destruction, and the window tree. Messages, focus and painting live in
// their own files; the display only learns about top-level windows.
#include <algorithm>

#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/window/other_process.h"
#include "platform/window/window_state.h"
#include "platform/window/window_system.h"

using platform::win::Find;
using platform::win::Sys;
using platform::win::Window;

namespace {

// False for an incomplete class or a name already taken.
bool AddClass(const WNDCLASS* wc, bool system) {
  // An empty name is refused like a missing one.
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) return false;
  if (platform::win::FindClass(wc->lpszClassName)) return false;
  Sys().classes.push_back(
      {wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hInstance, wc->hCursor, wc->hbrBackground, system});
  return true;
}

// A new window record and its handle; 0 when the table is full.
HWND AllocateSlot() {
  auto record = std::make_unique<Window>();
  Window* w = record.get();
  const HWND handle = Sys().windows.Add(std::move(record));
  // The record keeps its own handle, so code that holds only a Window can still name it.
  if (handle) w->handle = handle;
  return handle;
}

void FreeSlot(HWND hwnd) { Sys().windows.Remove(hwnd); }

// The list that holds the window: its parent's children, or the top-level windows. The order is
// the stacking order with the topmost last, see BringWindowToTop.
std::vector<HWND>& SiblingsOf(const Window& w) {
  if (w.style & WS_CHILD) {
    if (Window* p = Find(w.parent)) return p->children;
  }
  return Sys().topLevels;
}

// May be null, so callers test it before use.
platform::Display* Screen() { return platform::CurrentDisplay(); }

void ShowNative(const Window& w) {
  // Only top-level windows have a native window; children are drawn into the surface of theirs.
  if ((w.style & WS_CHILD) || !Screen()) return;
  using platform::NativeShow;
  // Hidden wins over minimized: a minimized window that is hidden is reported as hidden.
  Screen()->ShowNativeWindow(w.native, !w.visible    ? NativeShow::Hidden
                                       : w.minimized ? NativeShow::Minimized
                                                     : NativeShow::Shown);
}

// A window kept above takes the windows it owns with it: a box stacked below its owner could not
// be reached.
void KeepAbove(const Window& top, bool above) {
  if (!Screen()) return;
  if (top.native) Screen()->KeepNativeWindowAbove(top.native, above);
  // Reaches directly owned windows only, not those owned by them in turn.
  for (HWND t : Sys().topLevels) {
    const Window* o = Find(t);
    if (o && o->owner == top.handle && o->native) Screen()->KeepNativeWindowAbove(o->native, above);
  }
}

// The parent's area under a child that disappears needs painting again.
void InvalidateUnder(const Window& w) {
  if (!(w.style & WS_CHILD)) return;
  // A child's rect is already in the client coordinates of its parent, so it needs no conversion.
  InvalidateRect(w.parent, &w.rect, TRUE);
}

}  // namespace

BOOL RegisterClass(const WNDCLASS* wc) { return AddClass(wc, false); }

namespace platform {
bool RegisterSystemClass(const WNDCLASS& wc) { return AddClass(&wc, true); }
}  // namespace platform

// Checks the arguments, fills in the record, links it to its parent or the top-level list, then
// sends WM_CREATE and shows the window last. Every failure returns 0, whether from a bad class or
// parent, a full table or a refusal by the procedure.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                  std::int16_t width, std::int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                  void* param) {
  if (!className) return 0;
  const platform::win::WindowClass* cls = platform::win::FindClass(className);
  if (!cls) return 0;
  const bool child = (style & WS_CHILD) != 0;
  if (child && !Find(parent)) return 0;
  // A top-level window may do without an owner, but an owner that is given must exist.
  if (!child && parent && !Find(parent)) return 0;
  // The default position replaces both x and y, whatever y was; a default width likewise replaces
  // the height.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = 320;
    height = 200;
  }
  // Negative sizes count as 0, also in the CREATESTRUCT below.
  width = std::max<std::int16_t>(width, 0);
  height = std::max<std::int16_t>(height, 0);

  const HWND hwnd = AllocateSlot();
  if (!hwnd) return 0;
  Window& w = *Find(hwnd);
  // An index, not a pointer, because registering another class may move the entries.
  w.classIndex = static_cast<std::size_t>(cls - Sys().classes.data());
  w.proc = cls->proc;
  w.text = windowName ? windowName : "";
  // Visibility is kept in its own flag, which ShowWindow sets at the end; WindowStyle puts the bit
  // back for callers.
  w.style = style & ~WS_VISIBLE;
  w.enabled = !(style & WS_DISABLED);
  w.rect = {x, y, static_cast<std::int16_t>(x + width), static_cast<std::int16_t>(y + height)};
  w.instance = instance;
  if (child) {
    w.parent = parent;
    // For a child the menu argument carries its id.
    w.id = static_cast<std::int16_t>(menuOrId);
    Find(parent)->children.push_back(hwnd);
  } else {
    w.owner = parent;
    Sys().topLevels.push_back(hwnd);
    // Shared with the native window, which shows what is drawn into it.
    w.surface = std::make_shared<platform::Surface>(width, height);
    if (Screen()) {
      // Every frame, caption included, is drawn into the surface: the desktop adds none of its own.
      w.native = Screen()->CreateNativeWindow(w.rect, w.surface, w.text, true);
      // Covers windows made after SetProgramIcon, which itself updates those already there.
      if (w.native && Sys().programIcon.Valid()) Screen()->SetNativeWindowIcon(w.native, Sys().programIcon);
      // The desktop must know a box belongs to its owner, or it may stack it below a window
      // that is kept above.
      if (const Window* o = Find(parent); o && o->native && w.native) {
        Screen()->SetNativeWindowOwner(w.native, o->native);
        // KeepAbove reached only the windows owned at that time, so a box opened later by the
        // system modal window is raised here.
        if (Sys().sysModal == parent) Screen()->KeepNativeWindowAbove(w.native, true);
      }
    }
  }

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  // The window is fully linked by now, so the procedure can already create children in it. It can
  // also destroy it, so from here on only the handle is used, not the record.
  const LRESULT created = SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  if (!Find(hwnd)) return 0;
  // The procedure refuses the window by returning -1; it is then taken down the normal way,
  // WM_DESTROY included.
  if (created == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  // A second call from inside WM_DESTROY ends here instead of freeing the window twice.
  if (!w || w->destroying) return FALSE;
  // Done while the window is still in its parent and its rect is known.
  if (w->visible) InvalidateUnder(*w);
  w->destroying = true;

  // Children first, then the windows it owns (its message boxes), then the window itself.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyWindow(c);
  // Collected first, since destroying an owned window changes the top-level list.
  std::vector<HWND> owned;
  for (HWND t : Sys().topLevels) {
    const Window* o = Find(t);
    if (o && o->owner == hwnd) owned.push_back(t);
  }
  for (HWND o : owned) DestroyWindow(o);

  auto& s = Sys();
  // Cleared before WM_DESTROY, so the procedure no longer finds itself holding focus, capture or
  // modality.
  if (s.focus == hwnd) s.focus = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.sysModal == hwnd) s.sysModal = 0;
  SendMessage(hwnd, WM_DESTROY, 0, 0);

  w = Find(hwnd);  // the procedure may not free it, but the table may have moved
  // The procedure may have taken the focus back while handling WM_DESTROY.
  if (s.focus == hwnd) s.focus = 0;
  // After WM_DESTROY, so that timers set and messages posted before or during it go too.
  platform::win::ForgetTimers(hwnd);
  platform::win::ForgetMessages(hwnd);
  std::erase(SiblingsOf(*w), hwnd);
  if (w->native && Screen()) Screen()->DestroyNativeWindow(w->native);
  // Last, because the steps above still need the record.
  FreeSlot(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL ShowWindow(HWND hwnd, std::int16_t showState) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // The result is the previous state, not success: showing a hidden window returns FALSE.
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  const bool wasShowing = platform::win::IsShowing(*w);
  if (showState == SW_HIDE) {
    if (!w->visible) return wasVisible;
    w->visible = false;
    InvalidateUnder(*w);
    ShowNative(*w);
    // Hiding a top-level window takes the focus from it and from any window inside it.
    if (Sys().focus && !(w->style & WS_CHILD)) {
      Window* f = Find(Sys().focus);
      if (f && platform::win::TopOf(f) == w) SetFocus(0);
    }
    return wasVisible;
  }
  w->visible = true;
  // Any other show state clears the minimized mark.
  w->minimized = showState == SW_SHOWMINIMIZED || showState == SW_MINIMIZE || showState == SW_SHOWMINNOACTIVE;
  ShowNative(*w);
  // Repaints only when the window comes into view; showing it a second time invalidates nothing.
  if (!wasShowing && platform::win::IsShowing(*w)) {
    w->frameDirty = true;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // A top-level window shown while nothing holds the focus takes it, unless asked not to.
  const bool activate =
      showState != SW_SHOWNA && showState != SW_SHOWNOACTIVATE && showState != SW_SHOWMINNOACTIVE;
  if (activate && !(w->style & WS_CHILD) && Sys().focus == 0) SetFocus(hwnd);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && platform::win::IsShowing(*w) ? TRUE : FALSE;
}

void BringWindowToTop(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) {
    platform::win::BringOtherProcessWindowToTop(hwnd);  // perhaps another copy's, by its hook
    return;
  }
  auto& siblings = SiblingsOf(*w);
  // Moving the handle to the end of the list makes it the topmost.
  std::erase(siblings, hwnd);
  siblings.push_back(hwnd);
  if (w->native && Screen()) Screen()->RaiseNativeWindow(w->native);
}

HWND SetSysModalWindow(HWND hwnd) {
  // A remembered window that no longer exists counts as none.
  const HWND previous = Find(Sys().sysModal) ? Sys().sysModal : 0;
  Window* w = Find(hwnd);
  if (!w) return previous;
  Window* top = platform::win::TopOf(w);
  // The former window stops being kept above, unless it is the same one again.
  if (const Window* before = Find(previous); before && before != top) KeepAbove(*before, false);
  KeepAbove(*top, true);
  // Given a child, it is the top-level window around it that becomes modal.
  Sys().sysModal = top->handle;
  BringWindowToTop(top->handle);
  return previous;
}

HWND GetParent(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (!w) return 0;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND GetDlgItem(HWND parent, std::int16_t id) {
  const Window* p = Find(parent);
  if (!p) return 0;
  // Goes from the bottom of the stack up, so with duplicate ids the lowest child is found.
  for (HWND c : p->children) {
    const Window* cw = Find(c);
    if (cw && cw->id == id && !cw->destroying) return c;
  }
  return 0;
}

std::int16_t GetDlgCtrlID(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && (w->style & WS_CHILD) ? w->id : 0;
}

void GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  const Window* w = Find(hwnd);
  if (!w) {
    *rect = {};
    return;
  }
  const RECT c = platform::win::ClientInWindow(*w);
  *rect = {0, 0, static_cast<std::int16_t>(c.right - c.left), static_cast<std::int16_t>(c.bottom - c.top)};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  const Window* w = Find(hwnd);
  if (!w) {
    *rect = {};
    return;
  }
  // Climbs from parent to parent, adding each one's position and client origin. A child at {20,
  // 30, 60, 50} in a borderless top-level window at (100, 50) gives {120, 80, 160, 100}.
  RECT r = w->rect;
  for (const Window* p = w; p && (p->style & WS_CHILD);) {
    const Window* parent = Find(p->parent);
    if (!parent) break;
    const RECT pc = platform::win::ClientInWindow(*parent);
    OffsetRect(&r, static_cast<std::int16_t>(parent->rect.left + pc.left),
               static_cast<std::int16_t>(parent->rect.top + pc.top));
    p = parent;
  }
  *rect = r;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  // No change means no WM_ENABLE and no repaint.
  if (w->enabled == (enable != 0)) return wasDisabled;
  w->enabled = enable != 0;
  if (!w->enabled && Sys().capture == hwnd) Sys().capture = 0;
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && w->enabled ? TRUE : FALSE;
}

std::int16_t GetSystemMetrics(std::int16_t index) {
  const platform::Display* d = Screen();
  if (!d) return 0;
  if (index == SM_CXSCREEN) return d->ScreenWidth();
  if (index == SM_CYSCREEN) return d->ScreenHeight();
  if (index == SM_CXDOUBLECLK || index == SM_CYDOUBLECLK) return 4;
  return 0;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  // The arrow is the one cursor there is; the program has no cursor resources of its own.
  return instance == 0 && name == IDC_ARROW ? 1 : 0;
}

std::int16_t GetWindowText(HWND hwnd, LPSTR buffer, std::int16_t capacity) {
  if (!buffer || capacity <= 0 || !Find(hwnd)) return 0;
  // Asks through a message, so the window procedure decides the text; WindowText below reads the
  // stored text directly.
  return static_cast<std::int16_t>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer)));
}

std::int16_t GetWindowTextLength(HWND hwnd) {
  return static_cast<std::int16_t>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

namespace platform {

void ResetWindowSystem() {
  auto& s = win::Sys();
  const std::vector<HWND> tops = s.topLevels;
  // Topmost first, from a copy. An owned window may already have gone with its owner, and
  // DestroyWindow then just returns FALSE.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
  // The table keeps its generations, so a handle from before the reset stays refused.
  auto windows = std::move(s.windows);
  // Registered classes are part of this state, so programs and tests register theirs again
  // afterwards.
  s = win::State{};
  s.windows = std::move(windows);
}

void SetProgramIcon(const Icon& icon) {
  // An invalid icon leaves the current one in place.
  if (!icon.Valid()) return;
  win::Sys().programIcon = icon;
  for (const HWND top : win::Sys().topLevels) {
    const Window* w = Find(top);
    if (w && w->native && Screen()) Screen()->SetNativeWindowIcon(w->native, icon);
  }
}

std::string WindowText(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w ? w->text : std::string();
}

DWORD WindowStyle(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (!w) return 0;
  return w->visible ? (w->style | WS_VISIBLE) : w->style;
}

std::shared_ptr<Surface> WindowSurface(HWND hwnd) {
  // Children have no surface of their own and get that of their top-level window.
  Window* top = win::TopOf(Find(hwnd));
  return top ? top->surface : nullptr;
}

RECT WindowRectOnSurface(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w ? win::WindowOnSurface(*w) : RECT{};
}

NativeWindow NativeWindowOf(HWND hwnd) {
  const Window* top = win::TopOf(Find(hwnd));
  return top ? top->native : 0;
}

bool InputStarved() { return win::Sys().starved; }

}  // namespace platform
