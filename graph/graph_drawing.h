// The load graph drawn into any device context from what it is given: the series, how much of it
// is shown and the style. Only the drawing layer is needed; the graph control, its window and the
// experiment's state are load_graph.h's.
#pragma once

#include <cstdint>
#include <span>

#include "graph/graph_style.h"
#include "platform/api/types.h"

using Rect = RECT;
using Point = POINT;

// The whole graph inside `client`: nothing at all when shownCount is 0; otherwise the axes, then
// the curve through series[0] to series[shownCount - 1] (at most the whole series), lastPoint left
// at the last of them.
void DrawLoadGraph(HDC dc, Rect client, const GraphStyle& style, std::span<const float> series,
                   std::int16_t shownCount, Point& lastPoint);

// One reveal step: the curve's segment from lastPoint to series[index], nothing else; index 0
// only moves lastPoint, and an index past the series does nothing.
void DrawLoadStep(HDC dc, Rect client, const GraphStyle& style, std::span<const float> series,
                  std::int16_t index, Point& lastPoint);

// Axes along the left and bottom edges of plotRect, with ticks, labels and titles. Leaves the
// device context's pen and font as it found them.
void DrawAxes(HDC dc, std::int16_t margin, Rect plotRect, std::int16_t xDivisions, float xMax,
              const char* xFormat, const char* xTitle, std::int16_t yDivisions, float yMax,
              const char* yFormat, const char* yTitle);

// Maps (xValue, yValue) into plotRect and draws the segment from lastPoint to it with a pen made
// for it alone; for xValue 0 it only moves lastPoint there.
void PlotPoint(HDC dc, Point& lastPoint, Rect plotRect, float xValue, float yValue, float xMax, float yMax,
               const CurvePen& pen = kGraphStyle.curve);

// The pixel PlotPoint gives (xValue, yValue), for drawings that must meet the curve exactly.
Point PlotPixel(Rect plotRect, float xValue, float yValue, float xMax, float yMax);
