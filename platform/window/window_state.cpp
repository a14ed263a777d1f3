// The handle table and the geometry every other part of the window system reads: frames, client
// origins on the surface, visibility and whether input may reach a window.
#include "platform/window/window_state.h"

#include <strings.h>

#include <algorithm>

#include "platform/window/frame.h"

namespace platform::win {

State& Sys() {
  static State state;
  return state;
}

Window* Find(HWND hwnd) {
  std::unique_ptr<Window>* w = Sys().windows.Find(hwnd);
  return w ? w->get() : nullptr;
}

Window* TopOf(Window* w) {
  while (w && (w->style & WS_CHILD)) w = Find(w->parent);
  return w;
}

const WindowClass* FindClass(const std::string& name) {
  for (const WindowClass& c : Sys().classes) {
    if (strcasecmp(c.name.c_str(), name.c_str()) == 0) return &c;
  }
  return nullptr;
}

RECT ClientInWindow(const Window& w) {
  const FrameInsets f = FrameOf(w.style);
  const std::int16_t width = static_cast<std::int16_t>(w.rect.right - w.rect.left);
  const std::int16_t height = static_cast<std::int16_t>(w.rect.bottom - w.rect.top);
  RECT r{f.left, f.top, static_cast<std::int16_t>(width - f.right),
         static_cast<std::int16_t>(height - f.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

namespace {
// The window rectangle's top-left corner on its top-level window's surface.
POINT WindowOriginOnSurface(const Window& w) {
  if (!(w.style & WS_CHILD)) return {0, 0};
  const Window* parent = Find(w.parent);
  if (!parent) return {0, 0};
  const POINT p = ClientOriginOnSurface(*parent);
  return {static_cast<std::int16_t>(p.x + w.rect.left), static_cast<std::int16_t>(p.y + w.rect.top)};
}
}  // namespace

POINT ClientOriginOnSurface(const Window& w) {
  const POINT o = WindowOriginOnSurface(w);
  const RECT c = ClientInWindow(w);
  return {static_cast<std::int16_t>(o.x + c.left), static_cast<std::int16_t>(o.y + c.top)};
}

RECT VisibleClientOnSurface(const Window& w) {
  const POINT o = ClientOriginOnSurface(w);
  const RECT c = ClientInWindow(w);
  RECT r{o.x, o.y, static_cast<std::int16_t>(o.x + c.right - c.left),
         static_cast<std::int16_t>(o.y + c.bottom - c.top)};
  // The parent's visible rectangle is already clipped by its own ancestors.
  if (const Window* p = (w.style & WS_CHILD) ? Find(w.parent) : nullptr) {
    const RECT pr = VisibleClientOnSurface(*p);
    r.left = std::max(r.left, pr.left);
    r.top = std::max(r.top, pr.top);
    r.right = std::min(r.right, pr.right);
    r.bottom = std::min(r.bottom, pr.bottom);
  }
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RECT WindowOnSurface(const Window& w) {
  const POINT o = WindowOriginOnSurface(w);
  return {o.x, o.y, static_cast<std::int16_t>(o.x + w.rect.right - w.rect.left),
          static_cast<std::int16_t>(o.y + w.rect.bottom - w.rect.top)};
}

bool IsShowing(const Window& w) {
  const Window* p = &w;
  while (p) {
    if (!p->visible || p->destroying) return false;
    if (!(p->style & WS_CHILD)) return !p->minimized;
    p = Find(p->parent);
  }
  return false;
}

bool AcceptsInput(const Window& w) {
  const Window* p = &w;
  const Window* top = nullptr;
  while (p) {
    if (!p->enabled || p->destroying) return false;
    top = p;
    if (!(p->style & WS_CHILD)) break;
    p = Find(p->parent);
  }
  if (!top) return false;
  const HWND modal = Sys().sysModal;
  if (modal == 0 || !Find(modal)) return true;
  // A system-modal window lets through itself and the windows it owns (its message boxes).
  for (const Window* o = top; o; o = Find(o->owner)) {
    if (o->handle == modal) return true;
  }
  return false;
}

}  // namespace platform::win
