// The icon's pixels handed to the platform's PNG writer with the settings its committed bytes
// were made with.
#include "tools/background/icon/icon_png.h"

#include <cstring>

#include "platform/gdi/png_writer.h"

namespace background {

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<std::uint8_t> out;
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return out;
  }
  // Rgba is four bytes in file order, so each row of pixels is a row of the file as it stands.
  static_assert(sizeof(Rgba) == 4);
  const platform::PngRows rows{
      image.width, image.height, platform::PngColour::Rgba, [&image](int y, std::uint8_t* row) {
        std::memcpy(row, image.At(0, y).data(), 4 * static_cast<std::size_t>(image.width));
      }};
  if (!platform::EncodePng(rows, {.paethFilterOnly = true, .compressionLevel = 9}, out)) out.clear();
  return out;
}

}  // namespace background
