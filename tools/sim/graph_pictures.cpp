// The graph pictures: the program's axis description and plot rectangle, and the band that the
// graph code has no call for, filled column by column under the curve.
#include "tools/sim/graph_pictures.h"

#include <memory>

#include "graph/load_graph.h"
#include "platform/api/platform.h"
#include "platform/gdi/surface_dc.h"
#include "sim/model_sizes.h"

namespace {

// As the program's graph control lays itself out: the plot area inside its client area.
const Rect kPlotRect = PlotRectIn(Rect{0, 0, kGraphWidth, kGraphHeight});
constexpr std::int16_t kMargin = 35;
constexpr std::int16_t kDivisions = 5;
constexpr float kPointsMax = generationCount;
constexpr float kLoadMax = 1.0f;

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

void Axes(HDC dc, const XAxis& x) {
  DrawAxes(dc, kMargin, kPlotRect, kDivisions, x.max, x.format, x.title, kDivisions, kLoadMax, "%1.1f",
           "Load");
}

void Curve(HDC dc, std::span<const float> loads) {
  Point last{};
  for (std::size_t i = 0; i < loads.size(); ++i) {
    PlotPoint(dc, last, kPlotRect, static_cast<float>(i), loads[i], kPointsMax, kLoadMax);
  }
}

// The pixel column and row PlotPoint gives a point; the band must meet the curve exactly.
int ColumnOf(std::size_t i) {
  return kPlotRect.left + static_cast<int>(static_cast<long double>(kPlotRect.right - kPlotRect.left) /
                                           kPointsMax * static_cast<float>(i));
}
int RowOf(double load) {
  return kPlotRect.bottom - static_cast<int>(static_cast<long double>(kPlotRect.bottom - kPlotRect.top) /
                                             kLoadMax * static_cast<float>(load));
}

// Each column between two points is filled between the straight lines joining their lows and highs.
void Band(HDC dc, std::span<const float> low, std::span<const float> high) {
  const HBRUSH brush = CreateSolidBrush(kBandColour);
  for (std::size_t i = 0; i + 1 < low.size(); ++i) {
    const int from = ColumnOf(i);
    const int to = ColumnOf(i + 1);
    for (int x = from; x < to || (x == to && i + 2 == low.size()); ++x) {
      const double t = static_cast<double>(x - from) / (to - from);
      const int top = RowOf(high[i] + (high[i + 1] - high[i]) * t);
      const int bottom = RowOf(low[i] + (low[i + 1] - low[i]) * t);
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
  Axes(picture.dc(), kGenerationAxis);
  Curve(picture.dc(), series);
  return picture.Take();
}

platform::Surface BandGraphPicture(const XAxis& axis, std::span<const float> low, std::span<const float> line,
                                   std::span<const float> high) {
  Picture picture;
  // Under the axes and the curve, which are drawn over it as the program draws them.
  Band(picture.dc(), low, high);
  Axes(picture.dc(), axis);
  Curve(picture.dc(), line);
  return picture.Take();
}
