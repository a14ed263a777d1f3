// Pixel and object counting for the graph tests.
#include "graph/graph_test_support.h"

#include <algorithm>

#include "platform/gdi/gdi_state.h"

namespace graph::testing {

Rect InkBounds(const platform::Surface& surface, Rect area) {
  Rect bounds{};
  bool any = false;
  // The area is clipped to the surface on all four sides, so At is only asked for pixels that
  // exist.
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, surface.height); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, surface.width); ++x) {
      if (surface.At(x, y) == kWhite) continue;
      const auto sx = static_cast<std::int16_t>(x);
      const auto sy = static_cast<std::int16_t>(y);
      if (!any) {
        // The first inked pixel seeds the bounds; taking minimums against the initial zeros would
        // pin left and top to 0. Right and bottom are exclusive, so a lone pixel at (5, 7) gives
        // {5, 7, 6, 8}.
        bounds = Rect{sx, sy, static_cast<std::int16_t>(sx + 1), static_cast<std::int16_t>(sy + 1)};
        any = true;
      }
      bounds.left = std::min(bounds.left, sx);
      bounds.top = std::min(bounds.top, sy);
      bounds.right = std::max(bounds.right, static_cast<std::int16_t>(sx + 1));
      bounds.bottom = std::max(bounds.bottom, static_cast<std::int16_t>(sy + 1));
    }
  }
  return bounds;
}

int CountPixels(const platform::Surface& surface, Rect area, std::uint32_t colour) {
  int n = 0;
  // The area is not clipped here: Contains is tested first and stops At being called outside the
  // surface. Each match adds 1.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += surface.Contains(x, y) && surface.At(x, y) == colour;
  return n;
}

// Stock objects make the absolute number meaningless to a test, so compare counts taken before and
// after the drawing.
int LivePensAndFonts() {
  int n = 0;
  auto& state = platform::gdi::State();
  state.pens.ForEach([&](auto, auto&) { ++n; });
  state.fonts.ForEach([&](auto, auto&) { ++n; });
  return n;
}

}  // namespace graph::testing
