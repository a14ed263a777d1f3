// The axes of the load graph, checked on the pixels of a graph-sized surface: lines, ticks,
// where each label and title falls, and the device context left as it was found.
#include <gtest/gtest.h>

#include <cstring>

#include "graph/graph_test_support.h"
#include "platform/api/platform.h"
#include "platform/gdi/test_surface.h"

namespace graph::testing {
namespace {

using platform::testing::SurfaceFixture;

// Ticks are at 37 + MulDiv(191, i, 5), rounded to the nearest pixel: 191 * 3 / 5 = 114.6 gives
// 115, so x = 152. The gaps are therefore 38 or 39 pixels.
constexpr int kXTicks[] = {37, 75, 113, 152, 190, 228};
// From the origin upwards, in the order DrawAxes draws them: 185 - 33 * i, which divides evenly.
constexpr int kYTicks[] = {185, 152, 119, 86, 53, 20};

void DrawProgramAxes(HDC dc) {
  const GraphStyle& s = kGraphStyle;
  DrawAxes(dc, s.margin, kPlotRect, s.x.divisions, s.x.max, s.x.format, s.x.title, s.y.divisions, s.y.max,
           s.y.format, s.y.title);
}

// Each test gets a fresh surface with the axes already drawn once, so the tests only read pixels.
class Axes : public ::testing::Test {
 protected:
  void SetUp() override { DrawProgramAxes(canvas.dc); }
  SurfaceFixture canvas{kGraphWidth, kGraphHeight};
};

TEST_F(Axes, LinesRunAlongTheLeftAndBottomEdges) {
  for (int y = 20; y <= 185; ++y) EXPECT_EQ(canvas.At(37, y), kBlack) << "y axis at " << y;
  // LineTo leaves its end point unpainted, so the pixel at (228, 185) comes from the start of the
  // last x tick and not from the axis line itself.
  for (int x = 37; x <= 228; ++x) EXPECT_EQ(canvas.At(x, 185), kBlack) << "x axis at " << x;
  EXPECT_EQ(canvas.At(37, 19), kWhite);
  EXPECT_EQ(canvas.At(229, 185), kWhite);
  EXPECT_EQ(canvas.At(100, 100), kWhite) << "nothing inside the plot area";
}

TEST_F(Axes, TicksStandFivePixelsOutside) {
  for (int x : kXTicks) {
    // The tick runs from 185 to 190 with the end left out; row 185 belongs to the axis, which
    // leaves 186 to 189.
    for (int y = 186; y < 190; ++y) EXPECT_EQ(canvas.At(x, y), kBlack) << "x tick " << x << " at " << y;
    EXPECT_EQ(canvas.At(x + 1, 187), kWhite) << "x tick " << x << " is one pixel wide";
  }
  for (int y : kYTicks) {
    for (int x = 33; x < 37; ++x) EXPECT_EQ(canvas.At(x, y), kBlack) << "y tick " << y << " at " << x;
    EXPECT_EQ(canvas.At(32, y), kWhite) << "the tick's end point stays unpainted";
  }
  EXPECT_EQ(canvas.At(56, 187), kWhite) << "no tick between ticks";
}

TEST_F(Axes, XLabelsStartHalfAFontLeftOfTheirTicks) {
  for (int x : kXTicks) {
    // The window opens at the label's start, x - 4 (half of a 9 pixel font, rounded down), and at
    // row 191, 6 below the axis, clear of the ticks.
    const Rect ink = InkBounds(
        *canvas.surface, Rect{static_cast<std::int16_t>(x - 4), 191, static_cast<std::int16_t>(x + 14), 204});
    ASSERT_GT(ink.right, 0) << "label under tick " << x;
    EXPECT_GE(ink.left, x - 4) << "label under tick " << x;
    EXPECT_LE(ink.left, x - 2) << "label under tick " << x;
    EXPECT_GE(ink.top, 191);
  }
  // "100" is three digits wide, "0" one.
  const Rect zero = InkBounds(*canvas.surface, Rect{33, 191, 47, 204});
  const Rect hundred = InkBounds(*canvas.surface, Rect{224, 191, kGraphWidth, 204});
  EXPECT_GT(hundred.right - hundred.left, 2 * (zero.right - zero.left));
}

TEST_F(Axes, YLabelsEndSevenPixelsLeftOfTheAxis) {
  int lefts[6];
  for (int i = 0; i < 6; ++i) {
    const int y = kYTicks[i];
    // Columns 14 to 31 lie between the turned title and the ticks, whose leftmost painted column
    // is 33.
    const Rect ink = InkBounds(
        *canvas.surface, Rect{14, static_cast<std::int16_t>(y - 4), 32, static_cast<std::int16_t>(y + 8)});
    ASSERT_GT(ink.right, 0) << "label at " << y;
    // The measured label width is subtracted from 37 - 7, so the text cell ends at 30 whatever the
    // label says.
    EXPECT_LE(ink.right, 30) << "label at " << y;
    EXPECT_GE(ink.right, 28) << "label at " << y;
    EXPECT_GE(ink.top, y - 4) << "label at " << y;
    lefts[i] = ink.left;
  }
  // All six read d.d; a "-0.0" at the origin would stand out to the left.
  for (int i = 1; i < 6; ++i) EXPECT_NEAR(lefts[0], lefts[i], 1) << "label " << i;
}

TEST_F(Axes, TitlesSitBesideTheirAxes) {
  // "Load" runs downwards from y = 55 in the strip left of the y labels.
  const Rect load = InkBounds(*canvas.surface, Rect{0, 0, 14, kGraphHeight});
  ASSERT_GT(load.right, 0);
  // The title starts at its text height + 2 and its cell extends left by that height, which leaves
  // 2 pixels at the edge.
  EXPECT_GE(load.left, 2);
  EXPECT_LE(load.right, 14);
  EXPECT_GE(load.top, 55);
  EXPECT_GT(load.bottom - load.top, load.right - load.left) << "turned: taller than wide";

  // "Generation" ends at the right end of the x axis, below the labels.
  const Rect generation = InkBounds(*canvas.surface, Rect{40, 205, kGraphWidth, kGraphHeight});
  ASSERT_GT(generation.right, 0);
  EXPECT_LE(generation.right, 228);
  EXPECT_GE(generation.right, 225);
  // The title's top is 185 + 35 - 9 - 4 = 207, from the margin, the font height and half the font.
  EXPECT_GE(generation.top, 207);
  EXPECT_GT(generation.right - generation.left, 30);
}

TEST(AxesContext, PenAndFontComeBackAndNothingIsLeftAlive) {
  SurfaceFixture canvas(kGraphWidth, kGraphHeight);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  LOGFONT logFont{};
  logFont.lfHeight = -12;
  std::strcpy(logFont.lfFaceName, "Arial");
  const HFONT font = CreateFontIndirect(&logFont);
  const HGDIOBJ stockPen = SelectObject(canvas.dc, pen);
  const HGDIOBJ stockFont = SelectObject(canvas.dc, font);
  // Counted with this test's own pen and font alive, so an equal count afterwards means DrawAxes
  // deleted both fonts it created.
  const int before = LivePensAndFonts();

  DrawProgramAxes(canvas.dc);

  EXPECT_EQ(LivePensAndFonts(), before);
  // SelectObject returns what was selected before: this checks that the pen came back and also
  // frees it from the context for the deletion below.
  EXPECT_EQ(SelectObject(canvas.dc, stockPen), pen);
  EXPECT_EQ(SelectObject(canvas.dc, stockFont), font);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(font));
}

TEST(AxesContext, DrawingTwiceGivesTheSamePicture) {
  SurfaceFixture once(kGraphWidth, kGraphHeight);
  SurfaceFixture twice(kGraphWidth, kGraphHeight);
  DrawProgramAxes(once.dc);
  DrawProgramAxes(twice.dc);
  // The second drawing starts from the context the first one left, so a leftover turned font or
  // shifted setting would show as differing pixels.
  DrawProgramAxes(twice.dc);
  EXPECT_EQ(once.surface->pixels, twice.surface->pixels);
}

}  // namespace
}  // namespace graph::testing
