// SDL copies the icon's pixels when it is set, so the surface lives only for the call.
#include "platform/display/sdl/sdl_icon.h"

#include <SDL2/SDL_surface.h>

namespace platform::sdl {

std::vector<std::uint32_t> ArgbPixels(const Icon& icon) {
  if (!icon.Valid()) return {};
  std::vector<std::uint32_t> argb(icon.colours.pixels.size());
  for (std::size_t i = 0; i < argb.size(); ++i) {
    argb[i] = std::uint32_t{icon.opacity[i]} << 24 | (icon.colours.pixels[i] & 0xFFFFFF);
  }
  return argb;
}

void SetWindowIcon(SDL_Window* window, const Icon& icon) {
  std::vector<std::uint32_t> argb = ArgbPixels(icon);
  if (!window || argb.empty()) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), icon.colours.width, icon.colours.height, 32,
                                         icon.colours.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace platform::sdl
