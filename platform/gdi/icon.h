// A program's icon as a desktop shows it: the colours as a surface of 0x00RRGGBB pixels, like every
// other picture of ours, and beside them the opacity of each pixel, which only an icon needs (its
// rounded corners are clear). Reading one from a PNG file's bytes is png_reader.h's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"

namespace platform {

struct Icon {
  Surface colours;
  std::vector<std::uint8_t> opacity;  // 0 clear to 255 solid, one a pixel in the surface's order

  // Something to show: a size, and an opacity for every pixel.
  bool Valid() const { return colours.Whole() && opacity.size() == colours.pixels.size(); }
};

}  // namespace platform
