// Colours as real numbers for drawing with soft edges: a 0xRRGGBB value opened up, and one colour
// laid over another with a coverage. Shared by the background and the icon.
#pragma once

#include <algorithm>

namespace background {

struct Colour {
  double r, g, b;
};

constexpr Colour Hex(unsigned v) {
  return {double((v >> 16) & 0xFF), double((v >> 8) & 0xFF), double(v & 0xFF)};
}

inline Colour Mix(Colour under, Colour over, double alpha) {
  alpha = std::clamp(alpha, 0.0, 1.0);
  return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
          under.b + (over.b - under.b) * alpha};
}

}  // namespace background
