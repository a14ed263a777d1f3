// One running copy a user on each display: a Unix socket in a directory only the user can enter
// (the abstract namespace, with the listener's user checked, only when there is no such
// directory). The first copy listens; a later one finds it and asks it to raise its windows, and
// every step of that has a time limit, so no peer and no stopped copy can hold a start. What a
// raise request does is the start-up's business (it hands it to the display).
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Where the channel lives.
struct InstanceAddress {
  // A directory of the user's own holding the socket file and its lock; empty: the abstract name.
  std::string directory;
  // The socket's file name in `directory`, or the abstract name (without its leading NUL).
  std::string name;
};

// An X display name reduced to its host and display number, so that every spelling of one
// display names one channel: ":57", ":57.0", "unix:57" and "unix/:57" give ":57", "host:1.2"
// gives "host:1". A name that is no X display name ("wayland-0", "") comes back as it is.
std::string DisplayKey(std::string_view display);

// The directory for the socket: `xdgRuntimeDir` when it is a directory of `uid` with mode 0700;
// else `parent`/tarnwick-<uid>, made when missing, when it is a directory (not a link) of `uid`
// with mode 0700. Empty when neither is.
std::string InstanceDirectory(const char* xdgRuntimeDir, uid_t uid, const std::string& parent = "/tmp");

// The address for this user and the display named by DISPLAY: a socket file in InstanceDirectory
// (XDG_RUNTIME_DIR, or our own directory in `parent` when that is unusable or too deep for a
// socket's path), else the abstract name, which carries the user's id.
InstanceAddress SessionInstanceAddress(const std::string& parent = "/tmp");

// Only a peer of our own user may command us, or answer us; any other (root included) is not.
bool PeerAllowed(const ucred& peer, uid_t self);

enum class ClaimResult {
  First,           // no copy runs: this one now listens
  Running,         // a copy of our own user listens
  NoAnswer,        // a copy holds the channel but did not let us in within the time limit
  HeldByStranger,  // another user's socket holds the abstract name: this one runs on its own
  Unavailable,     // no socket could be made: this one runs on its own
};

// One end of the channel at one address. Tests make several in one process.
class InstanceChannel {
 public:
  static constexpr std::chrono::milliseconds kTimeLimit{1000};

  // `timeLimit` bounds each of connecting, sending and waiting for the reply.
  explicit InstanceChannel(InstanceAddress address, std::chrono::milliseconds timeLimit = kTimeLimit);
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // Claims the channel once; asked again, gives the same answer. A socket file left by a copy
  // that crashed is replaced.
  ClaimResult Claim();
  bool Listening() const;
  // Asks the running copy found by Claim to raise its windows and waits for it to say it has:
  // false when there is none, or when it does not answer within the time limits.
  bool RequestRaise();
  // handler(done) runs on the listening thread for each raise request of our own user; `done`,
  // called once from any thread, sends the reply. Without a handler the reply goes at once (a
  // copy still starting shows its window on top anyway). An empty handler removes it, and
  // returns only once a running call of the old one is through.
  using RaiseHandler = std::function<void(std::function<void()> done)>;
  void OnRaise(RaiseHandler handler);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
