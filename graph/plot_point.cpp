// One point of the load curve: generation and load mapped into the plot rectangle, and the red
// 2-pixel segment from the previous point, with a pen made and deleted for that segment alone.
#include "graph/load_graph.h"
#include "platform/api/platform.h"

namespace {

// (span / max) * value in extended precision, cut toward zero: the pixel offset from the axis.
std::int16_t Offset(std::int16_t span, float max, float value) {
  const long double offset =
      static_cast<long double>(span) / static_cast<long double>(max) * static_cast<long double>(value);
  return static_cast<std::int16_t>(offset);
}

}  // namespace

void PlotPoint(HDC dc, Point& lastPoint, Rect plotRect, float xValue, float yValue, float xMax, float yMax) {
  const bool drawsSegment = xValue > 0.0f;
  HPEN curvePen = 0;
  HGDIOBJ oldPen = 0;
  if (drawsSegment) {
    curvePen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    oldPen = SelectObject(dc, curvePen);
    MoveTo(dc, lastPoint.x, lastPoint.y);
  }

  const std::int16_t x = static_cast<std::int16_t>(
      plotRect.left + Offset(static_cast<std::int16_t>(plotRect.right - plotRect.left), xMax, xValue));
  const std::int16_t y = static_cast<std::int16_t>(
      plotRect.bottom - Offset(static_cast<std::int16_t>(plotRect.bottom - plotRect.top), yMax, yValue));
  lastPoint = Point{x, y};

  if (drawsSegment) {
    LineTo(dc, x, y);
    SelectObject(dc, oldPen);
    DeleteObject(curvePen);
  }
}
