// The program's icon: the committed PNG and SVG are exactly what the generator makes, the PNG holds
// the drawn pixels with their opacity, and the picture is a clear-cornered tile with a dark frame
// round a white graph whose red curve rises from left to right.
#include "tools/background/icon/icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/read_file.h"
#include "tools/background/icon/icon_png.h"
#include "tools/background/icon/icon_shapes.h"

namespace background {
namespace {

const RgbaImage& Icon() {
  static const RgbaImage image = DrawIcon();
  return image;
}

int Luma(const Rgba& c) { return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000; }
bool IsRed(const Rgba& c) { return c[3] == 255 && c[0] >= 180 && c[1] <= 90 && c[2] <= 90; }

TEST(Icon, CommittedFilesAreWhatTheGeneratorDraws) {
  // On a mismatch: build the target tarnwick_background_regen, look at the icon, commit it.
  const std::string png = test_support::ReadFileText(TARNWICK_COMMITTED_ICON_PNG);
  ASSERT_FALSE(png.empty()) << "missing " << TARNWICK_COMMITTED_ICON_PNG;
  EXPECT_TRUE(std::vector<std::uint8_t>(png.begin(), png.end()) == EncodePng(Icon()))
      << "the icon PNG is out of date";
  EXPECT_EQ(test_support::ReadFileText(TARNWICK_COMMITTED_ICON_SVG), IconSvg())
      << "the icon SVG is out of date";
}

TEST(Icon, PngHoldsTheDrawnColoursAndOpacity) {
  const std::vector<std::uint8_t> bytes = EncodePng(Icon());
  ASSERT_FALSE(bytes.empty());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  EXPECT_EQ(image.width, 48u);
  EXPECT_EQ(image.height, 48u);
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
  image.format = PNG_FORMAT_RGBA;
  std::vector<Rgba> pixels(std::size_t{image.width} * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_TRUE(pixels == Icon().pixels);
}

TEST(Icon, IsAnOpaqueTileWithClearCornersAndADarkFrame) {
  ASSERT_EQ(Icon().width, icon::kSize);
  ASSERT_EQ(Icon().height, icon::kSize);
  for (const auto& [x, y] :
       {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}, {3, 3}, {44, 44}, {24, 0}, {0, 24}}) {
    EXPECT_EQ(Icon().At(x, y)[3], 0) << x << "," << y;
  }
  // Clear pixels carry no stray colour.
  for (const Rgba& p : Icon().pixels) {
    if (p[3] == 0) {
      EXPECT_EQ(p, (Rgba{0, 0, 0, 0}));
    }
  }
  // Solid everywhere a pixel away from the rounded edge: across the middle, and the corners' insides.
  for (int i = 3; i < 45; ++i) {
    EXPECT_EQ(Icon().At(i, 24)[3], 255) << i;
    EXPECT_EQ(Icon().At(24, i)[3], 255) << i;
  }
  for (const auto& [x, y] : {std::pair{6, 6}, {41, 6}, {6, 41}, {41, 41}}) EXPECT_EQ(Icon().At(x, y)[3], 255);
  // The frame: dark on all four sides, pale field just inside it, then the white bed.
  for (const auto& [x, y] : {std::pair{2, 24}, {45, 24}, {24, 2}, {24, 45}}) {
    EXPECT_LE(Luma(Icon().At(x, y)), 90) << x << "," << y;
  }
  EXPECT_GE(Luma(Icon().At(5, 24)), 200);
  EXPECT_EQ(Icon().At(24, 9), (Rgba{255, 255, 255, 255}));
}

TEST(Icon, RedCurveRisesOverTheAxes) {
  // The highest red pixel of each column the curve spans: never lower than the one before.
  int first = -1, last = -1, previous = icon::kSize;
  for (int x = static_cast<int>(icon::kCurveStart.x); x < static_cast<int>(icon::kCurveEnd.x); ++x) {
    int top = -1;
    for (int y = 0; y < icon::kSize && top < 0; ++y) {
      if (IsRed(Icon().At(x, y))) top = y;
    }
    ASSERT_GE(top, 0) << "no red in column " << x;
    EXPECT_LE(top, previous) << "the curve falls at column " << x;
    previous = top;
    if (first < 0) first = top;
    last = top;
  }
  EXPECT_GE(first - last, 15);
  // The axes are dark and unbroken, the curve starting just above their corner.
  for (int y = static_cast<int>(icon::kYAxis.top); y < static_cast<int>(icon::kYAxis.bottom); ++y) {
    EXPECT_LE(Luma(Icon().At(11, y)), 60) << y;
  }
  for (int x = static_cast<int>(icon::kXAxis.left); x < static_cast<int>(icon::kXAxis.right); ++x) {
    EXPECT_LE(Luma(Icon().At(x, 36)), 60) << x;
  }
}

TEST(Icon, SvgIsOneSquareDocumentWithPlainNumbers) {
  const std::string svg = IconSvg();
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 48 48\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // Every element closes itself, but for the root, the definitions and the gradient.
  std::size_t opened = 0, closedSelf = 0;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    if (svg[at + 1] != '/' && svg[at + 1] != '?') ++opened;
  }
  for (std::size_t at = svg.find("/>"); at != std::string::npos; at = svg.find("/>", at + 1)) ++closedSelf;
  const std::size_t closedByTag = 4;  // svg, title, defs, linearGradient
  EXPECT_EQ(opened, closedSelf + closedByTag);
  // Numbers in plain decimals: no exponent, no decimal comma, nothing that is not a number.
  EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]e[-+]?[0-9]|[0-9],[0-9]+,|nan|inf")));
}

}  // namespace
}  // namespace background
