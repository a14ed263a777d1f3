// Invalidation and painting: each window keeps one update rectangle; WM_PAINT goes to the first
// shown window that has one, parents before children. Device contexts are surface contexts of the
// drawing room, placed on the window's client area and clipped to it and to its ancestors.
#include "platform/api/paint.h"

#include <algorithm>

#include "platform/api/message.h"
#include "platform/gdi/surface_dc.h"
#include "platform/window/window_state.h"

using platform::win::Find;
using platform::win::Sys;
using platform::win::Window;

namespace {

RECT ClientRect(const Window& w) {
  const RECT c = platform::win::ClientInWindow(w);
  return {0, 0, static_cast<std::int16_t>(c.right - c.left), static_cast<std::int16_t>(c.bottom - c.top)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{} : r;
}

RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void Invalidate(HWND hwnd, const RECT* rect, bool erase) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return;
  const RECT r = rect ? Intersect(*rect, ClientRect(*w)) : ClientRect(*w);
  if (Empty(r)) return;
  w->update = Union(w->update, r);
  w->erase = w->erase || erase;
  if (w->style & WS_CLIPCHILDREN) return;
  // The parent paints over its children, so they paint again after it.
  for (HWND c : w->children) {
    Window* child = Find(c);
    if (!child) continue;
    if (Empty(Intersect(r, child->rect))) continue;
    child->frameDirty = true;
    const RECT inner = platform::win::ClientInWindow(*child);
    RECT local = r;
    local.left = static_cast<std::int16_t>(local.left - child->rect.left - inner.left);
    local.right = static_cast<std::int16_t>(local.right - child->rect.left - inner.left);
    local.top = static_cast<std::int16_t>(local.top - child->rect.top - inner.top);
    local.bottom = static_cast<std::int16_t>(local.bottom - child->rect.top - inner.top);
    Invalidate(c, &local, erase);
  }
}

HWND FirstToPaint(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (!w || !w->visible || w->destroying) return 0;
  if (platform::win::NeedsPaint(*w) && platform::win::IsShowing(*w)) return hwnd;
  for (HWND c : w->children) {
    if (const HWND p = FirstToPaint(c)) return p;
  }
  return 0;
}

HDC MakeDC(Window& w, const RECT* within) {
  Window* top = platform::win::TopOf(&w);
  if (!top || !top->surface) return 0;
  const POINT origin = platform::win::ClientOriginOnSurface(w);
  RECT clip = platform::win::VisibleClientOnSurface(w);
  if (within) {
    RECT part = *within;
    part.left = static_cast<std::int16_t>(part.left + origin.x);
    part.right = static_cast<std::int16_t>(part.right + origin.x);
    part.top = static_cast<std::int16_t>(part.top + origin.y);
    part.bottom = static_cast<std::int16_t>(part.bottom + origin.y);
    clip = Intersect(clip, part);
  }
  return platform::CreateSurfaceDC(top->surface, origin, clip);
}

RECT WholeSurface(const Window& top) {
  return {0, 0, static_cast<std::int16_t>(top.surface->width),
          static_cast<std::int16_t>(top.surface->height)};
}

// What was drawn shows at once, as on a real screen: "Please Wait" must be seen before the long
// run that follows it holds the thread. Only `drawn` (surface coordinates) is shown again, or the
// whole window when a frame has been painted meanwhile.
void Present(HWND hwnd, const RECT& drawn) {
  Window* top = platform::win::TopOf(Find(hwnd));
  if (!top || !top->surface) return;
  const RECT damage = top->dirty ? WholeSurface(*top) : drawn;
  top->dirty = false;
  if (platform::Display* d = platform::CurrentDisplay(); d && top->native) d->Present(top->native, damage);
}

}  // namespace

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == 0) {
    for (HWND t : std::vector<HWND>(Sys().topLevels)) Invalidate(t, rect, erase != 0);
    return;
  }
  Invalidate(hwnd, rect, erase != 0);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (!rect || Intersect(*rect, w->update) == w->update) platform::win::Validate(*w);
}

void UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !platform::win::IsShowing(*w)) return;
  if (platform::win::NeedsPaint(*w)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    platform::win::Validate(*w);
  }
  // Children share the parent's surface: bring them up to date too, so the picture is whole.
  for (HWND c : std::vector<HWND>(w->children)) UpdateWindow(c);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (!w || !ps) return 0;
  if (w->frameDirty) platform::win::PaintFrame(*w);
  const RECT part = w->update;
  const bool erase = w->erase;
  platform::win::Validate(*w);
  const HDC dc = MakeDC(*w, &part);
  ps->hdc = dc;
  ps->rcPaint = part;
  ps->fErase = TRUE;
  if (dc && erase && !Empty(part)) {
    ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  }
  return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps || ps->hdc == 0) return;
  const RECT drawn = platform::SurfaceDCClip(ps->hdc);
  platform::DeleteSurfaceDC(ps->hdc);
  Present(hwnd, drawn);
}

HDC GetDC(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? MakeDC(*w, nullptr) : 0;
}

std::int16_t ReleaseDC(HWND hwnd, HDC dc) {
  const RECT drawn = platform::SurfaceDCClip(dc);
  if (dc == 0 || !platform::DeleteSurfaceDC(dc)) return 0;
  Present(hwnd, drawn);
  return 1;
}

namespace platform::win {

bool NeedsPaint(const Window& w) { return !Empty(w.update) || w.frameDirty; }

void Validate(Window& w) {
  w.update = {};
  w.erase = false;
  w.frameDirty = false;
}

HWND NextToPaint(HWND within) {
  if (within) return FirstToPaint(within);
  for (HWND t : Sys().topLevels) {
    if (const HWND p = FirstToPaint(t)) return p;
  }
  return 0;
}

void PresentDirty() {
  for (HWND t : Sys().topLevels) {
    // A window with a frame painted is presented whole, whatever `drawn` says.
    if (const Window* w = Find(t); w && w->dirty) Present(t, {});
  }
}

}  // namespace platform::win
