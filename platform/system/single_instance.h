// One running instance a user (on each X display): an abstract-namespace Unix socket whose name carries the
// user id. The first instance listens; a later one finds it and may ask it to raise its windows. No file is
// written. What a raise request does is the start-up's business (it hands it to the display).
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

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

}  // namespace platform
