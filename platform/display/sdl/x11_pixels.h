// Pixels on an X screen whose visual SDL 2.26 has no window surface for: a deep-colour screen's
// 30-bit TrueColor. There the backend puts the window's pixels itself, converted to the visual's
// colour masks; a screen that cannot show the program's colours at all is refused at start.
#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <string>

namespace platform::x11 {

// A TrueColor or DirectColor visual's colour masks.
struct ColourMasks {
  unsigned long red = 0;
  unsigned long green = 0;
  unsigned long blue = 0;
};

// The pixel value of 0x00RRGGBB in a visual with these masks, each channel scaled to its bits
// (rounded up).
unsigned long VisualPixel(std::uint32_t rgb, const ColourMasks& masks);

// Why the current X screen's default visual cannot show the program's picture (a palette of 256
// colours, fewer than 5 bits a channel), in words for a message; empty when it can.
std::string ScreenColourProblem();

// Puts `part` of `pixels` (0x00RRGGBB, `stride` pixels a row, in the window's own coordinates) on
// the X11 window behind `window`, converted to its visual; false when that is not an X11 window
// with a TrueColor or DirectColor visual.
bool PutPixels(SDL_Window* window, const std::uint32_t* pixels, int stride, const SDL_Rect& part);

}  // namespace platform::x11
