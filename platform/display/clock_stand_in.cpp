// Stand-in for the system room's clock until that room lands: the same four calls of
// platform/api/process.h over a steady clock. Deleted when platform/system/ provides them.
#include <chrono>

#include "platform/api/process.h"

namespace {
struct Clock {
  bool virtualOn = false;
  DWORD virtualNow = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Clock& State() {
  static Clock clock;
  return clock;
}
}  // namespace

DWORD GetTickCount() {
  Clock& c = State();
  if (c.virtualOn) return c.virtualNow;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - c.start)
                                .count());
}

namespace platform {
void UseVirtualClock(DWORD startMs) {
  State().virtualOn = true;
  State().virtualNow = startMs;
}
void AdvanceVirtualClock(DWORD ms) { State().virtualNow += ms; }
void UseRealClock() { State().virtualOn = false; }
bool UsingVirtualClock() { return State().virtualOn; }
}  // namespace platform
