// Inside the window system: the window records, the handle table, the class table, the queues and
// the timers, all in one struct with one owner. Only platform/window/*.cpp include this.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/message.h"
#include "platform/api/window.h"
#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/system/handle_table.h"

namespace platform::win {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  bool system = false;
};

struct Window {
  HWND handle = 0;
  std::size_t classIndex = 0;
  WNDPROC proc = nullptr;
  std::string text;
  DWORD style = 0;
  RECT rect{};      // in the parent's client coordinates; screen coordinates for a top-level window
  HWND parent = 0;  // for WS_CHILD windows
  HWND owner = 0;   // for top-level windows created with a parent
  std::int16_t id = 0;
  HINSTANCE instance = 0;
  std::vector<HWND> children;  // bottom to top
  bool visible = false;
  bool minimized = false;
  bool enabled = true;
  bool destroying = false;
  // Paint state: the update rectangle in client coordinates, empty when valid.
  RECT update{};
  bool erase = false;
  bool frameDirty = false;
  // Top-level windows only.
  std::shared_ptr<Surface> surface;
  NativeWindow native = 0;
  bool dirty = false;
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  DWORD interval = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

inline constexpr std::size_t kMaxQueue = 4096;
inline constexpr std::size_t kMaxTimers = 256;

struct State {
  // The same checked table as the drawing objects' and memory blocks': a window handle is of its
  // own kind, so no pen, brush or block handle can name a window. The records stay where they are
  // while the table changes.
  HandleTable<std::unique_ptr<Window>, HandleKind::Window> windows;
  std::vector<WindowClass> classes;
  std::vector<HWND> topLevels;  // bottom to top
  std::deque<MSG> posted;
  bool quitPending = false;
  WPARAM quitCode = 0;
  std::vector<Timer> timers;
  HWND focus = 0;
  HWND capture = 0;
  HWND sysModal = 0;
  std::array<bool, 256> keyDown{};
  bool buttonDown = false;
  bool middleDown = false;
  // The last left press that may begin a double click: where, when, on which window. Cleared
  // by the double click it makes, so a third press begins anew.
  HWND lastPress = 0;
  DWORD lastPressTime = 0;
  POINT lastPressAt{};
  POINT cursor{};
  bool starved = false;
  Icon programIcon;
};

State& Sys();

// The record behind a handle; null for 0, a stale or a bogus handle. Valid until the next call
// into a window procedure: look it up again after every callback.
Window* Find(HWND hwnd);
// The top-level window that holds `w` (w itself when it is one).
Window* TopOf(Window* w);
const WindowClass* FindClass(const std::string& name);

// Client area of `w` within its own window rectangle (the frame's insets).
RECT ClientInWindow(const Window& w);
// Where `w`'s client origin lies on its top-level window's surface.
POINT ClientOriginOnSurface(const Window& w);
// `w`'s whole window rectangle on the surface, unclipped.
RECT WindowOnSurface(const Window& w);
// `w`'s client area on the surface, clipped by every ancestor's client area.
RECT VisibleClientOnSurface(const Window& w);
// Shown on screen: it and every ancestor visible, and its top-level window not minimised.
bool IsShowing(const Window& w);
// Input may reach `w`: it and its ancestors enabled, and no system-modal window excludes it.
bool AcceptsInput(const Window& w);

// Paint helpers shared by the queue and UpdateWindow.
bool NeedsPaint(const Window& w);
void Validate(Window& w);
// The first showing window that needs painting, parents before children, bottom window first.
HWND NextToPaint(HWND within);
// Draws the frame (border, caption) of a top-level or child window on its surface.
void PaintFrame(Window& w);
// Shows every changed top-level surface through the display.
void PresentDirty();

// Drops `hwnd`'s timers and queued messages: called as a window is destroyed.
void ForgetTimers(HWND hwnd);
void ForgetMessages(HWND hwnd);
// The due time of the earliest timer, for the display's wait.
bool EarliestTimer(DWORD* due);
// Takes a due timer for `hwnd` (0: any) and restarts its interval; false when none is due.
bool TakeDueTimer(HWND hwnd, MSG* msg);

// Turns one display event into a message for the window it concerns; false when it is dropped.
bool RouteInput(const InputEvent& event, MSG* msg);

}  // namespace platform::win
