// Painting with rectangles, checked by the pixels of a headless surface: a source counted from the
// picture's top (so handed to the platform from the bottom row), one-to-one at another place,
// stretched, and the device context's palette and stretch mode afterwards. Loading is dib_test's.
#include <gtest/gtest.h>

#include <memory>

#include "picture/dib.h"
#include "picture/dib_fixture.h"
#include "platform/api/lines.h"
#include "platform/api/paint.h"

namespace picture {
namespace {

using fixture::BmpRecipe;

constexpr int kW = 100, kH = 301;

using fixture::Entry;

// Row y (from the top) and column x of the 100 x 301 picture hold index (7y + x) mod 256, so a
// pixel tells which row and column it came from within any 36-row band.
int IndexAt(int x, int y) { return (7 * y + x) % 256; }
std::uint32_t PictureAt(int x, int y) { return fixture::PixelOf(Entry(IndexAt(x, y))); }

std::vector<std::uint8_t> TallPicture() {
  BmpRecipe s;
  s.width = kW;
  s.height = kH;
  for (int i = 0; i < 256; ++i) s.table.push_back(Entry(i));
  std::vector<std::vector<std::uint32_t>> rows(kH, std::vector<std::uint32_t>(kW));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rows[y][x] = static_cast<std::uint32_t>(IndexAt(x, y));
  s.bits = fixture::PackRows(kW, 8, rows);
  return fixture::Build(s);
}

class Paint : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(dib.Load(file.path()), 1); }

  // Counts pixels that differ from `want`(x, y) over the whole surface.
  template <typename F>
  int Mismatches(F want) const {
    int wrong = 0;
    for (int y = 0; y < surface->height; ++y)
      for (int x = 0; x < surface->width; ++x) wrong += surface->At(x, y) != want(x, y);
    return wrong;
  }

  fixture::TempFile file{"tall", TallPicture()};
  Dib dib;
  fixture::Canvas canvas{140, 340};
  const std::shared_ptr<platform::Surface>& surface = canvas.surface;
  const HDC dc = canvas.dc;
};

TEST_F(Paint, WholePictureAtTheOrigin) {
  EXPECT_NE(dib.Paint(dc), 0);
  EXPECT_EQ(Mismatches([](int x, int y) { return x < kW && y < kH ? PictureAt(x, y) : 0xFFFFFFu; }), 0);
}

// (0, 0, 100, 50) of a 301-row picture is its top band, which the platform finds 251 rows up.
TEST_F(Paint, SourceRectangleCountsFromThePicturesTop) {
  Rect src, dst;
  SetRect(&src, 0, 0, 100, 50);
  SetRect(&dst, 0, 0, 100, 50);
  EXPECT_NE(dib.Paint(dc, &dst, &src), 0);
  EXPECT_EQ(Mismatches([](int x, int y) { return x < 100 && y < 50 ? PictureAt(x, y) : 0xFFFFFFu; }), 0);
}

TEST_F(Paint, SourceBandInTheMiddleLandsAtTheDestination) {
  Rect src, dst;
  SetRect(&src, 10, 200, 40, 230);
  SetRect(&dst, 50, 5, 80, 35);
  EXPECT_NE(dib.Paint(dc, &dst, &src), 0);
  EXPECT_EQ(Mismatches([](int x, int y) {
              const bool in = x >= 50 && x < 80 && y >= 5 && y < 35;
              return in ? PictureAt(x - 40, y + 195) : 0xFFFFFFu;
            }),
            0);
}

TEST_F(Paint, SameSizeDestinationElsewhereIsOneToOne) {
  Rect dst;
  SetRect(&dst, 20, 10, 20 + kW, 10 + kH);
  EXPECT_NE(dib.Paint(dc, &dst), 0);
  EXPECT_EQ(Mismatches([](int x, int y) {
              const bool in = x >= 20 && x < 20 + kW && y >= 10 && y < 10 + kH;
              return in ? PictureAt(x - 20, y - 10) : 0xFFFFFFu;
            }),
            0);
}

// Half the size each way with COLORONCOLOR: each destination pixel is one of the 2 x 2 source
// pixels it covers, and nothing outside the destination is touched.
TEST_F(Paint, OtherSizeDestinationStretchesTheWholePicture) {
  Rect src, dst;
  SetRect(&src, 0, 0, 100, 300);
  SetRect(&dst, 0, 0, 50, 150);
  EXPECT_NE(dib.Paint(dc, &dst, &src), 0);
  int wrong = 0;
  for (int y = 0; y < surface->height; ++y) {
    for (int x = 0; x < surface->width; ++x) {
      const std::uint32_t got = surface->At(x, y);
      if (x >= 50 || y >= 150) {
        wrong += got != 0xFFFFFFu;
        continue;
      }
      bool fromBlock = false;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) fromBlock |= got == PictureAt(2 * x + dx, 2 * y + dy);
      wrong += !fromBlock;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Paint, OnlyADestinationOfAnotherSizeStretchesTheWholePicture) {
  Rect dst;
  SetRect(&dst, 0, 0, 140, 340);
  EXPECT_NE(dib.Paint(dc, &dst), 0);
  // The picture's corners reach the destination's corners.
  EXPECT_EQ(surface->At(0, 0), PictureAt(0, 0));
  EXPECT_EQ(surface->At(139, 339), PictureAt(kW - 1, kH - 1));
  EXPECT_EQ(surface->At(0, 339), PictureAt(0, kH - 1));
}

TEST_F(Paint, DeviceContextKeepsItsPaletteAndGetsColorOnColor) {
  Dib other;
  ASSERT_EQ(other.Load(file.path()), 1);
  const HPALETTE before = other.CreatePalette();
  const HPALETTE mine = dib.CreatePalette();
  ASSERT_NE(before, 0);
  ASSERT_NE(mine, 0);
  const HPALETTE original = SelectPalette(dc, before, FALSE);
  SetStretchBltMode(dc, BLACKONWHITE);

  EXPECT_NE(dib.Paint(dc, nullptr, nullptr, mine), 0);
  EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
  // Selecting the original back hands over what the context held: the palette from before.
  EXPECT_EQ(SelectPalette(dc, original, FALSE), before);
  EXPECT_TRUE(DeleteObject(mine));
  EXPECT_TRUE(DeleteObject(before));
}

TEST_F(Paint, NoPaletteLeavesTheContextsPaletteAlone) {
  const HPALETTE mine = dib.CreatePalette();
  ASSERT_NE(mine, 0);
  const HPALETTE original = SelectPalette(dc, mine, FALSE);
  EXPECT_NE(dib.Paint(dc), 0);
  EXPECT_EQ(SelectPalette(dc, original, FALSE), mine);
  EXPECT_TRUE(DeleteObject(mine));
}

TEST_F(Paint, UnlockableDibDrawsNothingAndTouchesNoState) {
  dib.Free();
  SetStretchBltMode(dc, BLACKONWHITE);
  EXPECT_EQ(dib.Paint(dc), 0);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(Mismatches([](int, int) { return 0xFFFFFFu; }), 0);
}

}  // namespace
}  // namespace picture
