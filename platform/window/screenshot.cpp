// Copies out of the window surfaces and the headless screen, written with the drawing room's PNG
// writer.
#include "platform/window/screenshot.h"

#include "platform/display/headless.h"
#include "platform/gdi/png_writer.h"
#include "platform/window/window_system.h"

namespace platform {

Surface CaptureWindow(HWND hwnd) {
  const std::shared_ptr<Surface> surface = WindowSurface(hwnd);
  // A default Surface is what callers see as empty.
  if (!surface) return {};
  const RECT r = WindowRectOnSurface(hwnd);
  // Starts filled with 0, which remains wherever the window reaches past its surface, as a child
  // hanging over the edge of its parent does.
  Surface out(r.right - r.left, r.bottom - r.top, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if (surface->Contains(r.left + x, r.top + y)) out.At(x, y) = surface->At(r.left + x, r.top + y);
    }
  }
  return out;
}

Surface CaptureScreen() {
  const HeadlessDisplay* headless = Headless();
  // Without the headless display there is nothing to compose.
  return headless ? headless->ComposeScreen() : Surface{};
}

bool SaveWindowPng(HWND hwnd, const char* path) {
  const Surface s = CaptureWindow(hwnd);
  // The size is checked first, so WritePng is not called for an empty picture.
  return s.width > 0 && s.height > 0 && WritePng(s, path);
}

bool SaveScreenPng(const char* path) {
  const Surface s = CaptureScreen();
  return s.width > 0 && s.height > 0 && WritePng(s, path);
}

}  // namespace platform
