// libpng's simplified reader, asked for 8-bit RGBA whatever the file holds.
#include "platform/gdi/png_reader.h"

#include <png.h>

#include <vector>

namespace platform {

// Reads in two steps, header then pixels, so the size limit is applied before memory for the
// pixels is allocated.
std::optional<Icon> DecodePng(std::span<const std::uint8_t> bytes, int maxSide) {
  if (bytes.empty()) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
      image.height > static_cast<png_uint_32>(maxSide)) {
    // The begin call left read state attached to the image, which has to be released when the read
    // stops here.
    png_image_free(&image);
    return std::nullopt;
  }
  // Set between the two calls, this makes libpng convert to four bytes a pixel, which the indexing
  // by 4 * i below relies on.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Icon icon;
  icon.colours = Surface(static_cast<int>(image.width), static_cast<int>(image.height));
  icon.opacity.resize(icon.colours.pixels.size());
  for (std::size_t i = 0; i < icon.opacity.size(); ++i) {
    icon.colours.pixels[i] = Pixel(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
    icon.opacity[i] = rgba[4 * i + 3];
  }
  return icon;
}

}  // namespace platform
