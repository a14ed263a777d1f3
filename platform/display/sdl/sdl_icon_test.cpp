// The icon as SDL takes it: each pixel's opacity above its colour, in the icon's own order.
#include "platform/display/sdl/sdl_icon.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(SdlIcon, OpacityGoesAboveEachColour) {
  Icon icon;
  icon.colours = Surface(3, 1);
  icon.colours.pixels = {0x123456, 0xFFFFFF, 0x000001};
  icon.opacity = {0, 128, 255};
  EXPECT_EQ(ArgbPixels(icon), (std::vector<std::uint32_t>{0x00123456, 0x80FFFFFF, 0xFF000001}));
  // A stray byte above a colour is not ours to pass on.
  icon.colours.pixels[0] = 0xAB123456;
  EXPECT_EQ(ArgbPixels(icon)[0], 0x00123456u);
}

TEST(SdlIcon, AnIconWithoutOpacityForEveryPixelGivesNothing) {
  Icon icon;
  EXPECT_TRUE(ArgbPixels(icon).empty());
  icon.colours = Surface(2, 2);
  icon.opacity = {255, 255, 255};
  EXPECT_TRUE(ArgbPixels(icon).empty());
  SetWindowIcon(nullptr, icon);  // and no window: no crash
}

}  // namespace
}  // namespace platform::sdl
