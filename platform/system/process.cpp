// The module path from /proc/self/exe and the millisecond tick count, with a virtual clock that
// tests set and advance by hand.
#include "platform/api/process.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>

namespace {

struct Clock {
  bool virtualClock = false;
  DWORD virtualMs = 0;
};

Clock& State() {
  static Clock clock;
  return clock;
}

}  // namespace

std::int16_t GetModuleFileName(HINSTANCE, LPSTR buffer, std::int16_t size) {
  if (!buffer || size <= 0) return 0;
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) return 0;
  const std::size_t copied = static_cast<std::size_t>(n) < static_cast<std::size_t>(size - 1)
                                 ? static_cast<std::size_t>(n)
                                 : static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, path, copied);
  buffer[copied] = '\0';
  return static_cast<std::int16_t>(copied);
}

DWORD GetTickCount() {
  if (State().virtualClock) return State().virtualMs;
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Unsigned arithmetic wraps at 2^32 as the desktop's counter did.
  return static_cast<DWORD>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

namespace platform {
void UseVirtualClock(DWORD startMs) {
  State().virtualClock = true;
  State().virtualMs = startMs;
}
void AdvanceVirtualClock(DWORD ms) { State().virtualMs += ms; }
void UseRealClock() { State().virtualClock = false; }
bool UsingVirtualClock() { return State().virtualClock; }
}  // namespace platform
