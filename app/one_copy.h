// One copy of the program a user on each display, as the start-up wires it: the instance channel
// behind the window system's hooks for another process's window, and a raise request from a later
// copy handed to the display. The window system and the displays know nothing of the channel.
#pragma once

#include "platform/api/types.h"
#include "platform/display/display.h"
#include "platform/system/single_instance.h"

namespace app {

// WinMain's previous-instance handle in a later copy, and the handle FindWindow gives it for the
// running copy's main window (a later copy has no windows of its own for it to collide with).
inline constexpr HINSTANCE kRunningCopy = 0xFFFF;
inline constexpr HWND kRunningCopyWindow = 0xFFFF;

class OneCopy {
 public:
  explicit OneCopy(platform::InstanceChannel& channel) : channel_(channel) {}
  ~OneCopy();
  OneCopy(const OneCopy&) = delete;
  OneCopy& operator=(const OneCopy&) = delete;

  // Claims the channel. In a later copy (Running) FindWindow then names the running copy's window
  // and BringWindowToTop asks that copy to raise it and waits for its answer.
  platform::ClaimResult Claim();
  // WinMain's previous-instance handle: kRunningCopy in a later copy, else 0.
  HINSTANCE PreviousInstance() const { return later_ ? kRunningCopy : 0; }
  // The first copy: from now on a raise request goes to `display`, until StopServingRaises,
  // which must come before the display goes.
  void ServeRaises(platform::Display& display);
  void StopServingRaises();
  // A later copy: whether a raise was asked for and the running copy said it had done it.
  bool Raised() const { return raised_; }

 private:
  platform::InstanceChannel& channel_;
  bool later_ = false;
  bool raised_ = false;
};

}  // namespace app
