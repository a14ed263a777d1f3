// One running instance a user (on each X display): an abstract-namespace Unix socket whose name carries the
// user id. The first instance listens; a later one finds it and may ask it to raise its windows. No file is
// written. Waking the display when a raise arrives is the display backend's part (OnRaiseRequest).
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/api/types.h"

namespace platform {

// The socket's name for this user and X display ("tarnwick-1000-:0"; without DISPLAY,
// "tarnwick-1000"), without the leading NUL of the abstract namespace.
std::string InstanceSocketName();

// Only a peer of our own user may command us; any other (root included) is ignored.
bool PeerAllowed(const ucred& peer, uid_t self);

// One end of the instance socket under one name. Tests make several in one process.
class InstanceChannel {
 public:
  explicit InstanceChannel(std::string name);
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // True when an instance of our own user already listens under the name (this end then stays
  // connected to it); otherwise this end starts listening and returns false. A name held by
  // another user's socket also gives false, and this end then does not listen.
  bool Claim();
  bool Listening() const;
  // Asks the running instance found by Claim to raise its windows; false when there is none or
  // the request could not be sent.
  bool RequestRaise();
  // Called on the listening thread for each raise request of our own user.
  void OnRaise(std::function<void()> handler);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// --- the process's own instance, for the start-up and the window system ---

inline constexpr HINSTANCE kPreviousInstance = 0xFFFF;
// The value for WinMain's previous-instance handle: nonzero when another instance of this user
// runs (the program should then raise it and end), 0 when this process is the first (it now
// listens for raise requests until it ends). Called again, gives the same answer.
HINSTANCE ClaimInstance();
// Runs `handler` on the listening thread for each raise request; an empty one removes it.
void OnRaiseRequest(std::function<void()> handler);
// The handle FindWindow gives, in a later instance, for the running instance's main window. It is
// never a window of this process: the window system's handles never reach it.
inline constexpr HWND kRunningInstanceWindow = 0xFFFF;
// FindWindow's answer when this process has no such window: kRunningInstanceWindow in a later
// instance, else 0.
HWND RunningInstanceWindow();
// BringWindowToTop's hook: for kRunningInstanceWindow, sends the raise request and returns true.
bool RaiseIfRunningInstance(HWND hwnd);

}  // namespace platform
