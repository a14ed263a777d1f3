// XPutImage of the window's pixels in the visual's own format, and the start-up check of the
// screen's colours.
#include "platform/display/sdl/x11_pixels.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace platform::x11 {
namespace {

int Bits(unsigned long mask) { return std::popcount(mask); }

// One 8-bit channel scaled to the mask's bits and moved into place. Rounded up: what is read back
// at 8 bits, scaled down by rounding or by truncation (as screenshot tools do), is the colour drawn.
unsigned long Channel(std::uint32_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long top = (1UL << Bits(mask)) - 1;
  return ((value * top + 254) / 255) << std::countr_zero(mask);
}

bool ShowsColour(const Visual* visual) {
  return visual && (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
         std::min({Bits(visual->red_mask), Bits(visual->green_mask), Bits(visual->blue_mask)}) >= 5;
}

const char* ClassName(int c) {
  switch (c) {
    case StaticGray:
      return "StaticGray";
    case GrayScale:
      return "GrayScale";
    case StaticColor:
      return "StaticColor";
    case PseudoColor:
      return "PseudoColor";
    case TrueColor:
      return "TrueColor";
    default:
      return "DirectColor";
  }
}

}  // namespace

unsigned long VisualPixel(std::uint32_t rgb, const ColourMasks& masks) {
  return Channel((rgb >> 16) & 0xFF, masks.red) | Channel((rgb >> 8) & 0xFF, masks.green) |
         Channel(rgb & 0xFF, masks.blue);
}

std::string ScreenColourProblem() {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return {};  // SDL's own start-up says why it cannot connect
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  const int depth = DefaultDepth(display, DefaultScreen(display));
  std::string problem;
  if (!ShowsColour(visual)) {
    problem = "the X screen is " + std::to_string(depth) + "-bit " + ClassName(visual->c_class) +
              ", too few colours for the program's picture; use a screen of 15 bits or more";
  }
  XCloseDisplay(display);
  return problem;
}

bool PutPixels(SDL_Window* window, const std::uint32_t* pixels, int stride, const SDL_Rect& part) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !ShowsColour(attributes.visual))
    return false;
  if (part.w <= 0 || part.h <= 0) return true;
  XImage* image =
      XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(part.w), static_cast<unsigned>(part.h), 32, 0);
  if (!image) return false;
  std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(part.h));
  image->data = data.data();
  const ColourMasks masks{attributes.visual->red_mask, attributes.visual->green_mask,
                          attributes.visual->blue_mask};
  for (int y = 0; y < part.h; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(part.y + y) * stride + part.x;
    for (int x = 0; x < part.w; ++x) XPutPixel(image, x, y, VisualPixel(row[x], masks));
  }
  const GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
  XPutImage(display, info.info.x11.window, gc, image, 0, 0, part.x, part.y, static_cast<unsigned>(part.w),
            static_cast<unsigned>(part.h));
  XFreeGC(display, gc);
  image->data = nullptr;  // the vector's, not Xlib's to free
  XDestroyImage(image);
  XFlush(display);
  return true;
}

}  // namespace platform::x11
