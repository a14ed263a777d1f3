// The deadline is a one-shot alarm whose handler writes a line built beforehand and ends the
// process: nothing else is safe inside a signal handler, and the open it interrupts cannot be
// resumed.
#include "platform/display/sdl/open_checks.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system/headroom.h"

namespace platform::sdl {
namespace {

// SDL's X11 driver opens two connections to the server.
constexpr int kDescriptorsForDisplay = 2;
// Connections, the keyboard map and the window's buffer; well under a working start's share.
constexpr std::size_t kMemoryForDisplay = std::size_t{8} << 20;

char deadlineLine[512];
std::size_t deadlineLength = 0;

void OnDeadline(int) {
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, deadlineLine, deadlineLength);
  ::_exit(1);
}

}  // namespace

OpenDeadline::OpenDeadline(unsigned seconds, std::string line) {
  line.resize(std::min(line.size(), sizeof deadlineLine - 1));
  std::memcpy(deadlineLine, line.data(), line.size());
  deadlineLength = line.size();
  struct sigaction action {};
  action.sa_handler = OnDeadline;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, &old_);
  // A mask inherited from the parent must not hold the alarm back.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_UNBLOCK, &alarm, &oldMask_);
  oldAlarm_ = ::alarm(seconds);
}

OpenDeadline::~OpenDeadline() {
  ::alarm(oldAlarm_);
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  sigaction(SIGALRM, &old_, nullptr);
}

std::string LocalShortage() {
  if (!DescriptorsLeft(kDescriptorsForDisplay)) return OpenFileLimitReason();
  if (!AddressSpaceLeft(kMemoryForDisplay)) return "out of memory";
  return "";
}

}  // namespace platform::sdl
