// One point of the load curve: generation and load mapped into the plot rectangle, and the curve's
// segment from the previous point, with a pen made and deleted for that segment alone.
#include "graph/graph_drawing.h"
#include "platform/api/lines.h"

namespace {

// (span / max) * value in extended precision, cut toward zero: the pixel offset from the axis.
std::int16_t Offset(std::int16_t span, float max, float value) {
  const long double offset =
      static_cast<long double>(span) / static_cast<long double>(max) * static_cast<long double>(value);
  return static_cast<std::int16_t>(offset);
}

}  // namespace

Point PlotPixel(Rect plotRect, float xValue, float yValue, float xMax, float yMax) {
  return Point{
      static_cast<std::int16_t>(
          plotRect.left + Offset(static_cast<std::int16_t>(plotRect.right - plotRect.left), xMax, xValue)),
      static_cast<std::int16_t>(
          plotRect.bottom - Offset(static_cast<std::int16_t>(plotRect.bottom - plotRect.top), yMax, yValue))};
}

void PlotPoint(HDC dc, Point& lastPoint, Rect plotRect, float xValue, float yValue, float xMax, float yMax,
               const CurvePen& pen) {
  const bool drawsSegment = xValue > 0.0f;
  HPEN curvePen = 0;
  HGDIOBJ oldPen = 0;
  if (drawsSegment) {
    curvePen = CreatePen(pen.style, pen.width, pen.colour);
    oldPen = SelectObject(dc, curvePen);
    MoveTo(dc, lastPoint.x, lastPoint.y);
  }

  const Point point = PlotPixel(plotRect, xValue, yValue, xMax, yMax);
  lastPoint = point;

  if (drawsSegment) {
    LineTo(dc, point.x, point.y);
    SelectObject(dc, oldPen);
    DeleteObject(curvePen);
  }
}
