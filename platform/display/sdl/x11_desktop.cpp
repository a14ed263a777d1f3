// Window-manager conventions (ICCCM, EWMH) for the SDL backend's X11 windows: class, owner,
// focus, bringing a window back, and the monitors. Every request here may meet a window that is
// already gone or not shown yet; the X error handler (x11_errors.h) lets those failures pass.
#include "platform/display/sdl/x11_desktop.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace platform::x11 {
namespace {

// Requests from a pager or similar tool: window managers grant these without the focus-stealing
// checks they apply to an application's own requests.
constexpr long kSourceTool = 2;
constexpr unsigned long kAllDesktops = 0xFFFFFFFFUL;

struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;
  ::Window root() const { return DefaultRootWindow(display); }
  Atom atom(const char* name) const { return XInternAtom(display, name, False); }
};

std::optional<XWindow> Of(SDL_Window* window) {
  if (!window) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindow{info.info.x11.display, info.info.x11.window};
}

// One 32-bit value of a property, if the window has it with that type.
std::optional<unsigned long> Cardinal(const XWindow& x, ::Window on, const char* property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x.display, on, x.atom(property), 0, 1, False, type, &actualType,
                                        &format, &count, &after, &data);
  std::optional<unsigned long> value;
  if (status == Success && data && actualType == type && format == 32 && count == 1) {
    value = *reinterpret_cast<unsigned long*>(data);  // Xlib hands 32-bit items as longs
  }
  if (data) XFree(data);
  return value;
}

void AskWindowManager(const XWindow& x, const char* message, long first, long second) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = x.window;
  e.xclient.message_type = x.atom(message);
  e.xclient.format = 32;
  e.xclient.data.l[0] = first;
  e.xclient.data.l[1] = second;
  XSendEvent(x.display, x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// IsUnmapped, IsUnviewable or IsViewable; nothing for a window that is gone.
std::optional<int> MapStateIfThere(const XWindow& x) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x.display, x.window, &attributes)) return std::nullopt;
  return attributes.map_state;
}

int MapState(const XWindow& x) { return MapStateIfThere(x).value_or(IsUnmapped); }

bool ManagerRuns(const XWindow& x) {
  // The manager names a child window of its own on the root, and that window names itself.
  const auto check = Cardinal(x, x.root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return check && Cardinal(x, *check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

void FocusIfViewable(const XWindow& x) {
  if (MapState(x) == IsViewable) XSetInputFocus(x.display, x.window, RevertToParent, CurrentTime);
}

}  // namespace

void SetWindowClass(SDL_Window* window, const char* name) {
  const auto x = Of(window);
  if (!x) return;
  XClassHint* hint = XAllocClassHint();
  if (!hint) return;
  hint->res_name = const_cast<char*>(name);
  hint->res_class = const_cast<char*>(name);
  XSetClassHint(x->display, x->window, hint);
  XFree(hint);
  XFlush(x->display);
}

void DeclareOwner(SDL_Window* window, SDL_Window* owner) {
  const auto x = Of(window);
  const auto o = Of(owner);
  if (!x || !o) return;
  XSetTransientForHint(x->display, x->window, o->window);
  const Atom dialog = x->atom("_NET_WM_WINDOW_TYPE_DIALOG");
  XChangeProperty(x->display, x->window, x->atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  XFlush(x->display);
}

void MapUntilShown(SDL_Window* window) {
  using std::chrono::milliseconds;
  const auto x = Of(window);
  if (!x) return;
  // A quarter of a second is plenty for a manager that is running; one that takes longer is
  // asked less and less often, up to every two seconds.
  milliseconds askAgain{250};
  while (MapStateIfThere(*x) == IsUnmapped) {
    XMapRaised(x->display, x->window);
    XFlush(x->display);
    const auto next = std::chrono::steady_clock::now() + askAgain;
    while (MapStateIfThere(*x) == IsUnmapped && std::chrono::steady_clock::now() < next) {
      std::this_thread::sleep_for(milliseconds{5});
    }
    askAgain = std::min(askAgain * 2, milliseconds{2000});
  }
}

void GiveFocus(SDL_Window* window) {
  const auto x = Of(window);
  if (!x) return;
  if (ManagerRuns(*x)) {
    AskWindowManager(*x, "_NET_ACTIVE_WINDOW", kSourceTool, CurrentTime);
  } else {
    FocusIfViewable(*x);
  }
  XFlush(x->display);
}

void FocusIfNoWindowManager(SDL_Window* window) {
  const auto x = Of(window);
  if (!x || ManagerRuns(*x)) return;
  FocusIfViewable(*x);
  XFlush(x->display);
}

void BringBack(SDL_Window* window) {
  const auto x = Of(window);
  if (!x) return;
  // A minimised window is unmapped; mapping it again is how a client asks for it back.
  if (MapState(*x) == IsUnmapped) XMapWindow(x->display, x->window);
  if (ManagerRuns(*x)) {
    const auto current = Cardinal(*x, x->root(), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    const auto on = Cardinal(*x, x->window, "_NET_WM_DESKTOP", XA_CARDINAL);
    if (current && on && *on != kAllDesktops && *on != *current) {
      AskWindowManager(*x, "_NET_WM_DESKTOP", static_cast<long>(*current), kSourceTool);
    }
    AskWindowManager(*x, "_NET_ACTIVE_WINDOW", kSourceTool, CurrentTime);
  } else {
    XRaiseWindow(x->display, x->window);
    FocusIfViewable(*x);
  }
  XFlush(x->display);
}

std::vector<MonitorArea> Monitors() {
  std::vector<MonitorArea> monitors;
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return monitors;
  int event = 0, error = 0, major = 0, minor = 0;
  // Monitors came with RandR 1.5.
  if (XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
      (major > 1 || (major == 1 && minor >= 5))) {
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; info && i < count; ++i) {
      monitors.push_back({info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
    }
    if (info) XRRFreeMonitors(info);
  }
  XCloseDisplay(display);
  return monitors;
}

}  // namespace platform::x11
