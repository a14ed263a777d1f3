// The PNG writer: a picture of the graph's axes and titles written and read back pixel for pixel.
#include "platform/gdi/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/api/lines.h"
#include "platform/api/text.h"
#include "platform/gdi/test_surface.h"
#include "tests/support/png_file.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_folder.h"

namespace {

// Axes, ticks and both titles in the 9-pixel Arial, laid out as the load graph lays them out.
void DrawAxesPicture(HDC dc) {
  MoveTo(dc, 37, 20);
  LineTo(dc, 37, 185);
  LineTo(dc, 228, 185);
  for (int i = 0; i <= 5; ++i) {
    // Spreads six ticks over the 191 pixels from 37 to 228, rounding each: i = 1 gives 38, so x =
    // 75, and i = 5 lands exactly on 228.
    const auto x = static_cast<std::int16_t>(37 + MulDiv(191, i, 5));
    MoveTo(dc, x, 185);
    LineTo(dc, x, 190);
  }
  LOGFONT lf;
  // A negative height asks for the height of the characters, not of the whole cell.
  lf.lfHeight = -9;
  lf.lfWeight = FW_NORMAL;
  // Escapement counts tenths of a degree anticlockwise, so 2700 is 270 degrees and the title runs
  // downwards.
  lf.lfEscapement = 2700;
  std::strcpy(lf.lfFaceName, "Arial");
  const HFONT turned = CreateFontIndirect(&lf);
  const HGDIOBJ old = SelectObject(dc, turned);
  const int h = HIWORD(GetTextExtent(dc, "Load", 4));
  TextOut(dc, static_cast<std::int16_t>(h + 2), 55, "Load", 4);
  lf.lfEscapement = 0;
  const HFONT upright = CreateFontIndirect(&lf);
  // The upright font has to replace the turned one first, since DeleteObject refuses an object
  // that is still selected. `old` keeps the font from before both, for the restore below.
  SelectObject(dc, upright);
  DeleteObject(turned);
  const int w = LOWORD(GetTextExtent(dc, "Generation", 10));
  TextOut(dc, static_cast<std::int16_t>(228 - w), 207, "Generation", 10);
  SelectObject(dc, old);
  DeleteObject(upright);
  const HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  SelectObject(dc, red);
  MoveTo(dc, 37, 185);
  LineTo(dc, 132, 100);
  LineTo(dc, 226, 60);
  // Selecting the stock pen releases the red one so that it can be deleted; a stock pen needs no
  // deletion itself.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(red);
}

TEST(PngWriter, AxesPictureRoundTripsExactly) {
  // A canvas of the test's own that holds the whole picture.
  constexpr int kW = 240, kH = 224;
  platform::testing::SurfaceFixture f(kW, kH);
  DrawAxesPicture(f.dc);
  const test_support::ScratchFolder scratch;
  const std::string path = scratch + "axes.png";
  ASSERT_TRUE(platform::WritePng(*f.surface, path.c_str())) << path;
  const platform::Surface back = test_support::ReadPngFile(path);
  EXPECT_EQ(back.width, kW);
  EXPECT_EQ(back.height, kH);
  EXPECT_EQ(back.pixels, f.surface->pixels);
  // A blank canvas would also survive the round trip, so these two black pixels show that
  // something was drawn.
  EXPECT_EQ(f.At(37, 100), 0u) << "the y axis";
  EXPECT_EQ(f.At(100, 185), 0u) << "the x axis";

  // Encoding in memory gives the file's bytes exactly.
  const std::vector<unsigned char> written = test_support::ReadFileBytes(path);
  // Starts with stray bytes so that the comparison with the file fails unless EncodePng clears the
  // vector first.
  std::vector<unsigned char> encoded{1, 2, 3};
  ASSERT_TRUE(platform::EncodePng(*f.surface, encoded));
  EXPECT_GT(encoded.size(), 100u);
  EXPECT_EQ(encoded, written);
}

// Packed rows with an opacity each come back as written, under libpng's choices and under fixed
// ones alike; the settings change only how the bytes are made.
TEST(PngWriter, RgbaRowsRoundTripUnderEverySetting) {
  constexpr int kWidth = 5;
  constexpr int kHeight = 3;
  std::vector<std::uint8_t> pixels(4 * kWidth * kHeight);
  // Gives neighbouring bytes different values, wrapping at 256: byte 7 is 37 * 7 + 1 = 260, stored
  // as 4. Opacity varies too, so a dropped or fixed alpha would show.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(37 * i + i / 4);
  const platform::PngRows rows{kWidth, kHeight, platform::PngColour::Rgba, [&](int y, std::uint8_t* row) {
                                 // A row is 20 bytes, so row 2 is copied from byte 40.
                                 std::memcpy(row, &pixels[4 * kWidth * static_cast<std::size_t>(y)],
                                             4 * kWidth);
                               }};
  // The defaults come first and level 0 last; the comparison of encodings after the loop depends
  // on that order.
  const platform::PngSettings settings[] = {
      {}, {.paethFilterOnly = true, .compressionLevel = 9}, {.compressionLevel = 0}};
  std::vector<std::vector<unsigned char>> encodings;
  for (const platform::PngSettings& setting : settings) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::EncodePng(rows, setting, bytes));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.width, static_cast<png_uint_32>(kWidth));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(kHeight));
    // Checked before the format is overwritten below, while it still describes what the file
    // itself holds.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, pixels);
    encodings.push_back(bytes);
  }
  // Level 0 makes zlib store the data uncompressed, so equal bytes here would mean that the
  // compression setting never reached libpng.
  EXPECT_NE(encodings[0], encodings[2]) << "stored without compression";
}

TEST(PngWriter, RefusesUnwritablePathsAndEmptySurfaces) {
  platform::Surface s(4, 4);
  // The surface is a valid one, so only the path can cause this refusal.
  EXPECT_FALSE(platform::WritePng(s, "/nonexistent-dir/x.png"));
  EXPECT_FALSE(platform::WritePng(platform::Surface{}, (::testing::TempDir() + "empty.png").c_str()));
  EXPECT_FALSE(platform::WritePng(s, nullptr));
  std::vector<unsigned char> bytes{1};
  EXPECT_FALSE(platform::EncodePng(platform::Surface{}, bytes));
  EXPECT_TRUE(bytes.empty());
  // A callable that does nothing is enough, because the sizes are rejected before any row is asked
  // for. The third case has a good size and fails only for its missing fill.
  const auto fill = [](int, std::uint8_t*) {};
  for (const platform::PngRows& rows : {platform::PngRows{0, 4, platform::PngColour::Rgb, fill},
                                        platform::PngRows{4, 0, platform::PngColour::Rgba, fill},
                                        platform::PngRows{4, 4, platform::PngColour::Rgb, nullptr}}) {
    // Refilled on each pass, so the emptiness check shows that this very refusal cleared the
    // vector.
    bytes = {1};
    EXPECT_FALSE(platform::EncodePng(rows, {}, bytes)) << rows.width << " x " << rows.height;
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
