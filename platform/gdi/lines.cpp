// Lines and filled shapes with the selected pen and brush: MoveTo/LineTo, rectangles, the focus
// rectangle, single pixels, and MulDiv. Text and pictures are drawn elsewhere.
#include "platform/api/lines.h"

#include <algorithm>
#include <cstdlib>

#include "platform/api/paint.h"
#include "platform/gdi/raster.h"

namespace platform::gdi {

void FillLogicalRect(DeviceContext& dc, int left, int top, int right, int bottom, std::uint32_t pixel) {
  // Clip once in surface coordinates instead of testing every pixel.
  const int l = std::max(left + dc.origin.x, static_cast<int>(dc.clip.left));
  const int t = std::max(top + dc.origin.y, static_cast<int>(dc.clip.top));
  const int r = std::min({right + dc.origin.x, static_cast<int>(dc.clip.right), dc.surface->width});
  const int b = std::min({bottom + dc.origin.y, static_cast<int>(dc.clip.bottom), dc.surface->height});
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) dc.surface->At(x, y) = pixel;
  }
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// A wide pen paints `width` pixels across the line's major axis at each step, centred on it, so
// the stroke stays solid and its ends stop where the thin line's do.
void StrokeLine(DeviceContext& dc, const Pen& pen, int x0, int y0, int x1, int y1) {
  if (pen.style == PS_NULL) return;
  const std::uint32_t pixel = ToPixel(pen.colour);
  const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
  const int first = -(pen.width / 2);
  const int last = first + pen.width - 1;
  const bool dotted = pen.width == 1 && pen.style >= 1 && pen.style <= 4;
  WalkLine(x0, y0, x1, y1, [&](int x, int y, int step) {
    if (dotted && step % 2 != 0) return;
    for (int k = first; k <= last; ++k) Plot(dc, xMajor ? x : x + k, xMajor ? y + k : y, pixel);
  });
}

}  // namespace

DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y) {
  const POINT old = ExchangeAttribute(dc, &DeviceContext::position, POINT{x, y}, POINT{0, 0});
  return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

DWORD GetCurrentPosition(HDC dc) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  return MAKELONG(static_cast<WORD>(d->position.x), static_cast<WORD>(d->position.y));
}

BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  if (const Pen* pen = State().pens.Find(d->pen)) StrokeLine(*d, *pen, d->position.x, d->position.y, x, y);
  d->position = POINT{x, y};
  return TRUE;
}

std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = FindDC(dc);
  const Brush* b = State().brushes.Find(brush);
  if (!d || !rect || !b) return 0;
  if (!b->null) FillLogicalRect(*d, rect->left, rect->top, rect->right, rect->bottom, ToPixel(b->colour));
  return 1;
}

BOOL Rectangle(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  const int l = std::min(left, right), r = std::max(left, right);
  const int t = std::min(top, bottom), b = std::max(top, bottom);
  const Pen* pen = State().pens.Find(d->pen);
  const Brush* brush = State().brushes.Find(d->brush);
  // The outline lies inside the rectangle, as wide as the pen.
  const int w = pen && pen->style != PS_NULL ? pen->width : 0;
  if (brush && !brush->null) FillLogicalRect(*d, l + w, t + w, r - w, b - w, ToPixel(brush->colour));
  if (w > 0) {
    const std::uint32_t p = ToPixel(pen->colour);
    FillLogicalRect(*d, l, t, r, std::min(t + w, b), p);
    FillLogicalRect(*d, l, std::max(b - w, t), r, b, p);
    FillLogicalRect(*d, l, t, std::min(l + w, r), b, p);
    FillLogicalRect(*d, std::max(r - w, l), t, r, b, p);
  }
  return TRUE;
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  DeviceContext* d = FindDC(dc);
  if (!d || !rect || IsRectEmpty(rect)) return;
  // Every other pixel of the border inverted, so drawing it twice takes it away again.
  auto flip = [&](int x, int y) {
    if ((x + y) % 2 != 0) return;
    if (std::uint32_t* p = PixelAt(*d, x, y)) *p ^= 0xFFFFFF;
  };
  const int l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
  for (int x = l; x <= r; ++x) {
    flip(x, t);
    if (b != t) flip(x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    flip(l, y);
    if (r != l) flip(r, y);
  }
}

COLORREF SetPixel(HDC dc, std::int16_t x, std::int16_t y, COLORREF colour) {
  DeviceContext* d = FindDC(dc);
  std::uint32_t* p = d ? PixelAt(*d, x, y) : nullptr;
  if (!p) return CLR_INVALID;
  *p = ToPixel(colour);
  return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, std::int16_t x, std::int16_t y) {
  DeviceContext* d = FindDC(dc);
  const std::uint32_t* p = d ? PixelAt(*d, x, y) : nullptr;
  return p ? ToColorRef(*p) : CLR_INVALID;
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  const std::int64_t num = static_cast<std::int64_t>(a) * b;
  const std::int64_t den = c;
  const std::int64_t absNum = num < 0 ? -num : num;
  const std::int64_t absDen = den < 0 ? -den : den;
  // Halves away from zero.
  std::int64_t q = (absNum + absDen / 2) / absDen;
  if ((num < 0) != (den < 0)) q = -q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<std::int32_t>(q);
}
