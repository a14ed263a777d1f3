// Leaks of our own for the sanitizer build's leak test: a block our code forgets, and an SDL
// surface our code never frees, made after SDL's video has started (when libdbus keeps its own).
// It ends with status 0; the leak checker must turn that into a report of both.
#include <SDL.h>

#include <cstdio>

namespace {

// Not inlined, so that each shows in the report's stack by its own name.
[[gnu::noinline]] void ForgetABlock() {
  int* volatile block = new int[64]();
  block[0] = 1;
}

[[gnu::noinline]] void ForgetASurface() {
  SDL_Surface* volatile surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) std::fprintf(stderr, "own_leak: no surface: %s\n", SDL_GetError());
}

}  // namespace

int main() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "own_leak: no video: %s\n", SDL_GetError());
    return 3;
  }
  ForgetABlock();
  ForgetASurface();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  return 0;
}
