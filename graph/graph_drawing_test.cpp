// The graph drawn from explicit inputs onto a plain surface, with no window: what a shown count
// draws, a reveal step by step against one full picture, and a style followed where it differs
// from the program's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "graph/graph_test_support.h"
#include "platform/api/lines.h"
#include "platform/gdi/test_surface.h"
#include "sim/model_sizes.h"

namespace graph::testing {
namespace {

using platform::testing::PixelOf;
using platform::testing::SurfaceFixture;

// Rises to about 0.5 with a wobble, so segments go up, down and level.
std::array<float, generationCount> Series() {
  std::array<float, generationCount> series{};
  // Generation 0 comes out as exactly 0 because both terms vanish there, and no load passes 0.54,
  // so the curve stays below the axis top of 1.
  for (int g = 0; g < generationCount; ++g)
    series[g] = static_cast<float>(0.5 * (1.0 - std::exp(-g / 12.0)) + 0.04 * std::sin(g));
  return series;
}

TEST(DrawLoadGraph, NothingShownDrawsNothingAndKeepsTheLastPoint) {
  SurfaceFixture canvas(kGraphWidth, kGraphHeight);
  const auto series = Series();
  // An arbitrary point off the curve: a count of 0 returns before the axes and before generation 0
  // is plotted, so it must come back unchanged.
  Point last{9, 9};
  DrawLoadGraph(canvas.dc, kClient, kGraphStyle, series, 0, last);
  EXPECT_TRUE(canvas.Inked().empty());
  EXPECT_EQ(last, (Point{9, 9}));
}

TEST(DrawLoadGraph, StepsFromOneShownEqualOneFullPictureAndLeaveNoObjects) {
  const auto series = Series();
  SurfaceFixture stepped(kGraphWidth, kGraphHeight);
  const int objects = LivePensAndFonts();
  Point steppedLast{};
  // A count of 1 draws the axes and puts steppedLast at generation 0. The steps below need both,
  // since DrawLoadStep draws no axes and starts its segment at steppedLast.
  DrawLoadGraph(stepped.dc, kClient, kGraphStyle, series, 1, steppedLast);
  EXPECT_EQ(CountPixels(*stepped.surface, kClient, kCurve), 0) << "generation 0 alone draws no segment";
  for (std::int16_t g = 1; g < generationCount; ++g)
    DrawLoadStep(stepped.dc, kClient, kGraphStyle, series, g, steppedLast);

  SurfaceFixture full(kGraphWidth, kGraphHeight);
  // The starting value does not matter, because plotting generation 0 overwrites it before a
  // segment is drawn from it.
  Point fullLast{};
  DrawLoadGraph(full.dc, kClient, kGraphStyle, series, generationCount, fullLast);
  EXPECT_EQ(stepped.surface->pixels, full.surface->pixels);
  EXPECT_EQ(steppedLast, fullLast);
  constexpr int last = generationCount - 1;
  // The last index is one short of the axis maximum, so the curve ends at x = 226, just inside the
  // plot's right edge at 228.
  EXPECT_EQ(fullLast, PlotPixel(kPlotRect, static_cast<float>(last), series[last], kGraphStyle.x.max,
                                kGraphStyle.y.max));
  // The curve runs from x = 37 to 226 with ink in each column, so well over 150 red pixels are
  // certain even where the pen is thinnest.
  EXPECT_GT(CountPixels(*full.surface, kClient, kCurve), 150);
  EXPECT_EQ(LivePensAndFonts(), objects);
}

TEST(DrawLoadGraph, AShownCountPastTheSeriesDrawsTheWholeSeries) {
  const auto series = Series();
  const std::span<const float> first(series.data(), 30);
  SurfaceFixture past(kGraphWidth, kGraphHeight);
  SurfaceFixture exact(kGraphWidth, kGraphHeight);
  Point pastLast{};
  Point exactLast{};
  // The count is cut to the span's 30 values, so the curve ends at generation 29 instead of
  // reading past the span.
  DrawLoadGraph(past.dc, kClient, kGraphStyle, first, generationCount, pastLast);
  DrawLoadGraph(exact.dc, kClient, kGraphStyle, first, 30, exactLast);
  EXPECT_EQ(past.surface->pixels, exact.surface->pixels);
  EXPECT_EQ(pastLast, exactLast);

  // Valid indices run from 0 to 29, so 30 is the first one refused, and pastLast must stay put
  // too.
  DrawLoadStep(past.dc, kClient, kGraphStyle, first, 30, pastLast);
  EXPECT_EQ(past.surface->pixels, exact.surface->pixels) << "a step past the series draws nothing";
  EXPECT_EQ(pastLast, exactLast);
}

TEST(DrawLoadGraph, FollowsTheStyleItIsGiven) {
  const auto series = Series();
  GraphStyle style = kGraphStyle;
  // Only the left edge moves: the plot narrows from 191 to 178 pixels, and the curve now runs from
  // x = 50 to 226, still wide enough for the 150 pixels expected below.
  style.leftInset = 50;
  style.curve = CurvePen{PS_SOLID, 1, RGB(0, 0, 255)};
  SurfaceFixture canvas(kGraphWidth, kGraphHeight);
  Point last{};
  DrawLoadGraph(canvas.dc, kClient, style, series, generationCount, last);

  // kCurve is taken from kGraphStyle, so a single such pixel would mean the pen came from the
  // default and not from the style passed in.
  EXPECT_EQ(CountPixels(*canvas.surface, kClient, kCurve), 0) << "not the program's pen";
  EXPECT_GT(CountPixels(*canvas.surface, kClient, PixelOf(RGB(0, 0, 255))), 150);
  EXPECT_EQ(canvas.At(50, 100), kBlack) << "the y axis moved with the inset";
  // Column 37 is where the axis stands under kGraphStyle.
  EXPECT_EQ(canvas.At(37, 100), kWhite);
}

}  // namespace
}  // namespace graph::testing
