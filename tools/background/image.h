// The generator's pictures: full-colour as drawn, indexed with its colour table as written, and the
// icon's colours with an opacity each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace background {

// Pixels of one kind, rows from the top.
template <typename Pixel>
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

using Rgb = std::array<std::uint8_t, 3>;  // red, green, blue
using RgbImage = Image<Rgb>;

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> colours;           // at most 256
  std::vector<std::uint8_t> indices;  // rows from the top
  std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

using Rgba = std::array<std::uint8_t, 4>;  // red, green, blue, opacity (0 clear, 255 solid)
using RgbaImage = Image<Rgba>;

}  // namespace background
