// Writes a picture with an opacity each as an 8-bit RGBA PNG, in memory. The settings are fixed
// (no time or text chunks, one filter, one compression level), so the same pixels give the same
// bytes every time on a given zlib. Reading PNG files is the platform's (platform/gdi/png_reader.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/background/image.h"

namespace background {

// Empty when libpng fails.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

}  // namespace background
