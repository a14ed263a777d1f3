// The SDL2 backend: native windows over SDL's window surfaces (no OpenGL), SDL's events turned
// into our input events, and the wait for input that lets an idle program sleep.
#include "platform/display/sdl/sdl_display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/api/process.h"
#include "platform/display/raise_queue.h"
#include "platform/display/sdl/monitors.h"
#include "platform/display/sdl/open_checks.h"
#include "platform/display/sdl/sdl_icon.h"
#include "platform/display/sdl/sdl_input.h"
#include "platform/display/sdl/x11_desktop.h"
#include "platform/display/sdl/x11_errors.h"
#include "platform/display/sdl/x11_pixels.h"

namespace platform {
namespace {

// SDL's video state is the process's: one display at a time.
bool& DisplayOpen() {
  static bool open = false;
  return open;
}

// SDL's drivers for the desktops this session names, X first as SDL itself prefers.
std::string DesktopDrivers() {
  std::string list;
  for (const auto& [variable, driver] :
       {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

struct Native {
  NativeWindow id = 0;
  SDL_Window* window = nullptr;
  Uint32 sdlId = 0;
  RECT rect{};
  std::shared_ptr<Surface> surface;
  NativeShow show = NativeShow::Hidden;
};

// Text SDL handed over (UTF-8, ours to free) as Latin-1; empty for none.
std::string TakeText(char* utf8) {
  if (!utf8) return {};
  std::string latin1 = sdl::Utf8ToLatin1(utf8);
  SDL_free(utf8);
  return latin1;
}

// SDL's error for a failed call that ran out of memory.
void ThrowIfSdlOutOfMemory() {
  if (std::string_view(SDL_GetError()) == "Out of memory") throw std::bad_alloc();
}

// The window's pixels on SDL's side: without memory for them the window would stay black.
SDL_Surface* WindowSurface(SDL_Window* window) {
  SDL_ClearError();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) ThrowIfSdlOutOfMemory();
  return surface;
}

// Whether SDL shows its windows through X11 (not Wayland or another driver).
bool OnX11() { return std::string_view(SDL_GetCurrentVideoDriver()) == "x11"; }

// The focus for one window: through the X11 conventions, or SDL's own call elsewhere.
void Focus(SDL_Window* window) {
  if (OnX11()) {
    x11::GiveFocus(window);
  } else {
    SDL_SetWindowInputFocus(window);
  }
}

class SdlDisplay final : public Display {
 public:
  // `screen`: the program's screen on the desktop (the primary monitor); windows are placed
  // relative to its origin.
  SdlDisplay(const MonitorArea& screen, Uint32 raiseEvent)
      : width_(static_cast<std::int16_t>(screen.width)),
        height_(static_cast<std::int16_t>(screen.height)),
        originX_(screen.x),
        originY_(screen.y),
        raiseEvent_(raiseEvent) {}
  ~SdlDisplay() override;

  std::int16_t ScreenWidth() const override { return width_; }
  std::int16_t ScreenHeight() const override { return height_; }
  NativeWindow CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                  const std::string& title, bool popup) override;
  void DestroyNativeWindow(NativeWindow window) override;
  void MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                        std::shared_ptr<Surface> surface) override;
  void ShowNativeWindow(NativeWindow window, NativeShow show) override;
  void RaiseNativeWindow(NativeWindow window) override;
  void KeepNativeWindowAbove(NativeWindow window, bool above) override;
  void SetNativeWindowTitle(NativeWindow window, const std::string& title) override;
  void SetNativeWindowIcon(NativeWindow window, const Icon& icon) override {
    if (Native* n = Find(window)) sdl::SetWindowIcon(n->window, icon);
  }
  void SetNativeWindowOwner(NativeWindow window, NativeWindow owner) override;
  void Present(NativeWindow window, const RECT& damage) override;
  WaitResult WaitInput(std::optional<DWORD> deadlineMs) override;
  std::optional<InputEvent> NextInput() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  std::string PrimarySelectionText() override;
  void SetPrimarySelectionText(const std::string& text) override;
  void PostRaiseRequest(std::function<void()> done) override;

 private:
  Native* Find(NativeWindow window);
  Native* FindSdl(Uint32 sdlId);
  // Puts the surface's pixels on the window: all of them, or only those within `part` (surface
  // coordinates), which is all the desktop is then told to show again.
  void Blit(const Native& n, const RECT* part = nullptr);
  void Translate(const SDL_Event& e);
  void TranslateKey(const SDL_KeyboardEvent& key);
  void TranslateText(const char* utf8);
  void Mouse(InputEvent::Kind kind, Uint32 sdlId, int x, int y, MouseButton button = MouseButton::Left);
  // The desktop put `n` at (x, y) on the desktop: the rectangle, and the window system, follow.
  void Moved(Native& n, int x, int y);
  // Keyboard input goes to whichever of our windows the desktop focuses; keep it on the top one.
  void FocusTop();
  Native* TopShown();
  void RaiseAll();
  // The raise event's handling: RaiseAll, then the requests' callbacks.
  void Raised();

  std::int16_t width_;
  std::int16_t height_;
  int originX_;
  int originY_;
  Uint32 raiseEvent_;
  std::vector<Native> windows_;  // bottom to top, as we last raised them
  std::deque<InputEvent> ready_;
  // Callbacks of raise requests posted from other threads, run once the raise has been done.
  RaiseQueue raises_;
  NativeWindow nextId_ = 1;
#ifdef TARNWICK_FIRST_FRAME_LOG
  bool presentedOnce_ = false;
#endif
};

SdlDisplay::~SdlDisplay() {
  for (const Native& n : windows_) SDL_DestroyWindow(n.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  DisplayOpen() = false;
}

Native* SdlDisplay::Find(NativeWindow window) {
  for (Native& n : windows_) {
    if (n.id == window) return &n;
  }
  return nullptr;
}

Native* SdlDisplay::FindSdl(Uint32 sdlId) {
  for (Native& n : windows_) {
    if (n.sdlId == sdlId) return &n;
  }
  return nullptr;
}

NativeWindow SdlDisplay::CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                            const std::string& title, bool popup) {
  const int w = std::max(1, screenRect.right - screenRect.left);
  const int h = std::max(1, screenRect.bottom - screenRect.top);
  const Uint32 flags = SDL_WINDOW_HIDDEN | (popup ? SDL_WINDOW_BORDERLESS : 0);
  SDL_ClearError();
  SDL_Window* window = SDL_CreateWindow(sdl::Latin1ToUtf8(title).c_str(), originX_ + screenRect.left,
                                        originY_ + screenRect.top, w, h, flags);
  if (!window) {
    ThrowIfSdlOutOfMemory();
    return 0;
  }
  x11::SetWindowClass(window, x11::kWindowClass);
  Native n;
  n.id = nextId_++;
  n.window = window;
  n.sdlId = SDL_GetWindowID(window);
  n.rect = screenRect;
  n.surface = std::move(surface);
  windows_.push_back(std::move(n));
  return windows_.back().id;
}

void SdlDisplay::DestroyNativeWindow(NativeWindow window) {
  Native* n = Find(window);
  if (!n) return;
  SDL_DestroyWindow(n->window);
  std::erase_if(windows_, [window](const Native& m) { return m.id == window; });
  FocusTop();
}

void SdlDisplay::MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                                  std::shared_ptr<Surface> surface) {
  Native* n = Find(window);
  if (!n) return;
  n->rect = screenRect;
  n->surface = std::move(surface);
  SDL_SetWindowPosition(n->window, originX_ + screenRect.left, originY_ + screenRect.top);
  SDL_SetWindowSize(n->window, std::max(1, screenRect.right - screenRect.left),
                    std::max(1, screenRect.bottom - screenRect.top));
  if (n->show == NativeShow::Shown) Blit(*n);
}

void SdlDisplay::ShowNativeWindow(NativeWindow window, NativeShow show) {
  Native* n = Find(window);
  if (!n || n->show == show) return;
  const NativeShow before = n->show;
  n->show = show;
  switch (show) {
    case NativeShow::Hidden:
      SDL_HideWindow(n->window);
      FocusTop();
      return;
    case NativeShow::Minimized:
      // A window is iconified from the desktop, so it must be mapped first.
      if (before == NativeShow::Hidden) {
        x11::MapUntilShown(n->window);
        SDL_ShowWindow(n->window);
      }
      SDL_MinimizeWindow(n->window);
      return;
    case NativeShow::Shown:
      x11::MapUntilShown(n->window);
      if (before == NativeShow::Minimized) SDL_RestoreWindow(n->window);
      SDL_ShowWindow(n->window);
      Blit(*n);
      // A window that opens on top takes the keyboard; not every window manager gives it.
      if (Find(window) == TopShown()) Focus(n->window);
      return;
  }
}

void SdlDisplay::KeepNativeWindowAbove(NativeWindow window, bool above) {
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [window](const Native& n) { return n.id == window; });
  if (it != windows_.end()) SDL_SetWindowAlwaysOnTop(it->window, above ? SDL_TRUE : SDL_FALSE);
}

void SdlDisplay::RaiseNativeWindow(NativeWindow window) {
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [window](const Native& n) { return n.id == window; });
  if (it == windows_.end()) return;
  std::rotate(it, it + 1, windows_.end());
  if (windows_.back().show == NativeShow::Shown) {
    SDL_RaiseWindow(windows_.back().window);
    Focus(windows_.back().window);
  }
}

void SdlDisplay::RaiseAll() {
  const bool x = OnX11();
  // Bottom to top, so the last one asked for, the top one, ends up in front with the focus.
  for (const Native& n : windows_) {
    if (n.show == NativeShow::Hidden) continue;
    if (x) {
      // The user may have minimised it or left it on another workspace: SDL does not know.
      x11::BringBack(n.window);
      continue;
    }
    if (n.show == NativeShow::Minimized) SDL_RestoreWindow(n.window);
    SDL_RaiseWindow(n.window);
  }
  if (!x) FocusTop();
}

Native* SdlDisplay::TopShown() {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (it->show == NativeShow::Shown) return &*it;
  }
  return nullptr;
}

void SdlDisplay::PostRaiseRequest(std::function<void()> done) {
  raises_.Add(std::move(done));
  // SDL_PushEvent is safe from any thread and wakes SDL_WaitEvent.
  SDL_Event e{};
  e.type = raiseEvent_;
  SDL_PushEvent(&e);
}

void SdlDisplay::Raised() {
  RaiseAll();
  for (const auto& callback : raises_.Take()) callback();
}

void SdlDisplay::FocusTop() {
  if (Native* top = TopShown()) Focus(top->window);
}

void SdlDisplay::SetNativeWindowOwner(NativeWindow window, NativeWindow owner) {
  Native* n = Find(window);
  const Native* o = Find(owner);
  if (n && o) x11::DeclareOwner(n->window, o->window);
}

void SdlDisplay::SetNativeWindowTitle(NativeWindow window, const std::string& title) {
  if (Native* n = Find(window)) SDL_SetWindowTitle(n->window, sdl::Latin1ToUtf8(title).c_str());
}

void SdlDisplay::Present(NativeWindow window, const RECT& damage) {
  Native* n = Find(window);
  if (!n || n->show != NativeShow::Shown) return;
  Blit(*n, &damage);
#ifdef TARNWICK_FIRST_FRAME_LOG
  // The first of the program's own drawing to reach the screen (showing a window puts up its
  // surface before anything is painted on it).
  if (!presentedOnce_) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "tarnwick: first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
  }
  presentedOnce_ = true;
#endif
}

void SdlDisplay::Blit(const Native& n, const RECT* part) {
  if (!n.surface || n.surface->pixels.empty()) return;
  // SDL has no window surface for some visuals (a 30-bit screen's): the X11 side then puts the pixels.
  SDL_Surface* target = WindowSurface(n.window);
  int w = 0, h = 0;
  if (target) {
    w = target->w, h = target->h;
  } else {
    SDL_GetWindowSize(n.window, &w, &h);
  }
  SDL_Rect r{0, 0, std::min(w, n.surface->width), std::min(h, n.surface->height)};
  if (part) {
    const int left = std::clamp<int>(part->left, 0, r.w);
    const int top = std::clamp<int>(part->top, 0, r.h);
    r = {left, top, std::clamp<int>(part->right, left, r.w) - left,
         std::clamp<int>(part->bottom, top, r.h) - top};
    if (r.w == 0 || r.h == 0) return;
  }
  if (!target) {
    x11::PutPixels(n.window, n.surface->pixels.data(), n.surface->width, r);
    return;
  }
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  // Our pixels are 0x00RRGGBB words, which SDL calls RGB888.
  const std::size_t from = static_cast<std::size_t>(r.y) * static_cast<std::size_t>(n.surface->width) +
                           static_cast<std::size_t>(r.x);
  auto* to = static_cast<Uint8*>(target->pixels) + r.y * target->pitch + r.x * target->format->BytesPerPixel;
  SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, n.surface->pixels.data() + from, n.surface->width * 4,
                    target->format->format, to, target->pitch);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UpdateWindowSurfaceRects(n.window, &r, 1);
}

void SdlDisplay::Mouse(InputEvent::Kind kind, Uint32 sdlId, int x, int y, MouseButton button) {
  const Native* n = FindSdl(sdlId);
  if (!n) return;
  // Screen positions by the rectangle the window system gave, which is where its pixels are.
  InputEvent e{kind};
  e.x = static_cast<std::int16_t>(n->rect.left + x);
  e.y = static_cast<std::int16_t>(n->rect.top + y);
  e.button = button;
  ready_.push_back(e);
}

void SdlDisplay::Moved(Native& n, int x, int y) {
  const auto left = static_cast<std::int16_t>(x - originX_);
  const auto top = static_cast<std::int16_t>(y - originY_);
  if (left == n.rect.left && top == n.rect.top) return;  // where we put it ourselves
  n.rect = {left, top, static_cast<std::int16_t>(left + n.rect.right - n.rect.left),
            static_cast<std::int16_t>(top + n.rect.bottom - n.rect.top)};
  InputEvent e{InputEvent::Kind::Moved};
  e.window = n.id;
  e.x = left;
  e.y = top;
  ready_.push_back(e);
}

void SdlDisplay::TranslateText(const char* utf8) {
  for (const char c : sdl::Utf8ToLatin1(utf8)) {
    InputEvent e{InputEvent::Kind::Char};
    e.ch = c;
    ready_.push_back(e);
  }
}

void SdlDisplay::TranslateKey(const SDL_KeyboardEvent& key) {
  const WPARAM vk = sdl::VirtualKeyOf(key.keysym.sym);
  if (vk == 0) return;  // its text, if any, still arrives as characters
  InputEvent e{key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  e.key = vk;
  if (key.type == SDL_KEYDOWN) {
    // SDL sends the text a key types right after the key; one Latin-1 character belongs to it.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
      const std::string text = sdl::Utf8ToLatin1(next.text.text);
      if (text.size() == 1) {
        e.ch = text[0];
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
      }
    }
  }
  ready_.push_back(e);
}

void SdlDisplay::Translate(const SDL_Event& e) {
  if (e.type == raiseEvent_) {
    Raised();
    return;
  }
  switch (e.type) {
    case SDL_MOUSEMOTION:
      Mouse(InputEvent::Kind::MouseMove, e.motion.windowID, e.motion.x, e.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::optional<MouseButton> button = sdl::MouseButtonOf(e.button.button);
      if (!button) return;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // Without a window manager nobody else gives a clicked window the keyboard.
        if (const Native* n = FindSdl(e.button.windowID)) x11::FocusIfNoWindowManager(n->window);
      }
      Mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp,
            e.button.windowID, e.button.x, e.button.y, *button);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e.key);
      return;
    case SDL_TEXTINPUT:
      TranslateText(e.text.text);
      return;
    case SDL_WINDOWEVENT: {
      Native* n = FindSdl(e.window.windowID);
      if (!n) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
          InputEvent close{InputEvent::Kind::Close};
          close.window = n->id;
          ready_.push_back(close);
          return;
        }
        case SDL_WINDOWEVENT_MOVED:
          Moved(*n, e.window.data1, e.window.data2);
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (n->show == NativeShow::Shown) Blit(*n);
          return;
        default:
          return;
      }
    }
    default:
      return;
  }
}

WaitResult SdlDisplay::WaitInput(std::optional<DWORD> deadlineMs) {
  SDL_Event e;
  for (;;) {
    while (ready_.empty() && SDL_PollEvent(&e)) Translate(e);
    if (!ready_.empty()) return WaitResult::Input;
    if (!deadlineMs) {
      // SDL sleeps on the X connection here; a raise request wakes it through SDL_PushEvent.
      if (!SDL_WaitEvent(&e)) return WaitResult::Starved;
      Translate(e);
      continue;
    }
    const std::int32_t left = static_cast<std::int32_t>(*deadlineMs - GetTickCount());
    if (left <= 0) return WaitResult::Timeout;
    if (SDL_WaitEventTimeout(&e, left)) Translate(e);
  }
}

std::optional<InputEvent> SdlDisplay::NextInput() {
  if (ready_.empty()) return std::nullopt;
  InputEvent e = ready_.front();
  ready_.pop_front();
  return e;
}

std::string SdlDisplay::ClipboardText() { return TakeText(SDL_GetClipboardText()); }

void SdlDisplay::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(sdl::Latin1ToUtf8(text).c_str());
}

std::string SdlDisplay::PrimarySelectionText() { return TakeText(SDL_GetPrimarySelectionText()); }

void SdlDisplay::SetPrimarySelectionText(const std::string& text) {
  SDL_SetPrimarySelectionText(sdl::Latin1ToUtf8(text).c_str());
}

// After a failed start: whether to try again without RandR. A server whose RandR outputs are all
// off still has its screen, which SDL finds only when it does not ask RandR for displays.
bool RetryWithoutRandr() {
  if (std::string_view(SDL_GetError()) != "No available displays") return false;
  if (!SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_XRANDR, SDL_TRUE)) return false;  // tried, or asked for
  SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  return true;
}

}  // namespace

// The line that ends a start whose desktop never answers.
std::string NoAnswerLine() {
  const char* display = std::getenv("DISPLAY");
  std::string name = display && *display ? display : "named by WAYLAND_DISPLAY";
  for (char& c : name) {
    if (c < 0x20 || c == 0x7f) c = '?';
  }
  return "tarnwick: cannot open a display (the display " + name + " did not answer within " +
         std::to_string(kOpenSeconds) + " s)\n";
}

std::unique_ptr<Display> OpenSdlDisplay(std::string* error, bool* ownLimit) {
  auto fail = [error](std::string reason) -> std::unique_ptr<Display> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (ownLimit) *ownLimit = false;
  if (DisplayOpen()) return fail("the display is already open");
  // Without this SDL backs the window surface with a software OpenGL stack: ~100 MB, ~140 ms.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT and SIGTERM keep their usual effect instead of becoming a quit event nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that brings a window forward also counts as a click in it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Only drivers that show a window on a desktop: left to itself SDL would fall back to drawing
  // into memory, and its Wayland driver complains on stderr where there is no compositor.
  const std::string drivers = DesktopDrivers();
  if (drivers.empty()) return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  InstallXErrorHandlers();
  // A write to a display connection the server has closed must fail, so that Xlib reports the
  // lost connection (and we end with our message), instead of SIGPIPE ending us in silence.
  std::signal(SIGPIPE, SIG_IGN);
  // An X server resets when its last client leaves and turns away whoever connects meanwhile. SDL
  // connects twice in a row (a probe, then the real one), so when the program is the server's
  // only client (xvfb-run tarnwick) the second try can land in that reset; a moment later it
  // gets through.
  const sdl::OpenDeadline deadline(kOpenSeconds, NoAnswerLine());
  for (int attempt = 0;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) break;
    if (RetryWithoutRandr()) continue;
    if (attempt >= 2) {
      std::string reason = SDL_GetError();
      SDL_Quit();
      if (std::string shortage = sdl::LocalShortage(); !shortage.empty()) {
        if (ownLimit) *ownLimit = true;
        return fail(shortage + "; SDL: " + reason);
      }
      return fail("the desktop named by DISPLAY or WAYLAND_DISPLAY does not answer (SDL: " + reason + ")");
    }
    SDL_Delay(25);
  }
  auto quit = [&fail](std::string reason) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return fail(std::move(reason));
  };
  SDL_Rect bounds{};
  const Uint32 raiseEvent = SDL_RegisterEvents(1);
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || raiseEvent == static_cast<Uint32>(-1)) {
    return quit(SDL_GetError());
  }
  // SDL does not say which of its displays is the primary monitor; the X server does.
  std::vector<MonitorArea> monitors;
  if (OnX11()) {
    if (std::string problem = x11::ScreenColourProblem(); !problem.empty()) return quit(problem);
    monitors = x11::Monitors();
  }
  if (monitors.empty()) monitors.push_back({bounds.x, bounds.y, bounds.w, bounds.h, true});
  SDL_StartTextInput();
  auto display = std::make_unique<SdlDisplay>(*ProgramScreen(monitors), raiseEvent);
  DisplayOpen() = true;
  return display;
}

}  // namespace platform
