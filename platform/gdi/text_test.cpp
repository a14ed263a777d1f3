// Fonts and single-line text: the faces fontconfig finds, metrics, extents, where the ink falls for
// each escapement, opaque cells, antialiasing, justification, clipping and bad input.
#include "platform/api/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/api/lines.h"
#include "platform/api/paint.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/system_font.h"
#include "platform/gdi/test_surface.h"

namespace {

using platform::testing::Arial;
using platform::testing::BoundsOfInk;
using platform::testing::kWhite;
using platform::testing::SurfaceFixture;

// Selects a new font into the fixture's DC for the life of the object.
struct WithFont {
  // Declare it after the fixture, so that it is destroyed first, while the device context still
  // exists.
  WithFont(HDC dc, const LOGFONT& lf)
      : dc_(dc), font(CreateFontIndirect(&lf)), old_(SelectObject(dc, font)) {}
  ~WithFont() {
    // The old font goes back first, because DeleteObject refuses a font that is still selected.
    SelectObject(dc_, old_);
    DeleteObject(font);
  }
  // The order of the members matters: they are initialised as declared, and old_ needs both dc_
  // and font.
  HDC dc_;
  HFONT font;
  HGDIOBJ old_;
};

TEST(Fonts, ArialIsTheMetricCompatibleLiberationSansAndTheSystemFontIsBold) {
  const auto arial = platform::gdi::Realize(Arial(-9));
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial->family, "Liberation Sans") << arial->file;
  EXPECT_EQ(arial->style, "Regular");
  const auto system = platform::gdi::Realize(platform::gdi::SystemFontLogFont());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->family, "Liberation Sans") << system->file;
  EXPECT_EQ(system->style, "Bold");
  // Two equal LOGFONTs must give the same object, not merely equal ones; the next line asks the
  // same of a glyph, by address.
  EXPECT_EQ(platform::gdi::Realize(Arial(-9)), arial) << "one realized font, one glyph cache";
  EXPECT_EQ(&arial->GlyphFor('G'), &arial->GlyphFor('G'));
}

TEST(Fonts, NegativeHeightIsTheEmPositiveTheCell) {
  SurfaceFixture f;
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(f.dc, &tm));
  EXPECT_EQ(tm.tmHeight, platform::gdi::kSystemFontCellHeight) << "the default font is the system font";
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  {
    // The inner scope puts the system font back before the next font is tried.
    WithFont w(f.dc, Arial(-9));
    ASSERT_TRUE(GetTextMetrics(f.dc, &tm));
    // A height of -9 asks for a 9-pixel em; the cell is 10, so one pixel is internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 9) << "the em without internal leading";
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight, 10);
    EXPECT_EQ(HIWORD(GetTextExtent(f.dc, "Load", 4)), tm.tmHeight) << "the extent's height is the cell";
  }
  {
    WithFont w(f.dc, Arial(20));
    ASSERT_TRUE(GetTextMetrics(f.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 20) << "a positive height is the cell";
    EXPECT_GT(tm.tmInternalLeading, 0);
  }
}

TEST(Text, UprightInkLiesRightOfAndBelowTheStartPointInsideTheExtent) {
  SurfaceFixture f(80, 30);
  WithFont w(f.dc, Arial(-9));
  SetBkMode(f.dc, TRANSPARENT);
  const DWORD extent = GetTextExtent(f.dc, "Generation", 10);
  const int width = LOWORD(extent), height = HIWORD(extent);
  // A range rather than one number, leaving room for small differences in the advances.
  EXPECT_GE(width, 40);
  EXPECT_LE(width, 50);
  ASSERT_TRUE(TextOut(f.dc, 10, 5, "Generation", 10));
  const RECT ink = BoundsOfInk(*f.surface);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 11) << "the G starts at the start point";
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 10 + width);
  // The last letter must end within two pixels of the measured width, so the extent cannot be much
  // too wide.
  EXPECT_GE(ink.right, 10 + width - 2);
  EXPECT_LE(ink.bottom, 5 + height);
  EXPECT_GE(ink.bottom - ink.top, 6) << "cap height plus the descender of g";
  // Antialiased: some pixels are neither the text colour nor the background.
  int grey = 0;
  for (std::uint32_t p : f.surface->pixels) grey += p != kWhite && p != 0;
  EXPECT_GT(grey, 0);
}

// OPAQUE is the mode a new device context starts in, so none is set here. The blue background
// differs from the white surface, which makes the ink bounds those of the whole cell.
TEST(Text, OpaqueModeFillsExactlyTheCell) {
  SurfaceFixture f(80, 30);
  WithFont w(f.dc, Arial(-9));
  SetBkColor(f.dc, RGB(0, 0, 255));
  const DWORD extent = GetTextExtent(f.dc, "Load", 4);
  TextOut(f.dc, 7, 3, "Load", 4);
  const RECT cell{7, 3, static_cast<std::int16_t>(7 + LOWORD(extent)),
                  static_cast<std::int16_t>(3 + HIWORD(extent))};
  EXPECT_EQ(BoundsOfInk(*f.surface), cell);
  // The cell's bottom-left pixel. RGB(0, 0, 255) is 0xFF0000 as a colour reference but 0x0000FF on
  // the surface, so this also shows that the components are swapped.
  EXPECT_EQ(f.At(7, 3 + HIWORD(extent) - 1), 0x0000FFu) << "below the baseline is background";
}

// Each escapement is the upright rendering turned exactly: pixel (i, j) of the upright cell lands
// where the quarter turn about the start point puts it.
struct Turn {
  // Plain function pointers suffice, as the lambdas in the table below capture nothing. Each maps
  // upright pixel (i, j) to one surface coordinate, given the start point's.
  std::int16_t escapement;
  int (*x)(int sx, int i, int j);
  int (*y)(int sy, int i, int j);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Turn's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const Turn& t, std::ostream* os) { *os << "escapement " << t.escapement; }

class Escapement : public ::testing::TestWithParam<Turn> {};

TEST_P(Escapement, IsTheUprightTextTurnedAboutTheStartPoint) {
  const Turn& t = GetParam();
  // The turned surface is larger and its start point is in the middle, so the text has 30 pixels
  // of room whichever way it runs.
  SurfaceFixture upright(40, 40), turned(60, 60);
  {
    WithFont w(upright.dc, Arial(-9));
    TextOut(upright.dc, 0, 0, "Load", 4);
  }
  WithFont w(turned.dc, Arial(-9, t.escapement));
  const int sx = 30, sy = 30;
  ASSERT_TRUE(TextOut(turned.dc, sx, sy, "Load", 4));
  int compared = 0;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i) {
      const int x = t.x(sx, i, j), y = t.y(sy, i, j);
      // Part of the 40 by 40 square maps off the surface: at escapement 0, i = 35 gives x = 65.
      // Ink lost this way would still show in the count below.
      if (x < 0 || y < 0 || x >= 60 || y >= 60) continue;
      ASSERT_EQ(turned.At(x, y), upright.At(i, j)) << i << "," << j;
      ++compared;
    }
  // The loop sees only pixels that the mapping reaches; equal counts rule out stray ink in the
  // rest.
  EXPECT_EQ(turned.Inked().size(), upright.Inked().size()) << "nothing drawn elsewhere";
  EXPECT_GT(compared, 0);
}

// The -1 appears where an axis is reversed: the turn is about the corner between pixels, so the
// pixel covering 0 to 1 comes to cover -1 to 0. At 900 the upright (0, 0) lands on (30, 29). The
// last argument names each case by its escapement.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, Escapement,
                         ::testing::Values(Turn{0, [](int sx, int i, int) { return sx + i; },
                                                [](int sy, int, int j) { return sy + j; }},
                                           Turn{900, [](int sx, int, int j) { return sx + j; },
                                                [](int sy, int i, int) { return sy - 1 - i; }},
                                           Turn{1800, [](int sx, int i, int) { return sx - 1 - i; },
                                                [](int sy, int, int j) { return sy - 1 - j; }},
                                           Turn{2700, [](int sx, int, int j) { return sx - 1 - j; },
                                                [](int sy, int i, int) { return sy + i; }}),
                         [](const auto& test) { return std::to_string(test.param.escapement); });

TEST(Text, At2700TheCellRunsDownFromTheStartPointOnItsLeft) {
  // The graph's y title: start point (h + 2, 55) puts the cell in the strip x = 2 .. h + 1.
  SurfaceFixture f(40, 100);
  WithFont w(f.dc, Arial(-9, 2700));
  SetBkColor(f.dc, RGB(0, 0, 255));
  // The extent ignores the turn: its width is the run down the surface and its height the strip's
  // breadth.
  const DWORD extent = GetTextExtent(f.dc, "Load", 4);
  const int width = LOWORD(extent), h = HIWORD(extent);
  EXPECT_GE(width, 17);
  EXPECT_LE(width, 23);
  TextOut(f.dc, static_cast<std::int16_t>(h + 2), 55, "Load", 4);
  // With h = 10 the start point is x = 12; the cell's top row lands on x = 11 and its bottom row
  // on x = 2. The rectangle's right edge is exclusive, hence h + 2.
  EXPECT_EQ(BoundsOfInk(*f.surface),
            (RECT{2, 55, static_cast<std::int16_t>(h + 2), static_cast<std::int16_t>(55 + width)}))
      << "the opaque cell";
  // The L comes first: its stem is the top of the turned text, on the right (the letters' tops face the
  // axis).
  SurfaceFixture t(40, 100);
  WithFont wt(t.dc, Arial(-9, 2700));
  SetBkMode(t.dc, TRANSPARENT);
  TextOut(t.dc, static_cast<std::int16_t>(h + 2), 55, "L", 1);
  const RECT l = BoundsOfInk(*t.surface);
  EXPECT_GE(l.top, 55);
  // Text running upwards would leave the L above 55, and letters placed from the far end would
  // leave it in the lower half.
  EXPECT_LE(l.bottom, 55 + width / 2) << "the first letter is at the top";
}

TEST(Text, OtherAnglesTurnTheCellAboutTheStartPoint) {
  // 45 degrees: the text climbs to the upper right; every inked pixel lies in the turned cell.
  SurfaceFixture f(80, 80);
  WithFont w(f.dc, Arial(-12, 450));
  SetBkMode(f.dc, TRANSPARENT);
  const DWORD extent = GetTextExtent(f.dc, "Generation", 10);
  const double width = LOWORD(extent), height = HIWORD(extent);
  ASSERT_TRUE(TextOut(f.dc, 10, 60, "Generation", 10));
  // The sine and cosine of 45 degrees are equal, so one factor serves both axes.
  const double c = std::sqrt(0.5);
  int inked = 0;
  for (auto [x, y] : f.Inked()) {
    const double cx = x + 0.5 - 10, cy = y + 0.5 - 60;
    // The pixel's centre, taken from the start point, is projected on the turned axes. Pixel (10,
    // 59) has cx = 0.5 and cy = -0.5, so u is about 0.71 and v is 0: on the cell's top edge.
    const double u = cx * c - cy * c, v = cx * c + cy * c;  // along the text, down the cell
    // The slack of 1.5 allows for antialiasing, which also inks pixels whose centres lie just
    // outside the outline.
    EXPECT_GT(u, -1.5) << x << "," << y;
    EXPECT_LT(u, width + 1.5) << x << "," << y;
    EXPECT_GT(v, -1.5) << x << "," << y;
    EXPECT_LT(v, height + 1.5) << x << "," << y;
    ++inked;
  }
  // Without this the checks in the loop would pass on an empty surface.
  EXPECT_GT(inked, 40);
  const RECT ink = BoundsOfInk(*f.surface);
  EXPECT_GT(ink.right - ink.left, width / 2) << "it runs right";
  // At 45 degrees the text climbs about 0.7 of its width, so half is a loose bound.
  EXPECT_LT(ink.top, 60 - width / 2) << "and up";
  SurfaceFixture o(80, 80);
  WithFont wo(o.dc, Arial(-12, 450));
  SetBkColor(o.dc, RGB(0, 0, 255));
  TextOut(o.dc, 10, 60, "Generation", 10);
  // One pixel along the text and just above the cell's bottom edge: below the baseline, no ink.
  const int bx = 10 + static_cast<int>(std::floor(c + (height - 1.5) * c));
  const int by = 60 + static_cast<int>(std::floor(-c + (height - 1.5) * c));
  EXPECT_EQ(o.At(bx, by), 0x0000FFu) << "inside the turned cell, filled";
  // Its centre is at (-2.5, -2.5) from the start point, so u = 0 and v is about -3.5: above the
  // cell's top.
  EXPECT_EQ(o.At(10 - 3, 60 - 3), kWhite) << "outside it";
}

TEST(Text, TransparentModeKeepsTheBackgroundBetweenLetters) {
  SurfaceFixture f(60, 20);
  // Written straight into the surface, so that a white cell fill would show up against it.
  for (auto& p : f.surface->pixels) p = 0x00FF00;
  SetBkMode(f.dc, TRANSPARENT);
  TextOut(f.dc, 2, 2, "Plot", 4);
  int green = 0, dark = 0;
  // Only pixels fully covered by the black text count as dark; blended edges fall in neither
  // count.
  for (std::uint32_t p : f.surface->pixels) green += p == 0x00FF00, dark += p == 0;
  EXPECT_GT(dark, 0);
  EXPECT_GT(green, 60 * 20 / 2);
  // Opaque mode would have painted this pixel, the cell's first, white.
  EXPECT_EQ(f.At(2, 2), 0x00FF00u) << "the cell's corner is not filled";
}

TEST(Text, JustificationSpreadsExtraPixelsOverBlanksUntilCleared) {
  SurfaceFixture f;
  const int plain = LOWORD(GetTextExtent(f.dc, "a b c", 5));
  // Both plain widths are taken before the justification is set, since it stays in the device
  // context and changes every later extent.
  const int solid = LOWORD(GetTextExtent(f.dc, "abc", 3));
  EXPECT_EQ(SetTextJustification(f.dc, 7, 2), 1);
  // 7 over 2 breaks is 3 each with 1 left over, which goes to the first blank: 4 + 3.
  EXPECT_EQ(LOWORD(GetTextExtent(f.dc, "a b c", 5)), plain + 7);
  EXPECT_EQ(LOWORD(GetTextExtent(f.dc, "abc", 3)), solid) << "no blank, no extra";
  SurfaceFixture a, b;
  SetTextJustification(a.dc, 7, 2);
  SetBkMode(a.dc, TRANSPARENT);
  SetBkMode(b.dc, TRANSPARENT);
  // One blank of the two announced, so only the first share is used and the other 3 pixels are
  // not.
  TextOut(a.dc, 0, 0, "a b", 3);
  TextOut(b.dc, 0, 0, "a", 1);
  // The same picture built by hand: b starts after the plain width of "a " plus the 4 pixels of
  // the first share.
  TextOut(b.dc, static_cast<std::int16_t>(LOWORD(GetTextExtent(b.dc, "a ", 2)) + 4), 0, "b", 1);
  EXPECT_EQ(a.surface->pixels, b.surface->pixels) << "the first blank gets 3 + 1 of the 7";
  EXPECT_EQ(SetTextJustification(f.dc, 0, 0), 1);
  EXPECT_EQ(LOWORD(GetTextExtent(f.dc, "a b c", 5)), plain) << "(0, 0) clears it";
}

TEST(Text, DrawingStaysInsideTheClip) {
  SurfaceFixture f(60, 30, POINT{10, 5}, RECT{10, 5, 30, 15});
  // Logical (-5, -3) is surface (5, 2), so the text starts left of and above the clip and must be
  // cut on both sides.
  TextOut(f.dc, -5, -3, "Generation Load", 15);
  const RECT ink = BoundsOfInk(*f.surface);
  EXPECT_FALSE(IsRectEmpty(&ink));
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 30);
  EXPECT_LE(ink.bottom, 15);
}

TEST(Text, BadInputFails) {
  SurfaceFixture f;
  EXPECT_FALSE(TextOut(f.dc, 0, 0, "x", -1));
  EXPECT_FALSE(TextOut(f.dc, 0, 0, nullptr, 3));
  // The one call here with null text that succeeds: a count of 0 means the text is not read.
  EXPECT_TRUE(TextOut(f.dc, 0, 0, nullptr, 0)) << "nothing to draw";
  EXPECT_FALSE(TextOut(0, 0, 0, "x", 1));
  EXPECT_EQ(GetTextExtent(0x4444, "x", 1), 0u);
  EXPECT_EQ(CreateFontIndirect(nullptr), 0);
  // Far beyond the 1024 limit, so no font is made and there is no handle to delete.
  LOGFONT huge = Arial(30000);
  EXPECT_EQ(CreateFontIndirect(&huge), 0);
  TEXTMETRIC tm;
  EXPECT_FALSE(GetTextMetrics(f.dc, nullptr));
  EXPECT_FALSE(GetTextMetrics(0, &tm));
  EXPECT_EQ(SetTextJustification(0, 1, 1), 0);
  const LOGFONT small = Arial(-9);
  const HFONT font = CreateFontIndirect(&small);
  // SelectObject returns the font it replaces, here the system font the context started with.
  EXPECT_EQ(SelectObject(f.dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(font)) << "selected";
  // Selecting another font releases this one, and the same DeleteObject call then succeeds.
  SelectObject(f.dc, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(SelectObject(f.dc, font), 0) << "deleted";
  // None of the calls above may leave a mark, neither those refused nor the empty text.
  EXPECT_TRUE(f.Inked().empty());
}

}  // namespace
