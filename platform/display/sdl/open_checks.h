// What guards the opening of the display: a time limit, because a server that takes the
// connection and never answers would hold the start forever, and the local cause behind a failed
// open, because SDL says "x11 not available" whether the server is away or the process ran out
// of descriptors or memory on its way there.
#pragma once

#include <signal.h>

#include <string>

namespace platform::sdl {

// While it lives, the process ends with `line` on stderr and status 1 once `seconds` have passed.
// The signal it uses (SIGALRM) and its old handler, mask and timer are put back when it ends.
class OpenDeadline {
 public:
  OpenDeadline(unsigned seconds, std::string line);
  ~OpenDeadline();
  OpenDeadline(const OpenDeadline&) = delete;
  OpenDeadline& operator=(const OpenDeadline&) = delete;

 private:
  struct sigaction old_ {};
  sigset_t oldMask_{};
  unsigned oldAlarm_ = 0;
};

// The limit the process has run into, as a reason to show ("too many open files (the limit is
// 8)", "out of memory"); empty when descriptors and memory for a display are left.
std::string LocalShortage();

}  // namespace platform::sdl
