// Reduces a full-colour picture to at most 256 colours by median cut, and maps each pixel to the
// nearest of them. Deterministic: integer arithmetic throughout, ties broken by order.
#pragma once

#include "tools/background/image.h"

namespace background {

IndexedImage Quantize(const RgbImage& image, int maxColours = 256);

}  // namespace background
