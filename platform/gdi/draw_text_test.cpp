// DrawText: centring, word breaking, newlines, clipping to the rectangle and DT_CALCRECT.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/gdi/test_surface.h"

namespace {

using platform::testing::BoundsOfInk;
using platform::testing::SurfaceFixture;

// Checks DrawText by its return value, the rectangle it leaves behind and the pixels it puts on
// small test surfaces. Expected positions come from Width and CellHeight, which ask GetTextExtent
// about the same device context, so no test depends on a particular font size. Where cell edges
// matter the background is opaque blue, which makes the blank parts of a cell count as ink.
int Width(HDC dc, const char* s) {
  return LOWORD(GetTextExtent(dc, s, static_cast<std::int16_t>(std::strlen(s))));
}
// The packed extent holds the height in its high word and the width in its low word.
int CellHeight(HDC dc) { return HIWORD(GetTextExtent(dc, "x", 1)); }

// With an opaque blue background the drawn cells show exactly where each line went.
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(DrawText, SingleLineCentredBothWays) {
  constexpr std::int16_t kW = 240, kH = 200;
  SurfaceFixture f(kW, kH);
  SetBkColor(f.dc, kBlue);
  RECT r{0, 0, kW, kH};
  const int w = Width(f.dc, "Please Wait"), h = CellHeight(f.dc);
  EXPECT_EQ(DrawText(f.dc, "Please Wait", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER), h);
  // Halves with the same integer division as DrawText, so an odd remainder lands on the same
  // pixel: a width of 75 in 240 starts at 82 and ends at 157.
  const RECT expected{static_cast<std::int16_t>((kW - w) / 2), static_cast<std::int16_t>((kH - h) / 2),
                      static_cast<std::int16_t>((kW - w) / 2 + w),
                      static_cast<std::int16_t>((kH - h) / 2 + h)};
  EXPECT_EQ(BoundsOfInk(*f.surface), expected);
  EXPECT_EQ(r, (RECT{0, 0, kW, kH})) << "the rectangle is left alone";
}

TEST(DrawText, WordBreakPutsWhatDoesNotFitOnTheNextLine) {
  SurfaceFixture f(200, 100);
  SetBkColor(f.dc, kBlue);
  const int two = Width(f.dc, "aaa bbb"), three = Width(f.dc, "aaa bbb ccc"), h = CellHeight(f.dc);
  // The width is halfway between two words and three, so the break falls before "ccc" in whatever
  // font is selected. With widths of 40 and 60 it would be 50.
  RECT r{10, 10, static_cast<std::int16_t>(10 + (two + three) / 2), 90};
  EXPECT_EQ(DrawText(f.dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK), 2 * h);
  // First line: "aaa bbb" from the top-left corner; second: "ccc" under it, left-aligned.
  for (int x = 10; x < 10 + two; ++x) EXPECT_NE(f.At(x, 10), platform::testing::kWhite) << x;
  // The first pixel past "bbb": a blank kept at the line's end would paint its blue cell here.
  EXPECT_EQ(f.At(10 + two, 10), platform::testing::kWhite);
  const int ccc = Width(f.dc, "ccc");
  EXPECT_NE(f.At(10, 10 + h), platform::testing::kWhite);
  EXPECT_NE(f.At(10 + ccc - 1, 10 + h), platform::testing::kWhite);
  EXPECT_EQ(f.At(10 + ccc, 10 + h), platform::testing::kWhite) << "the blank at the break is dropped";
  EXPECT_EQ(BoundsOfInk(*f.surface).bottom, 10 + 2 * h);
}

TEST(DrawText, PromptsBreakIntoLinesThatFitTheirRectangle) {
  SurfaceFixture f(240, 120);
  SetBkMode(f.dc, TRANSPARENT);
  RECT r{20, 30, 220, 94};
  const char* prompt = "Type the allelic rate of mutation and click the Plot button.";
  // DT_CALCRECT overwrites right and bottom, so it works on a copy and r keeps its full size for
  // the real drawing below.
  RECT calc = r;
  const int h = DrawText(f.dc, prompt, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(h, 2 * CellHeight(f.dc)) << "too long for one line of 200 pixels";
  EXPECT_LE(calc.right, 220);
  EXPECT_EQ(calc.bottom, 30 + h);
  EXPECT_TRUE(f.Inked().empty()) << "DT_CALCRECT draws nothing";
  EXPECT_EQ(DrawText(f.dc, prompt, -1, &r, DT_WORDBREAK), h);
  const RECT ink = BoundsOfInk(*f.surface);
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 220);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.bottom, 30 + h);
}

TEST(DrawText, ClippedToTheRectangleUnlessNoClip) {
  SurfaceFixture f(200, 60);
  RECT r{10, 10, 40, 20};
  SetBkColor(f.dc, kBlue);
  DrawText(f.dc, "Generation Generation", -1, &r, DT_SINGLELINE);
  const RECT ink = BoundsOfInk(*f.surface);
  EXPECT_EQ(ink, r) << "the opaque cell fills the rectangle and stops at its edges";
  SurfaceFixture g(200, 60);
  DrawText(g.dc, "Generation Generation", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(BoundsOfInk(*g.surface).right, 40);
  // Draws outside r on the first surface's device context, where a clip still narrowed to r would
  // cut the letter away.
  TextOut(f.dc, 100, 40, "x", 1);
  EXPECT_NE(BoundsOfInk(*f.surface).right, ink.right) << "the clip is given back afterwards";
}

TEST(DrawText, NewlinesStartLinesAndCountsAreHonoured) {
  SurfaceFixture f(200, 80);
  RECT r{0, 0, 200, 80};
  RECT calc = r;
  const int h = CellHeight(f.dc);
  EXPECT_EQ(DrawText(f.dc, "one\r\ntwo\nthree", -1, &calc, DT_CALCRECT), 3 * h);
  // The widest line sets the right edge, measured from a left of 0.
  EXPECT_EQ(calc.right, Width(f.dc, "three"));
  // The call above shrank calc, so it starts again from r.
  calc = r;
  EXPECT_EQ(DrawText(f.dc, "one\ntwo", 3, &calc, DT_CALCRECT), h) << "only the first 3 characters";
  // Only -1 stands for "measure the string"; a lower count is refused with 0, as are a null text,
  // a null rectangle and a handle with no device context.
  EXPECT_EQ(DrawText(f.dc, "x", -2, &r, 0), 0);
  EXPECT_EQ(DrawText(f.dc, nullptr, -1, &r, 0), 0);
  EXPECT_EQ(DrawText(f.dc, "x", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawText(0, "x", -1, &r, 0), 0);
}

}  // namespace
