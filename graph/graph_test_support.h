// What the graph tests share: the control's picture, where ink fell, and a count of the pens and
// fonts alive in the platform.
#pragma once

#include <cstdint>
#include <memory>

#include "graph/graph_size.h"
#include "graph/load_graph.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_surface.h"

namespace graph::testing {

using platform::testing::kBlack;
using platform::testing::kRed;
using platform::testing::kWhite;
// The plot rectangle of the program's graph control.
inline constexpr Rect kPlotRect{37, 20, kGraphWidth - 28, kGraphHeight - 35};

// The smallest rectangle holding every pixel of `surface` inside `area` that is not white; empty
// (all zero) when there is none.
Rect InkBounds(const platform::Surface& surface, Rect area);
int CountPixels(const platform::Surface& surface, Rect area, std::uint32_t colour);
// Pens and fonts that exist right now, stock objects included.
int LivePensAndFonts();

}  // namespace graph::testing
