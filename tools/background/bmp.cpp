// Little-endian fields laid down in file order; unused colour-table entries stay black.
#include "tools/background/bmp.h"

namespace background {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr std::uint32_t kTableEntries = 256;

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t rowBytes = (width + 3) / 4 * 4;
  const std::uint32_t offBits = 14 + 40 + 4 * kTableEntries;
  const std::uint32_t imageBytes = rowBytes * height;

  std::vector<std::uint8_t> out;
  out.reserve(offBits + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageBytes);  // bfSize
  Put32(out, 0);                     // bfReserved1, bfReserved2
  Put32(out, offBits);               // bfOffBits
  Put32(out, 40);                    // biSize
  Put32(out, width);
  Put32(out, height);  // positive: rows bottom-up
  Put16(out, 1);       // biPlanes
  Put16(out, 8);       // biBitCount
  Put32(out, 0);       // biCompression: BI_RGB
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots an inch, both ways
  Put32(out, 2835);
  Put32(out, 0);  // biClrUsed: the full table
  Put32(out, 0);  // biClrImportant: all
  for (std::uint32_t i = 0; i < kTableEntries; ++i) {
    const Rgb c = i < image.colours.size() ? image.colours[i] : Rgb{0, 0, 0};
    out.push_back(c[2]);
    out.push_back(c[1]);
    out.push_back(c[0]);
    out.push_back(0);
  }
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t x = 0; x < width; ++x)
      out.push_back(image.At(static_cast<int>(x), static_cast<int>(row)));
    for (std::uint32_t x = width; x < rowBytes; ++x) out.push_back(0);
  }
  return out;
}

}  // namespace background
