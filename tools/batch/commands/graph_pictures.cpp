// The graph pictures: the program's graph drawn from its style, and the band that the graph code
// has no call for, filled column by column under the curve.
#include "tools/batch/commands/graph_pictures.h"

#include <memory>

#include "graph/graph_drawing.h"
#include "platform/api/platform.h"
#include "platform/gdi/surface_dc.h"

namespace {

// The picture is the program's graph control: its client area, and the plot area inside it.
constexpr Rect kClient{0, 0, kGraphPictureWidth, kGraphPictureHeight};

constexpr COLORREF kBandColour = RGB(255, 204, 204);

class Picture {
 public:
  Picture()
      : surface_(std::make_shared<platform::Surface>(kGraphPictureWidth, kGraphPictureHeight)),
        dc_(platform::CreateSurfaceDC(surface_, POINT{0, 0},
                                      RECT{0, 0, kGraphPictureWidth, kGraphPictureHeight})) {
    SetMapMode(dc_, MM_TEXT);
  }
  ~Picture() { platform::DeleteSurfaceDC(dc_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  HDC dc() const { return dc_; }
  platform::Surface Take() const { return *surface_; }

 private:
  std::shared_ptr<platform::Surface> surface_;
  HDC dc_;
};

// The program's style with another x axis.
GraphStyle StyleWith(const AxisStyle& x) {
  GraphStyle style = kGraphStyle;
  style.x = x;
  return style;
}

// Axes and the curve through every point, as the program's graph shows a whole reveal.
void Graph(HDC dc, const GraphStyle& style, std::span<const float> loads) {
  Point last{};
  DrawLoadGraph(dc, kClient, style, loads, static_cast<std::int16_t>(loads.size()), last);
}

// Each column between two points is filled between the straight lines joining their lows and
// highs, on the pixels the curve's points take, so that the band meets the curve exactly.
void Band(HDC dc, const GraphStyle& style, std::span<const float> low, std::span<const float> high) {
  const Rect plotRect = PlotRectIn(kClient, style);
  const auto columnOf = [&](std::size_t i) {
    return PlotPixel(plotRect, static_cast<float>(i), 0.0f, style.x.max, style.y.max).x;
  };
  const auto rowOf = [&](double load) {
    return PlotPixel(plotRect, 0.0f, static_cast<float>(load), style.x.max, style.y.max).y;
  };
  const HBRUSH brush = CreateSolidBrush(kBandColour);
  for (std::size_t i = 0; i + 1 < low.size(); ++i) {
    const int from = columnOf(i);
    const int to = columnOf(i + 1);
    for (int x = from; x < to || (x == to && i + 2 == low.size()); ++x) {
      const double t = static_cast<double>(x - from) / (to - from);
      const int top = rowOf(high[i] + (high[i + 1] - high[i]) * t);
      const int bottom = rowOf(low[i] + (low[i + 1] - low[i]) * t);
      const RECT column{static_cast<std::int16_t>(x), static_cast<std::int16_t>(top),
                        static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(bottom + 1)};
      FillRect(dc, &column, brush);
    }
  }
  DeleteObject(brush);
}

}  // namespace

platform::Surface ProgramGraphPicture(const LoadSeries& series) {
  Picture picture;
  Graph(picture.dc(), kGraphStyle, series);
  return picture.Take();
}

platform::Surface BandGraphPicture(const AxisStyle& axis, std::span<const float> low,
                                   std::span<const float> line, std::span<const float> high) {
  Picture picture;
  const GraphStyle style = StyleWith(axis);
  // Under the axes and the curve, which are drawn over it as the program draws them.
  Band(picture.dc(), style, low, high);
  Graph(picture.dc(), style, line);
  return picture.Take();
}
