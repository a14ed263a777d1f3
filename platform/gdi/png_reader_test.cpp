// The PNG reader: files written here with libpng read back to the same colours and opacity in every
// colour type, and malformed or oversized files are refused without a crash.
#include "platform/gdi/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Encodes `pixels` (`channels` bytes each, in libpng's order for `format`) as a PNG in memory.
std::vector<std::uint8_t> Encode(int width, int height, png_uint_32 format,
                                 const std::vector<std::uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// 3 x 2, each pixel different; the opacity runs from clear to solid.
const std::vector<std::uint8_t> kRgba = {255, 0,  0,  255, /**/ 0,  255, 0,  128, /**/ 0,  0,  255, 0,
                                         10,  20, 30, 1,   /**/ 40, 50,  60, 254, /**/ 70, 80, 90,  255};

TEST(PngReader, ReadsColoursAndOpacityRowByRow) {
  const std::optional<Icon> icon = DecodePng(Encode(3, 2, PNG_FORMAT_RGBA, kRgba));
  ASSERT_TRUE(icon);
  ASSERT_TRUE(icon->Valid());
  EXPECT_EQ(icon->colours.width, 3);
  EXPECT_EQ(icon->colours.height, 2);
  EXPECT_EQ(icon->colours.pixels,
            (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E, 0x28323C, 0x46505A}));
  EXPECT_EQ(icon->opacity, (std::vector<std::uint8_t>{255, 128, 0, 1, 254, 255}));
}

TEST(PngReader, OtherColourTypesReadAsTheirColoursWithSolidOrTheirOwnOpacity) {
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> pixels;  // 2 x 1
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> opacity;
  };
  const Case cases[] = {
      {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 250, 251, 252}, {0x010203, 0xFAFBFC}, {255, 255}},
      {"grey", PNG_FORMAT_GRAY, {0, 200}, {0x000000, 0xC8C8C8}, {255, 255}},
      {"grey and alpha", PNG_FORMAT_GA, {90, 0, 90, 77}, {0x5A5A5A, 0x5A5A5A}, {0, 77}},
      {"bgra", PNG_FORMAT_BGRA, {3, 2, 1, 9, 6, 5, 4, 255}, {0x010203, 0x040506}, {9, 255}},
  };
  for (const Case& c : cases) {
    const std::optional<Icon> icon = DecodePng(Encode(2, 1, c.format, c.pixels));
    ASSERT_TRUE(icon) << c.name;
    EXPECT_EQ(icon->colours.pixels, c.colours) << c.name;
    EXPECT_EQ(icon->opacity, c.opacity) << c.name;
  }
}

TEST(PngReader, RefusesWhatIsNotAWholePngOfASensibleSize) {
  const std::vector<std::uint8_t> good = Encode(3, 2, PNG_FORMAT_RGBA, kRgba);
  // The IHDR chunk follows the 8-byte signature: length (4), "IHDR" (4), then the width at 16.
  std::vector<std::uint8_t> badSignature = good;
  badSignature[1] = 'Q';
  std::vector<std::uint8_t> badCrc = good;
  badCrc[29] ^= 0xFF;  // the IHDR's check value, after its 13 bytes of data
  std::vector<std::uint8_t> halfway(good.begin(),
                                    good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 33);
  const std::vector<std::uint8_t> signatureOnly(good.begin(), good.begin() + 8);
  const std::vector<std::uint8_t> wide = Encode(1100, 1, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(1100, 7));
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"empty", {}},
               {"text", text},
               {"signature only", signatureOnly},
               {"header only", headerOnly},
               {"cut halfway", halfway},
               {"bad signature", badSignature},
               {"bad header check value", badCrc},
               {"wider than allowed", wide}};
  for (const auto& c : cases) EXPECT_FALSE(DecodePng(c.bytes)) << c.name;
  // The same wide picture is fine when the caller allows it.
  EXPECT_TRUE(DecodePng(wide, 2048));
  EXPECT_TRUE(DecodePng(good));
}

}  // namespace
}  // namespace platform
