// Device contexts over surfaces, and their plain attributes: map mode, background mode and colours.
// What gets drawn with the attributes is left to lines.cpp, text.cpp and dib.cpp.
#include <algorithm>

#include "platform/api/lines.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/surface_dc.h"

namespace platform {

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
  if (!surface) return 0;
  gdi::DeviceContext dc;
  dc.origin = origin;
  dc.clip.left = static_cast<std::int16_t>(std::clamp<int>(clip.left, 0, surface->width));
  dc.clip.top = static_cast<std::int16_t>(std::clamp<int>(clip.top, 0, surface->height));
  dc.clip.right = static_cast<std::int16_t>(std::clamp<int>(clip.right, dc.clip.left, surface->width));
  dc.clip.bottom = static_cast<std::int16_t>(std::clamp<int>(clip.bottom, dc.clip.top, surface->height));
  dc.surface = std::move(surface);
  const HDC handle = gdi::State().dcs.Add(std::move(dc));
  gdi::DeviceContext* d = gdi::FindDC(handle);
  if (!d) return 0;
  gdi::SelectInto(*d, gdi::Stock(BLACK_PEN));
  gdi::SelectInto(*d, gdi::Stock(WHITE_BRUSH));
  gdi::SelectInto(*d, gdi::Stock(SYSTEM_FONT));
  gdi::SelectInto(*d, gdi::Stock(DEFAULT_PALETTE));
  return handle;
}

BOOL DeleteSurfaceDC(HDC dc) {
  gdi::DeviceContext* d = gdi::FindDC(dc);
  if (!d) return FALSE;
  gdi::GdiState& s = gdi::State();
  if (auto* o = s.pens.Find(d->pen)) --o->selected;
  if (auto* o = s.brushes.Find(d->brush)) --o->selected;
  if (auto* o = s.fonts.Find(d->font)) --o->selected;
  if (auto* o = s.palettes.Find(d->palette)) --o->selected;
  s.dcs.Remove(dc);
  return TRUE;
}

}  // namespace platform

using platform::gdi::FindDC;

std::int16_t SetMapMode(HDC dc, std::int16_t mode) {
  auto* d = FindDC(dc);
  if (!d || mode != MM_TEXT) return 0;
  const std::int16_t old = d->mapMode;
  d->mapMode = mode;
  return old;
}

std::int16_t GetMapMode(HDC dc) {
  auto* d = FindDC(dc);
  return d ? d->mapMode : std::int16_t{0};
}

std::int16_t SetBkMode(HDC dc, std::int16_t mode) {
  auto* d = FindDC(dc);
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const std::int16_t old = d->bkMode;
  d->bkMode = mode;
  return old;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  auto* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  const COLORREF old = d->bkColour;
  d->bkColour = colour & 0xFFFFFF;
  return old;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  auto* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  const COLORREF old = d->textColour;
  d->textColour = colour & 0xFFFFFF;
  return old;
}
