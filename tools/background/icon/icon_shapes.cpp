// The curve's points: a saturating rise, 1 - e^(-k t) scaled to end exactly at kCurveEnd.
#include "tools/background/icon/icon_shapes.h"

#include "tools/background/exact_math.h"

namespace background::icon {

std::vector<Point> CurvePoints() {
  constexpr int kSegments = 16;
  constexpr double kSteepness = 4.5;
  const double full = 1 - Exp(-kSteepness);
  std::vector<Point> points;
  for (int i = 0; i <= kSegments; ++i) {
    const double t = static_cast<double>(i) / kSegments;
    // At i = 4, t is 0.25: 0.675 / 0.989 gives 0.683, so y = 34 - 20 * 0.683 = 20.3, over two
    // thirds of the climb in a quarter of the width.
    const double rise = (1 - Exp(-kSteepness * t)) / full;
    points.push_back({kCurveStart.x + (kCurveEnd.x - kCurveStart.x) * t,
                      kCurveStart.y + (kCurveEnd.y - kCurveStart.y) * rise});
  }
  return points;
}

std::vector<Point> WashPoints(const std::vector<Point>& curve) {
  std::vector<Point> wash = curve;
  // Right corner before left, carrying on from the curve's end; the reverse order would make the
  // outline cross itself.
  wash.push_back({kCurveEnd.x, kXAxis.top});
  wash.push_back({kCurveStart.x, kXAxis.top});
  return wash;
}

}  // namespace background::icon
