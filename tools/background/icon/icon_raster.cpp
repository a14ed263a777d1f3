// The icon at 48 x 48: each pixel composed bottom layer first, as the background is. Bars on whole
// pixels take their exact overlap; rounded and sloped edges their coverage from distances.
#include <algorithm>
#include <cmath>

#include "tools/background/blend.h"
#include "tools/background/colours.h"
#include "tools/background/icon/icon.h"
#include "tools/background/icon/icon_shapes.h"

namespace background {
namespace {

using icon::Point;
using icon::Rect;

// Coverage of a stroke of `width` whose centre line is `distance` away; of a fill whose edge is.
double Stroke(double distance, double width) {
  return std::clamp(width / 2 + 0.5 - std::abs(distance), 0.0, 1.0);
}
double Fill(double signedDistance) { return std::clamp(0.5 - signedDistance, 0.0, 1.0); }

// Signed distance to a rectangle with rounded corners: negative inside.
double RoundRectDistance(Point p, const Rect& b, double radius) {
  const double qx = std::abs(p.x - (b.left + b.right) / 2) - ((b.right - b.left) / 2 - radius);
  const double qy = std::abs(p.y - (b.top + b.bottom) / 2) - ((b.bottom - b.top) / 2 - radius);
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

// The share of pixel (x, y) that a rectangle covers.
double Overlap(int x, int y, const Rect& b) {
  const double w = std::min(b.right, x + 1.0) - std::max(b.left, double(x));
  const double h = std::min(b.bottom, y + 1.0) - std::max(b.top, double(y));
  return std::max(w, 0.0) * std::max(h, 0.0);
}

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Distance to the open polyline, and signed distance to the closed polygon (even-odd inside).
double PolylineDistance(Point p, const std::vector<Point>& line) {
  double d = 1e9;
  for (std::size_t i = 1; i < line.size(); ++i) d = std::min(d, SegmentDistance(p, line[i - 1], line[i]));
  return d;
}
double PolygonDistance(Point p, const std::vector<Point>& polygon) {
  double d = 1e9;
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[j], b = polygon[i];
    d = std::min(d, SegmentDistance(p, a, b));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

RgbaImage DrawIcon() {
  const std::vector<Point> curve = icon::CurvePoints();
  const std::vector<Point> wash = icon::WashPoints(curve);

  const Colour fieldTop = Hex(colour::kFieldTop), fieldBottom = Hex(colour::kFieldBottom);
  RgbaImage image{icon::kSize, icon::kSize, std::vector<Rgba>(std::size_t{icon::kSize} * icon::kSize)};
  for (int y = 0; y < icon::kSize; ++y) {
    for (int x = 0; x < icon::kSize; ++x) {
      const Point p{x + 0.5, y + 0.5};
      const double tile = RoundRectDistance(p, icon::kTile, icon::kTileRadius);
      const double opacity = Fill(tile);
      if (opacity <= 0) continue;  // clear, and black under the clear
      const double down = (p.y - icon::kTile.top) / (icon::kTile.bottom - icon::kTile.top);
      Colour c = Mix(fieldTop, fieldBottom, down);
      const double bed = RoundRectDistance(p, icon::kBed, icon::kBedRadius);
      c = Mix(c, Hex(icon::kBedFill), Fill(bed));
      c = Mix(c, Hex(colour::kGraphEdge), Stroke(bed + 0.5, 1));
      c = Mix(c, Hex(icon::kCurveColour), icon::kWashOpacity * Fill(PolygonDistance(p, wash)));
      for (const Rect& bar : {icon::kYAxis, icon::kXAxis})
        c = Mix(c, Hex(icon::kAxisColour), Overlap(x, y, bar));
      for (const Rect& tick : icon::kTicks) c = Mix(c, Hex(icon::kAxisColour), Overlap(x, y, tick));
      c = Mix(c, Hex(icon::kCurveColour), Stroke(PolylineDistance(p, curve), icon::kCurveWidth));
      // The frame lies just inside the tile's edge, so the tile's own edge is its outer edge.
      c = Mix(c, Hex(colour::kFrame), Stroke(tile + icon::kFrameWidth / 2, icon::kFrameWidth));
      image.At(x, y) = {static_cast<std::uint8_t>(c.r + 0.5), static_cast<std::uint8_t>(c.g + 0.5),
                        static_cast<std::uint8_t>(c.b + 0.5), static_cast<std::uint8_t>(opacity * 255 + 0.5)};
    }
  }
  return image;
}

}  // namespace background
