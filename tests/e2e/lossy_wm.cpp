// A window manager that loses the first request to map each window, as openbox does with a window
// mapped while it is still starting: every later request to map is granted, and every request to
// move or resize is carried out as asked. Nothing else: no frames, no focus.
//   tarnwick-e2e-lossy-wm
// Writes "ready" on stdout once it holds the screen's substructure redirect; runs until killed or
// its display goes away. Exits 1 when the display cannot be opened or another manager holds it.
#include <X11/Xlib.h>

#include <cstdio>
#include <set>

namespace {

bool redirectRefused = false;

int NoteRefusal(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) redirectRefused = true;
  return 0;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("tarnwick-e2e-lossy-wm: cannot open the display\n", stderr);
    return 1;
  }
  XSetErrorHandler(NoteRefusal);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (redirectRefused) {
    std::fputs("tarnwick-e2e-lossy-wm: another window manager holds the display\n", stderr);
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  std::set<Window> askedOnce;
  for (;;) {
    XEvent e;
    XNextEvent(display, &e);
    switch (e.type) {
      case MapRequest:
        if (askedOnce.insert(e.xmaprequest.window).second) {
          std::printf("lost the first request to map window 0x%lx\n", e.xmaprequest.window);
          std::fflush(stdout);
        } else {
          XMapWindow(display, e.xmaprequest.window);
        }
        break;
      case ConfigureRequest: {
        const XConfigureRequestEvent& r = e.xconfigurerequest;
        XWindowChanges changes{};
        changes.x = r.x;
        changes.y = r.y;
        changes.width = r.width;
        changes.height = r.height;
        changes.border_width = r.border_width;
        changes.sibling = r.above;
        changes.stack_mode = r.detail;
        XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &changes);
        break;
      }
      case DestroyNotify:
        askedOnce.erase(e.xdestroywindow.window);
        break;
      default:
        break;
    }
    XFlush(display);
  }
}
