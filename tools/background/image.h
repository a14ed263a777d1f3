// The generator's pictures: full-colour as drawn, indexed with its colour table as written, and the
// icon's colours with an opacity each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace background {

using Rgb = std::array<std::uint8_t, 3>;  // red, green, blue

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // rows from the top
  Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> colours;           // at most 256
  std::vector<std::uint8_t> indices;  // rows from the top
  std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

using Rgba = std::array<std::uint8_t, 4>;  // red, green, blue, opacity (0 clear, 255 solid)

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // rows from the top
  Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace background
