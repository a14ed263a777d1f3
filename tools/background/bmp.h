// Writes an indexed picture as an 8-bit BMP file: the 14-byte file header, a 40-byte information
// header, a 256-entry colour table and bottom-up rows padded to 4 bytes. Reading BMP files is the
// Dib's (picture/).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/background/image.h"

namespace background {

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image);

}  // namespace background
