// The pixel values put on a visual SDL has no surface for: each channel scaled to its mask's bits
// and rounded up, so that a screenshot read back at 8 bits a channel gives the colours drawn.
#include "platform/display/sdl/x11_pixels.h"

#include <gtest/gtest.h>

namespace {

using platform::x11::ColourMasks;
using platform::x11::VisualPixel;

TEST(X11Pixels, EachChannelIsScaledToItsMaskAndPutInPlace) {
  const ColourMasks rgb30{0x3FF00000, 0xFFC00, 0x3FF};
  const ColourMasks bgr30{0x3FF, 0xFFC00, 0x3FF00000};
  const ColourMasks rgb565{0xF800, 0x7E0, 0x1F};
  const ColourMasks rgb888{0xFF0000, 0xFF00, 0xFF};
  struct Case {
    const char* what;
    ColourMasks masks;
    std::uint32_t rgb;
    unsigned long pixel;
  };
  const Case cases[] = {
      {"white, 30 bits", rgb30, 0xFFFFFF, 0x3FFFFFFF},
      {"black, 30 bits", rgb30, 0x000000, 0},
      {"red, 30 bits", rgb30, 0xFF0000, 0x3FF00000},
      {"navy, 30 bits", rgb30, 0x000080, 514},                                     // 128 * 1023 / 255 = 513.5
      {"grey c0, 30 bits", rgb30, 0xC0C0C0, (771UL << 20) | (771UL << 10) | 771},  // 770.26
      {"red, 30 bits blue first", bgr30, 0xFF0000, 0x3FF},
      {"blue, 30 bits blue first", bgr30, 0x0000FF, 0x3FF00000},
      {"green, 565", rgb565, 0x00FF00, 0x7E0},
      {"grey 80, 565", rgb565, 0x808080, (16UL << 11) | (32UL << 5) | 16},
      {"any colour, 888", rgb888, 0x123456, 0x123456},
  };
  for (const Case& c : cases) EXPECT_EQ(VisualPixel(c.rgb, c.masks), c.pixel) << c.what;
}

// Scaled back down by rounding or by truncating, every 8-bit value comes back.
TEST(X11Pixels, TenBitChannelsReadBackAsTheEightBitsDrawn) {
  const ColourMasks rgb30{0x3FF00000, 0xFFC00, 0x3FF};
  for (std::uint32_t v = 0; v < 256; ++v) {
    const unsigned long ten = VisualPixel(v, rgb30) & 0x3FF;
    EXPECT_EQ((ten * 255 + 511) / 1023, v) << v;
    EXPECT_EQ(ten * 255 / 1023, v) << v;
  }
}

}  // namespace
