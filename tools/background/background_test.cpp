// The background generator: the committed BKGND.BMP is exactly what it draws, the picture keeps the
// window's prompts, controls and graph on quiet light ground inside a dark frame, and the BMP
// writer's layout. Reading the file back through the Dib is picture/'s test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/support/read_file.h"
#include "tools/background/bmp.h"
#include "tools/background/layout.h"
#include "tools/background/quantize.h"
#include "tools/background/scene.h"

namespace background {
namespace {

const IndexedImage& Picture() {
  static const IndexedImage image = Quantize(DrawScene());
  return image;
}

// Rec. 601 luma, 0 to 255.
int Luma(const Rgb& c) { return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000; }

int LumaAt(int x, int y) { return Luma(Picture().colours[Picture().At(x, y)]); }

struct LumaRange {
  int lo = 255, hi = 0;
};

LumaRange RangeIn(const Box& b) {
  LumaRange r;
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) {
      r.lo = std::min(r.lo, LumaAt(x, y));
      r.hi = std::max(r.hi, LumaAt(x, y));
    }
  }
  return r;
}

TEST(Background, CommittedFileIsWhatTheGeneratorDraws) {
  const std::vector<std::uint8_t> committed = test_support::ReadFileBytes(TARNWICK_COMMITTED_BKGND);
  ASSERT_FALSE(committed.empty()) << "missing " << TARNWICK_COMMITTED_BKGND;
  // On a mismatch: build the target tarnwick_background_regen, look at the picture, commit it.
  EXPECT_TRUE(committed == EncodeBmp(Picture())) << "picture/BKGND.BMP is out of date";
}

TEST(Background, HasTheWindowsSizeAndAFullTable) {
  EXPECT_EQ(Picture().width, layout::kWindowWidth);
  EXPECT_EQ(Picture().height, layout::kWindowHeight);
  EXPECT_LE(Picture().colours.size(), 256u);
  EXPECT_GE(Picture().colours.size(), 64u);
}

TEST(Background, QuantisingKeepsColoursClose) {
  const RgbImage full = DrawScene();
  int worst = 0;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      const Rgb& a = full.At(x, y);
      const Rgb& b = Picture().colours[Picture().At(x, y)];
      for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(a[ch] - b[ch]));
    }
  }
  EXPECT_LE(worst, 16);
}

// Black prompt text needs ground near white: luma 235 gives a contrast ratio above 15.
TEST(Background, PromptsStandOnLightEvenGround) {
  const LumaRange r = RangeIn(kPrompts);
  EXPECT_GE(r.lo, 235);
  EXPECT_LE(r.hi - r.lo, 4);
}

TEST(Background, ControlsAndGraphStandOnQuietGround) {
  // A margin of 4 pixels round each control, where its border meets the picture.
  for (const Box& c : {kRateEntry, kPlotButton, kCloseButton}) {
    const LumaRange r = RangeIn({c.left - 4, c.top - 4, c.right + 4, c.bottom + 4});
    EXPECT_GE(r.lo, 235) << c.left << "," << c.top;
    EXPECT_LE(r.hi - r.lo, 4) << c.left << "," << c.top;
  }
  // Round the graph: its edge line, then the light mat out to 6 pixels.
  const LumaRange mat = RangeIn({kGraph.left - 8, kGraph.top - 8, kGraph.left - 2, kGraph.bottom + 8});
  EXPECT_GE(mat.lo, 225);
  EXPECT_LE(mat.hi - mat.lo, 6);
}

TEST(Background, DarkFrameRunsRoundTheEdge) {
  for (int x = 0; x < kWidth; ++x) {
    for (int d = 0; d < kFrameWidth; ++d) {
      EXPECT_LE(LumaAt(x, d), 90) << x;
      EXPECT_LE(LumaAt(x, kHeight - 1 - d), 90) << x;
    }
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int d = 0; d < kFrameWidth; ++d) {
      EXPECT_LE(LumaAt(d, y), 90) << y;
      EXPECT_LE(LumaAt(kWidth - 1 - d, y), 90) << y;
    }
  }
  // Inside the frame the field is light, so the edge reads as an edge.
  EXPECT_GE(LumaAt(kFrameWidth + 2, kHeight / 2), 180);
}

// A 3 x 2 picture: 3 bytes a row padded to 4, the bottom row first.
TEST(BmpWriter, LaysOutHeadersTableAndPaddedBottomUpRows) {
  IndexedImage tiny{3, 2, {{10, 20, 30}, {40, 50, 60}}, {0, 1, 1, /* bottom: */ 1, 0, 0}};
  const std::vector<std::uint8_t> f = EncodeBmp(tiny);
  auto u32 = [&](std::size_t at) {
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
           std::uint32_t{f[at + 3]} << 24;
  };
  const std::uint32_t offBits = 14 + 40 + 1024;
  ASSERT_EQ(f.size(), offBits + 8);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(u32(2), f.size());  // bfSize
  EXPECT_EQ(u32(10), offBits);  // bfOffBits
  EXPECT_EQ(u32(14), 40u);      // biSize
  EXPECT_EQ(u32(18), 3u);       // biWidth
  EXPECT_EQ(u32(22), 2u);       // biHeight, positive: bottom-up
  EXPECT_EQ(f[28], 8);          // biBitCount
  EXPECT_EQ(u32(30), 0u);       // BI_RGB
  EXPECT_EQ(u32(46), 0u);       // biClrUsed 0: 256 entries
  // Colour table entries are blue, green, red, 0; unused ones black.
  EXPECT_EQ((std::vector<std::uint8_t>(f.begin() + 54, f.begin() + 62)),
            (std::vector<std::uint8_t>{30, 20, 10, 0, 60, 50, 40, 0}));
  EXPECT_EQ(u32(54 + 4 * 255), 0u);
  EXPECT_EQ((std::vector<std::uint8_t>(f.begin() + offBits, f.end())),
            (std::vector<std::uint8_t>{1, 0, 0, 0, /* top: */ 0, 1, 1, 0}));
}

}  // namespace
}  // namespace background
