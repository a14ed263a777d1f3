// Where generations and loads land on the graph, and the red segment between two of them.
#include <gtest/gtest.h>

#include "graph/graph_test_support.h"
#include "platform/api/platform.h"
#include "platform/gdi/test_surface.h"

namespace graph::testing {
namespace {

using platform::testing::SurfaceFixture;

// The program's axes: generations to 100, loads to 1.
constexpr float kXMax = kGraphStyle.x.max;
constexpr float kYMax = kGraphStyle.y.max;

// A generation and load with the pixel PlotPoint must leave in lastPoint.
struct Mapping {
  float generation;
  float load;
  Point pixel;
};

TEST(PlotPoint, MapsGenerationAndLoadIntoThePlotRectangle) {
  // The plot rectangle is 191 by 165 pixels with its origin at (37, 185), and offsets are cut, not
  // rounded. Generation 50 gives 95.5, cut to 95, so x = 132; load 0.5 gives 82.5, cut to 82, so y
  // = 103.
  const Mapping cases[] = {
      {0, 0.0f, {37, 185}},
      {1, 0.0f, {38, 185}},
      {2, 0.0f, {40, 185}},
      {10, 0.0f, {56, 185}},
      {50, 0.0f, {132, 185}},
      {98, 0.0f, {224, 185}},
      {99, 0.0f, {226, 185}},
      {0, 1.0f, {37, 20}},
      {0, 0.5f, {37, 103}},
      {0, 1.52587890625e-05f, {37, 185}},  // 2^-16 is less than a pixel above the axis
      {0, 0.20630711317062378f, {37, 151}},
  };
  for (const Mapping& c : cases) {
    SurfaceFixture canvas(kGraphWidth, kGraphHeight);
    // No case expects (5, 5), so a point that was never moved cannot pass.
    Point last{5, 5};
    PlotPoint(canvas.dc, last, kPlotRect, c.generation, c.load, kXMax, kYMax);
    EXPECT_EQ(last, c.pixel) << "generation " << c.generation << " load " << c.load;
  }
}

TEST(PlotPoint, GenerationZeroOnlyMovesTheLastPoint) {
  SurfaceFixture canvas(kGraphWidth, kGraphHeight);
  const int before = LivePensAndFonts();
  Point last{100, 100};
  // The load is above 0 to show that the generation alone decides whether a segment is drawn; at 0
  // no pen is even created.
  PlotPoint(canvas.dc, last, kPlotRect, 0.0f, 0.5f, kXMax, kYMax);
  EXPECT_TRUE(canvas.Inked().empty());
  EXPECT_EQ(LivePensAndFonts(), before);
}

TEST(PlotPoint, DrawsOneRedTwoPixelSegmentAndGivesThePenBack) {
  SurfaceFixture canvas(kGraphWidth, kGraphHeight);
  // A known pen is selected first so that the end of the test can tell whether PlotPoint put it
  // back.
  const HGDIOBJ originalPen = SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  const int before = LivePensAndFonts();

  // Start and end share row 103, which makes the line level and lets the height of its ink measure
  // the pen's width.
  Point last{56, 103};  // generation 10 at load 0.5
  PlotPoint(canvas.dc, last, kPlotRect, 50.0f, 0.5f, kXMax, kYMax);
  EXPECT_EQ(last, (Point{132, 103}));

  // The bounds' right and bottom are exclusive. The limits below leave a little room around x = 56
  // to 132 for the pen's width and line ends.
  const Rect ink = InkBounds(*canvas.surface, Rect{0, 0, kGraphWidth, kGraphHeight});
  EXPECT_GE(ink.left, 55);
  EXPECT_LE(ink.right, 134);
  EXPECT_GE(ink.top, 101);
  EXPECT_LE(ink.bottom, 106);
  EXPECT_EQ(ink.bottom - ink.top, 2) << "a 2-pixel pen on a level line";
  // A 2-pixel pen cannot centre on one row, so either row may carry the ink. The columns at both
  // ends are left out.
  for (int x = 57; x < 131; ++x)
    EXPECT_EQ(canvas.At(x, 103) == kCurve || canvas.At(x, 102) == kCurve, true) << x;
  EXPECT_EQ(CountPixels(*canvas.surface, Rect{0, 0, kGraphWidth, kGraphHeight}, kCurve),
            static_cast<int>(canvas.Inked().size()))
      << "every pixel drawn is the curve's colour";

  // SelectObject returns the pen it replaces, so this one call restores the original and reveals
  // which pen PlotPoint left selected.
  EXPECT_EQ(SelectObject(canvas.dc, originalPen), GetStockObject(BLACK_PEN))
      << "the curve pen was deselected";
  EXPECT_EQ(LivePensAndFonts(), before) << "the curve pen was deleted";
}

}  // namespace
}  // namespace graph::testing
