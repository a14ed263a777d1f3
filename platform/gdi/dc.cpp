// Device contexts over surfaces, and their plain attributes: map mode, background mode and colours.
// What gets drawn with the attributes is left to lines.cpp, text.cpp and dib.cpp.
#include <algorithm>

#include "platform/api/lines.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/surface_dc.h"

namespace platform {

// The left and top edges are clamped to the surface first, and the right and bottom are then
// clamped from those up. An inverted or outside rectangle thus becomes an empty clip: on a surface
// 12 wide, left 20 and right 5 both end as 12. Returns 0 without a surface.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
  if (!surface) return 0;
  gdi::DeviceContext dc;
  dc.origin = origin;
  dc.clip.left = static_cast<std::int16_t>(std::clamp<int>(clip.left, 0, surface->width));
  dc.clip.top = static_cast<std::int16_t>(std::clamp<int>(clip.top, 0, surface->height));
  dc.clip.right = static_cast<std::int16_t>(std::clamp<int>(clip.right, dc.clip.left, surface->width));
  dc.clip.bottom = static_cast<std::int16_t>(std::clamp<int>(clip.bottom, dc.clip.top, surface->height));
  // Moved only now, because the clamps above still read the size through this pointer.
  dc.surface = std::move(surface);
  const HDC handle = gdi::State().dcs.Add(std::move(dc));
  // The local record has been moved away, so the default objects are selected into the stored one,
  // found again by its handle.
  gdi::DeviceContext* d = gdi::FindDC(handle);
  if (!d) return 0;
  gdi::SelectInto(*d, gdi::Stock(BLACK_PEN));
  gdi::SelectInto(*d, gdi::Stock(WHITE_BRUSH));
  gdi::SelectInto(*d, gdi::Stock(SYSTEM_FONT));
  gdi::SelectInto(*d, gdi::Stock(DEFAULT_PALETTE));
  return handle;
}

RECT SurfaceDCClip(HDC dc) {
  const gdi::DeviceContext* d = gdi::FindDC(dc);
  return d ? d->clip : RECT{};
}

// Gives back the context's hold on its four objects before the record goes, since their handles
// are read from it. Skipping this would leave a pen counted as selected, and DeleteObject would
// keep refusing it.
bool DeleteSurfaceDC(HDC dc) {
  gdi::DeviceContext* d = gdi::FindDC(dc);
  if (!d) return false;
  gdi::GdiState& s = gdi::State();
  if (auto* o = s.pens.Find(d->pen)) --o->selected;
  if (auto* o = s.brushes.Find(d->brush)) --o->selected;
  if (auto* o = s.fonts.Find(d->font)) --o->selected;
  if (auto* o = s.palettes.Find(d->palette)) --o->selected;
  return s.dcs.Remove(dc);
}

}  // namespace platform

using platform::gdi::DeviceContext;
using platform::gdi::ExchangeAttribute;
using platform::gdi::FindDC;

std::int16_t SetMapMode(HDC dc, std::int16_t mode) {
  if (mode != MM_TEXT) return 0;
  return ExchangeAttribute(dc, &DeviceContext::mapMode, mode, 0);
}

std::int16_t GetMapMode(HDC dc) {
  auto* d = FindDC(dc);
  return d ? d->mapMode : std::int16_t{0};
}

std::int16_t SetBkMode(HDC dc, std::int16_t mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return ExchangeAttribute(dc, &DeviceContext::bkMode, mode, 0);
}

// Only the low 24 bits are kept. Failure is CLR_INVALID and not 0, because 0 is black, which can
// be a real previous colour.
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return ExchangeAttribute(dc, &DeviceContext::bkColour, colour & 0xFFFFFF, CLR_INVALID);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return ExchangeAttribute(dc, &DeviceContext::textColour, colour & 0xFFFFFF, CLR_INVALID);
}
