// tarnwick-e2e-layout: the main window's layout (app/main_layout.h) and the graph's plot area and
// curve colour (graph/graph_style.h) as shell assignments, which the build writes to layout.sh for
// the end-to-end scripts to source.
#include <cstdio>

#include "app/main_layout.h"
#include "graph/graph_style.h"

namespace {

void Print(const char* name, int value) { std::printf("readonly LAYOUT_%s=%d\n", name, value); }

void Print(const char* name, const layout::Box& box) {
  std::printf("readonly LAYOUT_%s_LEFT=%d LAYOUT_%s_TOP=%d LAYOUT_%s_RIGHT=%d LAYOUT_%s_BOTTOM=%d\n", name,
              box.left, name, box.top, name, box.right, name, box.bottom);
}

}  // namespace

int main() {
  std::printf(
      "# Made by the build from app/main_layout.h and graph/graph_style.h (tarnwick-e2e-layout); client "
      "coordinates.\n");
  Print("WIDTH", layout::kWindowWidth);
  Print("HEIGHT", layout::kWindowHeight);
  Print("CORNER_LEFT_OF_MIDDLE", layout::kCornerLeftOfMiddle);
  Print("CORNER_ABOVE_MIDDLE", layout::kCornerAboveMiddle);
  Print("RATE", layout::kRateEntry);
  Print("PLOT", layout::kPlotButton);
  Print("CLOSE", layout::kCloseButton);
  Print("GRAPH", layout::kGraph);
  Print("FIRST_PROMPT", layout::kFirstPrompt);
  Print("SECOND_PROMPT", layout::kSecondPrompt);
  // The plot area inside the graph, in the window's coordinates: the axes run along its left and
  // bottom edges.
  const RECT plot = PlotRectIn(RECT{0, 0, kGraphWidth, kGraphHeight});
  Print("PLOT_AREA", layout::Box{layout::kGraph.left + plot.left, layout::kGraph.top + plot.top,
                                 layout::kGraph.left + plot.right, layout::kGraph.top + plot.bottom});
  Print("CURVE_RED", GetRValue(kGraphStyle.curve.colour));
  Print("CURVE_GREEN", GetGValue(kGraphStyle.curve.colour));
  Print("CURVE_BLUE", GetBValue(kGraphStyle.curve.colour));
  return 0;
}
