// What the graph tests share: the control's picture, where ink fell, and a count of the pens and
// fonts alive in the platform.
#pragma once

#include <cstdint>
#include <memory>

#include "graph/graph_drawing.h"
#include "graph/graph_size.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_surface.h"

namespace graph::testing {

using platform::testing::kBlack;
using platform::testing::kWhite;
// The curve's pen colour as a pixel.
inline constexpr std::uint32_t kCurve = platform::testing::PixelOf(kGraphStyle.curve.colour);
// The program's graph control's client area and the plot rectangle in it.
inline constexpr Rect kClient{0, 0, kGraphWidth, kGraphHeight};
inline constexpr Rect kPlotRect = PlotRectIn(kClient);

// The smallest rectangle holding every pixel of `surface` inside `area` that is not white; empty
// (all zero) when there is none.
Rect InkBounds(const platform::Surface& surface, Rect area);
int CountPixels(const platform::Surface& surface, Rect area, std::uint32_t colour);
// Pens and fonts that exist right now, stock objects included.
int LivePensAndFonts();

}  // namespace graph::testing
