// A small white surface with a device context over it, for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace platform::testing {

// The pixels the tests look for most.
inline constexpr std::uint32_t kWhite = Pixel(255, 255, 255);
inline constexpr std::uint32_t kBlack = Pixel(0, 0, 0);
inline constexpr std::uint32_t kRed = Pixel(255, 0, 0);
// The pixel a colour reference (0x00BBGGRR) paints.
constexpr std::uint32_t PixelOf(COLORREF c) { return Pixel(GetRValue(c), GetGValue(c), GetBValue(c)); }

struct SurfaceFixture {
  explicit SurfaceFixture(int w = 16, int h = 16, POINT origin = {}, RECT clip = {0, 0, 32767, 32767})
      : surface(std::make_shared<Surface>(w, h)), dc(CreateSurfaceDC(surface, origin, clip)) {}
  ~SurfaceFixture() { DeleteSurfaceDC(dc); }
  SurfaceFixture(const SurfaceFixture&) = delete;
  SurfaceFixture& operator=(const SurfaceFixture&) = delete;

  std::uint32_t At(int x, int y) const { return surface->At(x, y); }
  // Surface pixels that are not white.
  std::set<std::pair<int, int>> Inked() const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < surface->height; ++y)
      for (int x = 0; x < surface->width; ++x)
        if (surface->At(x, y) != kWhite) out.insert({x, y});
    return out;
  }

  std::shared_ptr<Surface> surface;
  HDC dc;
};

}  // namespace platform::testing

namespace platform::testing {

// The smallest rectangle holding every pixel that differs from `background`; empty if none does.
inline RECT BoundsOfInk(const Surface& s, std::uint32_t background = kWhite) {
  int l = s.width, t = s.height, r = 0, b = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.At(x, y) != background) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
      }
  if (r == 0) return RECT{};
  return RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
              static_cast<std::int16_t>(b)};
}

}  // namespace platform::testing
