// The icon's PNG: 8-bit RGBA with fixed settings (no time or text chunks, one filter, one
// compression level), so the same pixels give the same bytes every time on a given zlib. Writing
// is the platform's writer (platform/gdi/png_writer.h), reading the platform's reader
// (platform/gdi/png_reader.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/background/image.h"

namespace background {

// Empty when libpng fails.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

}  // namespace background
