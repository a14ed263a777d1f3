// Lines pixel by pixel: Bresenham segments with the end point unpainted, wide pens, clipping,
// rectangles, the focus rectangle, single pixels and MulDiv.
#include "platform/api/lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/api/paint.h"
#include "platform/gdi/test_surface.h"

namespace {

using platform::testing::kWhite;
using platform::testing::SurfaceFixture;
using Pixels = std::set<std::pair<int, int>>;

// The expected set leaves out `to`, because LineTo paints up to its end point but not the point
// itself.
struct Segment {
  const char* name;
  POINT from, to;
  Pixels expected;
};

// How a failing case names itself: its row and its two ends.
void PrintTo(const Segment& s, std::ostream* os) {
  *os << s.name << " (" << s.from.x << "," << s.from.y << ") to (" << s.to.x << "," << s.to.y << ")";
}

class LineSegments : public ::testing::TestWithParam<Segment> {};

// Every row draws on its own fixture, so no ink carries over from another segment.
TEST_P(LineSegments, PaintsExactlyTheBresenhamPixelsWithoutTheEndPoint) {
  const Segment& s = GetParam();
  SurfaceFixture f;
  MoveTo(f.dc, s.from.x, s.from.y);
  ASSERT_TRUE(LineTo(f.dc, s.to.x, s.to.y));
  EXPECT_EQ(f.Inked(), s.expected);
  // The set above compares positions only; this checks that they carry the black of the default
  // pen.
  for (auto [x, y] : s.expected) EXPECT_EQ(f.At(x, y), 0x000000u) << x << "," << y;
  EXPECT_EQ(GetCurrentPosition(f.dc), MAKELONG(s.to.x, s.to.y)) << "the end point becomes current";
}

// The minor axis moves to the nearest pixel. In "steep", x is 1 + 2k/7 rounded at step k: 1, 1.29,
// 1.57, 1.86, 2.14, 2.43 and 2.71 give 1, 1, 2, 2, 2, 2, 3. The lambda turns each name into a test
// name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LineSegments,
    ::testing::Values(
        Segment{"horizontal", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        Segment{"horizontal_reversed", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        Segment{"vertical_up", {2, 6}, {2, 2}, {{2, 6}, {2, 5}, {2, 4}, {2, 3}}},
        Segment{"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        Segment{"antidiagonal", {6, 0}, {2, 4}, {{6, 0}, {5, 1}, {4, 2}, {3, 3}}},
        Segment{"steep", {1, 0}, {3, 7}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}}},
        Segment{"shallow_reversed", {9, 3}, {2, 1}, {{9, 3}, {8, 3}, {7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 1}}},
        Segment{"one_pixel", {4, 4}, {5, 4}, {{4, 4}}}, Segment{"empty", {4, 4}, {4, 4}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// The first line leaves the corner (6, 1) unpainted and the second starts by painting it. Only the
// very last point, (6, 6), stays white.
TEST(Lines, ConsecutiveSegmentsJoinWithoutGapOrOverlap) {
  SurfaceFixture f;
  MoveTo(f.dc, 1, 1);
  LineTo(f.dc, 6, 1);
  LineTo(f.dc, 6, 6);
  EXPECT_EQ(f.Inked(),
            (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}));
}

// For width 2 the offsets across the line run from -(2 / 2) = -1 to 0, so a stroke along y = 5
// covers rows 4 and 5, and one along x = 12 covers columns 11 and 12.
TEST(Lines, TwoPixelRedPenStrokesCentredOnTheLine) {
  SurfaceFixture f;
  const HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  ASSERT_NE(red, 0);
  const HGDIOBJ old = SelectObject(f.dc, red);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  MoveTo(f.dc, 2, 5);
  LineTo(f.dc, 10, 5);  // horizontal: two rows across, x 2..9
  MoveTo(f.dc, 12, 2);
  LineTo(f.dc, 12, 8);  // vertical: two columns across, y 2..7
  Pixels expected;
  for (int x = 2; x <= 9; ++x) expected.insert({x, 4}), expected.insert({x, 5});
  for (int y = 2; y <= 7; ++y) expected.insert({11, y}), expected.insert({12, y});
  EXPECT_EQ(f.Inked(), expected);
  // RGB puts red in the low byte of a COLORREF while the surface keeps it in the high one, so this
  // also checks the conversion.
  EXPECT_EQ(f.At(3, 4), 0xFF0000u) << "red in the surface's 0x00RRGGBB";
  // The pen has to leave the device context before it is deleted, since a selected object is
  // refused.
  EXPECT_EQ(SelectObject(f.dc, old), red);
  EXPECT_TRUE(DeleteObject(red));
}

TEST(Lines, NeverWriteOutsideTheClipAndFollowTheOrigin) {
  // Origin (4, 4), clip (4, 4)-(12, 12): like a child window's rectangle of the top-level surface.
  SurfaceFixture f(16, 16, POINT{4, 4}, RECT{4, 4, 12, 12});
  // The visible logical area is only 0 to 7 each way. These slanted lines start left of it and end
  // right of it, many of them also above or below, so they try to paint beyond the clip on its
  // different sides.
  for (int i = -20; i <= 20; i += 3) {
    MoveTo(f.dc, -10, static_cast<std::int16_t>(i));
    LineTo(f.dc, 30, static_cast<std::int16_t>(20 - i));
  }
  MoveTo(f.dc, 0, 0);
  LineTo(f.dc, 3, 0);
  EXPECT_EQ(f.At(4, 4), 0u) << "logical (0, 0) is surface (4, 4)";
  for (auto [x, y] : f.Inked()) {
    EXPECT_TRUE(x >= 4 && x < 12 && y >= 4 && y < 12) << x << "," << y;
  }
  // Logical 8 plus origin 4 is 12, and the clip's right and bottom edges are exclusive.
  EXPECT_EQ(SetPixel(f.dc, 8, 8, 0), CLR_INVALID) << "surface (12, 12) is outside the clip";
  // Logical -1 is surface column 3, which lies inside the surface but left of the clip.
  EXPECT_EQ(GetPixel(f.dc, -1, 0), CLR_INVALID);
}

TEST(Lines, NullPenDrawsNothingButMoves) {
  SurfaceFixture f;
  SelectObject(f.dc, GetStockObject(NULL_PEN));
  MoveTo(f.dc, 0, 0);
  EXPECT_TRUE(LineTo(f.dc, 10, 10));
  EXPECT_TRUE(f.Inked().empty());
  // The line without ink still moved the position to (10, 10).
  EXPECT_EQ(MoveTo(f.dc, 1, 2), MAKELONG(10, 10)) << "MoveTo returns the previous position";
}

TEST(Shapes, FillRectRectangleAndPixels) {
  SurfaceFixture f;
  const RECT r{2, 3, 5, 5};
  EXPECT_EQ(FillRect(f.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  Pixels filled;
  for (int y = 3; y < 5; ++y)
    for (int x = 2; x < 5; ++x) filled.insert({x, y});
  EXPECT_EQ(f.Inked(), filled) << "right and bottom exclusive";
  // Pens and brushes live in separate handle tables, so a lookup among the brushes does not find a
  // pen.
  EXPECT_EQ(FillRect(f.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_PEN))), 0) << "a pen is no brush";

  SurfaceFixture g;
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const HGDIOBJ oldBrush = SelectObject(g.dc, blue);
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  // Covers x 1 to 4 and y 1 to 3. The one-pixel outline leaves only (2, 2) and (3, 2) for the
  // brush.
  EXPECT_TRUE(Rectangle(g.dc, 1, 1, 5, 4));
  EXPECT_EQ(g.At(1, 1), 0u);
  EXPECT_EQ(g.At(4, 3), 0u) << "outline on the last column and row inside";
  EXPECT_EQ(g.At(2, 2), 0x0000FFu) << "inside in the brush";
  EXPECT_EQ(g.At(5, 4), kWhite);
  // The refusal must leave the brush usable, as the deletion succeeds once the old one is selected
  // again.
  EXPECT_FALSE(DeleteObject(blue)) << "still selected";
  SelectObject(g.dc, oldBrush);
  EXPECT_TRUE(DeleteObject(blue));

  // RGB(1, 2, 3) is 0x030201 as a COLORREF and 0x010203 on the surface, so three different values
  // expose swapped channels.
  EXPECT_EQ(SetPixel(g.dc, 9, 9, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(g.At(9, 9), 0x010203u);
  EXPECT_EQ(GetPixel(g.dc, 9, 9), RGB(1, 2, 3));
}

TEST(Shapes, FocusRectIsDottedAndDrawingItTwiceRemovesIt) {
  SurfaceFixture f;
  // The last column and row inside are 7 and 5. A border pixel is inverted when x + y is even, so
  // (2, 2) turns black and (3, 2) stays white.
  const RECT r{2, 2, 8, 6};
  DrawFocusRect(f.dc, &r);
  const Pixels once = f.Inked();
  EXPECT_FALSE(once.empty());
  for (auto [x, y] : once) {
    EXPECT_TRUE(x == 2 || x == 7 || y == 2 || y == 5) << "on the border";
    EXPECT_EQ(f.At(x, y), 0u) << "white inverted is black";
  }
  EXPECT_EQ(f.At(2, 2), 0u);
  EXPECT_EQ(f.At(3, 2), kWhite) << "every other pixel";
  // Inverting the same pixels again restores them. This needs each corner to be flipped at most
  // once per drawing.
  DrawFocusRect(f.dc, &r);
  EXPECT_TRUE(f.Inked().empty());
}

struct MulDivCase {
  std::int32_t a, b, c, expected;
};

// Half the divisor is added to the absolute product before dividing, and the sign is applied last:
// 191 * 3 = 573, and (573 + 2) / 5 = 115. For 7 * -1 / 2, (7 + 1) / 2 = 4 becomes -4. A zero
// divisor or a result beyond 32 bits gives -1, which is also a possible ordinary result.
TEST(MulDiv, RoundsToNearestWithA64BitProduct) {
  const std::vector<MulDivCase> cases = {
      {191, 3, 5, 115},  // 114.6 rounds up (the graph's 4th x tick)
      {191, 4, 5, 153},  // 152.8
      {191, 1, 5, 38},   // 38.2 rounds down
      {5, 1, 2, 3},      // a half goes away from zero
      {-5, 1, 2, -3},         {7, -1, 2, -4},
      {-7, -1, 2, 4},         {100000, 100000, 100000, 100000},  // the product needs more than 32 bits
      {1, 1, 0, -1},                                             // zero divisor
      {0x7FFFFFFF, 2, 1, -1},                                    // result does not fit
      {0, 12345, 7, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
