// Pixel writing for device contexts: logical to surface coordinates, clipping, blending, and the
// Bresenham walk every line uses. Objects and attributes are left to the callers.
#pragma once

#include <cstdlib>

#include "platform/gdi/gdi_state.h"

namespace platform::gdi {

// COLORREF is 0x00BBGGRR, surface pixels 0x00RRGGBB.
constexpr std::uint32_t ToPixel(COLORREF c) { return Pixel(GetRValue(c), GetGValue(c), GetBValue(c)); }
constexpr COLORREF ToColorRef(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// The surface pixel at logical (x, y), or null when it lies outside the clip rectangle.
inline std::uint32_t* PixelAt(DeviceContext& dc, int x, int y) {
  const int sx = x + dc.origin.x;
  const int sy = y + dc.origin.y;
  if (sx < dc.clip.left || sx >= dc.clip.right || sy < dc.clip.top || sy >= dc.clip.bottom) return nullptr;
  if (!dc.surface->Contains(sx, sy)) return nullptr;
  return &dc.surface->At(sx, sy);
}

inline void Plot(DeviceContext& dc, int x, int y, std::uint32_t pixel) {
  if (std::uint32_t* p = PixelAt(dc, x, y)) *p = pixel;
}

// `alpha` of 255 is the colour itself, 0 leaves the surface as it was.
inline void Blend(DeviceContext& dc, int x, int y, std::uint32_t pixel, unsigned alpha) {
  std::uint32_t* p = PixelAt(dc, x, y);
  if (!p || alpha == 0) return;
  const std::uint32_t under = *p;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (pixel >> shift) & 0xFF;
    const unsigned b = (under >> shift) & 0xFF;
    out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
  }
  *p = out;
}

// Fills [left, right) x [top, bottom) in logical coordinates, clipped.
void FillLogicalRect(DeviceContext& dc, int left, int top, int right, int bottom, std::uint32_t pixel);

// Visits the pixels of the Bresenham line from (x0, y0) towards (x1, y1), the end point excluded,
// with the index of each step.
template <typename F>
void WalkLine(int x0, int y0, int x1, int y1, F&& visit) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0;
  int y = y0;
  for (int step = 0; x != x1 || y != y1; ++step) {
    visit(x, y, step);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace platform::gdi
