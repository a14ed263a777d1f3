// Each pixel is composed bottom layer first; edges get their coverage from distances, so lines and
// corners are smooth without supersampling.
#include "tools/background/scene.h"

#include <algorithm>
#include <cmath>

#include "sim/model_sizes.h"
#include "tools/background/blend.h"
#include "tools/background/colours.h"
#include "tools/background/exact_math.h"
#include "tools/background/layout.h"

namespace background {
namespace {

double Smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Coverage of a stroke of `width` pixels whose centre line is `distance` away.
double Stroke(double distance, double width) {
  return std::clamp(width / 2 + 0.5 - std::abs(distance), 0.0, 1.0);
}

// Signed distance to a box with rounded corners: negative inside.
double BoxDistance(double x, double y, const Box& b, double radius) {
  const double cx = (b.left + b.right) / 2.0;
  const double cy = (b.top + b.bottom) / 2.0;
  const double hx = (b.right - b.left) / 2.0 - radius;
  const double hy = (b.bottom - b.top) / 2.0 - radius;
  const double qx = std::abs(x - cx) - hx;
  const double qy = std::abs(y - cy) - hy;
  const double ox = std::max(qx, 0.0);
  const double oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

constexpr Colour kFieldTop = Hex(colour::kFieldTop);
constexpr Colour kFieldBottom = Hex(colour::kFieldBottom);
constexpr Colour kContourLow = Hex(colour::kContourLow);
constexpr Colour kContourHigh = Hex(colour::kContourHigh);
constexpr Colour kStrandFront = Hex(colour::kStrandFront);
constexpr Colour kStrandBack = Hex(colour::kStrandBack);
constexpr Colour kGeneIntact = Hex(colour::kGeneIntact);
constexpr Colour kGeneMutated = Hex(colour::kGeneMutated);
constexpr Colour kShadow = Hex(colour::kShadow);
constexpr Colour kCardFill = Hex(colour::kCardFill);
constexpr Colour kCardEdge = Hex(colour::kCardEdge);
constexpr Colour kMatFill = Hex(colour::kMatFill);
constexpr Colour kGraphEdge = Hex(colour::kGraphEdge);
constexpr Colour kFrame = Hex(colour::kFrame);
constexpr Colour kFrameLight = Hex(colour::kFrameLight);

// The fitness landscape: a few smooth peaks, most of them where the panels leave the field open.
struct Peak {
  double x, y, spread, height;
};
constexpr Peak kPeaks[] = {
    {300, 170, 62, 1.00}, {470, 310, 95, 0.85}, {110, 318, 70, 0.70},
    {612, 150, 70, 0.75}, {190, 10, 80, 0.55},
};
constexpr double kContourStep = 0.09;

// One gene a rung, the helix's sixteen genes repeated; a few have mutated.
constexpr int kGenes[geneCount] = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};

Colour Field(double x, double y) {
  Colour c = Mix(kFieldTop, kFieldBottom, y / (kHeight - 1));
  double f = 0, fx = 0, fy = 0;
  for (const Peak& p : kPeaks) {
    const double dx = x - p.x, dy = y - p.y;
    const double s2 = p.spread * p.spread;
    const double v = p.height * Exp(-(dx * dx + dy * dy) / (2 * s2));
    f += v;
    fx -= v * dx / s2;
    fy -= v * dy / s2;
  }
  const double levels = f / kContourStep;
  const double nearest = static_cast<double>(static_cast<long long>(levels + 0.5));
  const double slope = std::sqrt(fx * fx + fy * fy);
  if (nearest >= 1 && slope > 1e-6) {
    const double distance = (levels - nearest) * kContourStep / slope;
    // Quieter in the top strip, where the helix runs.
    const double quiet = 0.35 + 0.65 * Smoothstep(30, 60, y);
    const Colour ink = Mix(kContourLow, kContourHigh, Smoothstep(0.3, 1.0, f));
    c = Mix(c, ink, 0.6 * quiet * Stroke(distance, 1.1));
  }
  return c;
}

constexpr double kHelixLeft = 18, kHelixRight = 604, kHelixY = 22, kHelixAmplitude = 9;
constexpr double kHelixWave = 2 * 3.14159265358979323846 / 72;
constexpr double kRungStep = 72.0 / 8;

Colour Helix(Colour c, double x, double y) {
  const double fade =
      Smoothstep(kHelixLeft, kHelixLeft + 30, x) * Smoothstep(kHelixRight, kHelixRight - 30, x);
  if (fade <= 0) return c;
  const double phase = kHelixWave * (x - kHelixLeft);
  const double s = Sine(phase), co = Cosine(phase);
  const double y1 = kHelixY + kHelixAmplitude * s, y2 = kHelixY - kHelixAmplitude * s;
  // Distance across a sloped curve: vertical distance over the length of the normal.
  const double slope = kHelixAmplitude * kHelixWave * co;
  const double norm = std::sqrt(1 + slope * slope);
  const double d1 = (y - y1) / norm, d2 = (y - y2) / norm;

  const double rungPos = (x - kHelixLeft) / kRungStep;
  const long long rung = static_cast<long long>(rungPos + 0.5);
  const double rungX = kHelixLeft + static_cast<double>(rung) * kRungStep;
  const double top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (y > top && y < bottom) {
    const Colour gene = kGenes[rung % geneCount] ? kGeneIntact : kGeneMutated;
    c = Mix(c, gene, 0.85 * fade * Stroke(x - rungX, 1.6));
  }
  // Strand 1 is in front where cos > 0; the one behind is paler, as if farther away.
  const bool firstInFront = co > 0;
  const double back = firstInFront ? d2 : d1, front = firstInFront ? d1 : d2;
  c = Mix(c, kStrandBack, fade * Stroke(back, 2.0));
  c = Mix(c, kStrandFront, fade * Stroke(front, 2.4));
  return c;
}

constexpr int kPopulation = populationSize;
constexpr double kBeadsLeft = 40, kBeadsRight = 582, kBeadsY = 298, kBeadRadius = 1.7;

// The population along the bottom: one bead a genome, darker for the fitter ones.
Colour Beads(Colour c, double x, double y) {
  const double step = (kBeadsRight - kBeadsLeft) / (kPopulation - 1);
  const long long i = static_cast<long long>((x - kBeadsLeft) / step + 0.5);
  if (i < 0 || i >= kPopulation) return c;
  const double bx = kBeadsLeft + static_cast<double>(i) * step;
  // A gentle wave, as if the genomes sat on the landscape's slopes.
  const double by = kBeadsY + 4 * Sine(0.11 * static_cast<double>(i));
  const double d = std::sqrt((x - bx) * (x - bx) + (y - by) * (y - by)) - kBeadRadius;
  // A fixed scatter of fitness: (i * 37) mod 100 is a permutation of the genomes.
  const double fitness = static_cast<double>((i * 37) % kPopulation) / (kPopulation - 1);
  const Colour bead = Mix(kStrandBack, kStrandFront, 0.3 + 0.7 * fitness);
  return Mix(c, bead, 0.8 * std::clamp(0.5 - d, 0.0, 1.0));
}

Colour Panel(Colour c, double x, double y, const Box& box, Colour fill, double radius) {
  const Box shadow{box.left + 2, box.top + 3, box.right + 2, box.bottom + 3};
  const double ds = BoxDistance(x, y, shadow, radius);
  c = Mix(c, kShadow, 0.16 * (1 - Smoothstep(-1.5, 3.5, ds)));
  const double d = BoxDistance(x, y, box, radius);
  c = Mix(c, fill, std::clamp(0.5 - d, 0.0, 1.0));
  return Mix(c, kCardEdge, Stroke(d + 0.5, 1.0));
}

Colour Frame(Colour c, int x, int y) {
  const int edge = std::min(std::min(x, y), std::min(kWidth - 1 - x, kHeight - 1 - y));
  if (edge < kFrameWidth) return kFrame;
  if (edge == kFrameWidth) return Mix(c, kFrameLight, 0.8);
  return c;
}

Colour GraphBed(Colour c, int x, int y) {
  const Box& g = kGraph;
  const bool inside = x >= g.left && x < g.right && y >= g.top && y < g.bottom;
  if (inside) return Hex(0xFFFFFF);
  const bool ring = x >= g.left - 1 && x <= g.right && y >= g.top - 1 && y <= g.bottom;
  return ring ? kGraphEdge : c;
}

}  // namespace

RgbImage DrawScene() {
  RgbImage image{kWidth, kHeight, std::vector<Rgb>(std::size_t{kWidth} * kHeight)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      Colour c = Field(px, py);
      c = Helix(c, px, py);
      c = Beads(c, px, py);
      c = Panel(c, px, py, kCard, kCardFill, 7);
      c = Panel(c, px, py, kMat, kMatFill, 5);
      c = GraphBed(c, x, y);
      c = Frame(c, x, y);
      image.At(x, y) = {static_cast<std::uint8_t>(c.r + 0.5), static_cast<std::uint8_t>(c.g + 0.5),
                        static_cast<std::uint8_t>(c.b + 0.5)};
    }
  }
  return image;
}

}  // namespace background
