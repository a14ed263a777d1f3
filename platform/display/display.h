// The display backend: what the window system needs from a screen. All drawing is ours; the window
// system (platform/window/) owns the windows and decides what the events mean. A backend provides:
//   - present: a native window per top-level window, showing its surface on Present (at least the
//     damaged part; a backend whose desktop takes a part updates only that);
//   - input: keys (virtual key and the character typed), text without a key, the mouse, Close;
//   - waking: WaitInput returns when input is ready or the next timer's deadline comes;
//   - the clipboard (and the primary selection, where the desktop has one);
//   - raise: PostRaiseRequest, callable from any thread, brings the program's windows forward.
// The program's start-up installs one (SetCurrentDisplay); the headless one keeps the pixels.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/types.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"

namespace platform {

// A backend's own id for a native window; 0 means none.
using NativeWindow = int;

enum class NativeShow : std::uint8_t { Hidden, Shown, Minimized };

enum class MouseButton : std::uint8_t { Left, Middle };

// One piece of user input. Positions are screen coordinates.
struct InputEvent {
  // Close: the user asked to close `window` (a title bar's close box); the window system sends
  // WM_CLOSE to its top-level window.
  // Moved: the desktop moved `window` (a window manager's drag) so that its top-left corner is now
  // at (x, y); the window system keeps its rectangle there. The backend's own moves send none.
  enum class Kind : std::uint8_t { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Char, Close, Moved };
  Kind kind = Kind::MouseMove;
  NativeWindow window = 0;  // Close and Moved only
  std::int16_t x = 0;
  std::int16_t y = 0;
  WPARAM key = 0;  // KeyDown/KeyUp: the virtual key (VK_...)
  // KeyDown: the character the key types with the current modifiers, 0 for none; Char: a
  // character typed without a key of its own (text input). Latin-1.
  char ch = 0;
  MouseButton button = MouseButton::Left;  // MouseDown/MouseUp
};

enum class WaitResult : std::uint8_t {
  Input,    // at least one event is ready for NextInput
  Timeout,  // the deadline came first
  Starved,  // nothing will ever arrive (a headless script that has run out)
};

// Presents surfaces and delivers input. Times are GetTickCount milliseconds.
class Display {
 public:
  virtual ~Display() = default;

  virtual std::int16_t ScreenWidth() const = 0;
  virtual std::int16_t ScreenHeight() const = 0;

  // A native window at `screenRect` showing `surface` (the window system redraws into it and
  // calls Present). `popup`: no decorations of the backend's own. Starts hidden.
  virtual NativeWindow CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                          const std::string& title, bool popup) = 0;
  virtual void DestroyNativeWindow(NativeWindow window) = 0;
  // A new rectangle comes with a surface of the new size.
  virtual void MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                                std::shared_ptr<Surface> surface) = 0;
  virtual void ShowNativeWindow(NativeWindow window, NativeShow show) = 0;
  virtual void RaiseNativeWindow(NativeWindow window) = 0;
  // Keeps the window above every other window of the desktop (the system-modal window), or stops.
  virtual void KeepNativeWindowAbove(NativeWindow window, bool above) = 0;
  virtual void SetNativeWindowTitle(NativeWindow window, const std::string& title) = 0;
  // The icon the desktop shows for the window (its task bar, a window switcher). A backend with no
  // such place ignores it.
  virtual void SetNativeWindowIcon(NativeWindow /*window*/, const Icon& /*icon*/) {}
  // `window` belongs to `owner` (a message box to the window it speaks for): the desktop keeps it
  // above its owner and treats it as the owner's dialog. Called before the window is first shown.
  // A backend without a desktop of its own may ignore it.
  virtual void SetNativeWindowOwner(NativeWindow window, NativeWindow owner) {
    (void)window;
    (void)owner;
  }
  // The surface has new pixels within `damage` (surface coordinates): show them. Showing more is
  // allowed, showing less is not; a caret's blink damages only its column.
  virtual void Present(NativeWindow window, const RECT& damage) = 0;

  // Blocks until an event is ready, or until `deadlineMs` passes (never, when empty). A deadline
  // already passed makes it a poll.
  virtual WaitResult WaitInput(std::optional<DWORD> deadlineMs) = 0;
  // The oldest ready event, if any; never blocks.
  virtual std::optional<InputEvent> NextInput() = 0;

  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;

  // X11's primary selection: the text last selected on the desktop, which a middle click pastes.
  // Offering it takes it over from whoever held it. A backend without one keeps these defaults.
  virtual std::string PrimarySelectionText() { return {}; }
  virtual void SetPrimarySelectionText(const std::string& /*text*/) {}
  // Callable from any thread (another copy of the program asks through the start-up): wakes the
  // wait and, on the thread that waits, restores, raises and focuses this program's windows,
  // then calls `done` there. A backend with nothing to raise just calls `done`.
  virtual void PostRaiseRequest(std::function<void()> done) { done(); }
};

// The display in use; null before start-up. The window system reaches the backend only here.
Display* CurrentDisplay();
// Installs `display` (null removes it) and returns the one it replaces.
std::unique_ptr<Display> SetCurrentDisplay(std::unique_ptr<Display> display);

}  // namespace platform
