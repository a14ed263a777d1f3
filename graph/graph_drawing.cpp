// The graph's full picture and its reveal step over any device context, from explicit inputs.
#include "graph/graph_drawing.h"

#include <algorithm>

namespace {

void PlotLoad(HDC dc, const GraphStyle& style, Rect plotRect, std::span<const float> series,
              std::int16_t index, Point& lastPoint) {
  PlotPoint(dc, lastPoint, plotRect, static_cast<float>(index), series[static_cast<std::size_t>(index)],
            style.x.max, style.y.max, style.curve);
}

}  // namespace

void DrawLoadGraph(HDC dc, Rect client, const GraphStyle& style, std::span<const float> series,
                   std::int16_t shownCount, Point& lastPoint) {
  if (shownCount <= 0) return;
  const Rect plotRect = PlotRectIn(client, style);
  DrawAxes(dc, style.margin, plotRect, style.x.divisions, style.x.max, style.x.format, style.x.title,
           style.y.divisions, style.y.max, style.y.format, style.y.title);
  // The curve over the axes, each segment from the generation before.
  const auto shown =
      static_cast<std::int16_t>(std::min<std::size_t>(static_cast<std::size_t>(shownCount), series.size()));
  for (std::int16_t g = 0; g < shown; ++g) PlotLoad(dc, style, plotRect, series, g, lastPoint);
}

void DrawLoadStep(HDC dc, Rect client, const GraphStyle& style, std::span<const float> series,
                  std::int16_t index, Point& lastPoint) {
  if (index < 0 || static_cast<std::size_t>(index) >= series.size()) return;
  PlotLoad(dc, style, PlotRectIn(client, style), series, index, lastPoint);
}
