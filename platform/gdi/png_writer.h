// Writing pictures as 8-bit PNGs: a surface as RGB (tests, screenshots, the batch command's
// pictures), or any rows of packed bytes as RGB or RGBA (the picture generator's icon). A library of
// its own beside the drawing code, so that a program that draws without the platform can link it.
// Reading PNGs back is png_reader.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gdi/surface.h"

namespace platform {

// What the rows hold a pixel as: three bytes (red, green, blue) or four (and opacity, 255 solid).
enum class PngColour { Rgb, Rgba };

// A picture as libpng takes it, one row at a time from the top.
struct PngRows {
  int width = 0;
  int height = 0;
  PngColour colour = PngColour::Rgb;
  // Writes row y, `width` packed pixels, into `row`.
  std::function<void(int y, std::uint8_t* row)> fill;
};

// How the bytes are made. Left unset, libpng picks a filter per row and zlib its default level; a
// file whose bytes are committed fixes both, so the same pixels give the same bytes on a given zlib.
struct PngSettings {
  bool paethFilterOnly = false;
  std::optional<int> compressionLevel;  // zlib's 0 to 9
};

// The file's bytes in memory. False when the picture is empty or memory runs out.
bool EncodePng(const PngRows& rows, const PngSettings& settings, std::vector<unsigned char>& bytes);

// A surface as RGB with libpng's own choices. False when the file cannot be written or the surface
// is empty.
bool WritePng(const Surface& surface, const char* path);
// The same file's bytes in memory, for a caller that writes them itself. False when the surface is
// empty or memory runs out.
bool EncodePng(const Surface& surface, std::vector<unsigned char>& bytes);

}  // namespace platform
