// Whether the window manager on DISPLAY handles new windows yet: asks for a small window of its
// own to be mapped until the manager maps it. A manager names itself on the root before it is
// ready, and a request to map a window made in between is lost (openbox never shows that window),
// so the request is made again until one is answered.
//   tarnwick-e2e-wm-probe SECONDS
// Exits 0 once the probe window was mapped (it is gone again by then), 1 when SECONDS pass first
// or the display cannot be opened.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// How long one request to map may go unanswered before it is made again.
constexpr std::chrono::milliseconds kAskAgain{250};

// True once a MapNotify for `window` arrives before `end`.
bool AwaitMap(Display* display, Window window, std::chrono::steady_clock::time_point end) {
  for (;;) {
    while (XPending(display) > 0) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && e.xmap.window == window) return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tarnwick-e2e-wm-probe SECONDS\n", stderr);
    return 2;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("tarnwick-e2e-wm-probe: cannot open the display\n", stderr);
    return 1;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
  XStoreName(display, window, "tarnwick-e2e-wm-probe");
  XSelectInput(display, window, StructureNotifyMask);
  bool mapped = false;
  while (!mapped && std::chrono::steady_clock::now() < end) {
    XMapWindow(display, window);
    XFlush(display);
    mapped = AwaitMap(display, window, std::min(end, std::chrono::steady_clock::now() + kAskAgain));
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  if (!mapped)
    std::fprintf(stderr, "tarnwick-e2e-wm-probe: the window manager did not map a window in %s s\n", argv[1]);
  return mapped ? 0 : 1;
}
