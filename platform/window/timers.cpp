// Timers on the millisecond clock (the virtual one under test). A due timer becomes one WM_TIMER
// when the queue is otherwise empty, and its next tick is counted from that moment, so a timer
// never has two ticks waiting and a slow handler stretches the interval instead of piling up.
#include <algorithm>

#include "platform/api/message.h"
#include "platform/api/process.h"
#include "platform/window/window_state.h"

using platform::win::Find;
using platform::win::Sys;
using platform::win::Timer;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
  const platform::win::Window* w = Find(hwnd);
  if (!w || w->destroying) return 0;
  const DWORD interval = std::max<DWORD>(elapseMs, 1);
  auto& timers = Sys().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) {
    if (timers.size() >= platform::win::kMaxTimers) return 0;
    timers.push_back({hwnd, id});
    it = timers.end() - 1;
  }
  it->interval = interval;
  it->due = GetTickCount() + interval;
  it->proc = proc;
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  const std::size_t removed =
      std::erase_if(Sys().timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return removed ? TRUE : FALSE;
}

namespace platform::win {

void ForgetTimers(HWND hwnd) {
  std::erase_if(Sys().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

bool EarliestTimer(DWORD* due) {
  const auto& timers = Sys().timers;
  if (timers.empty()) return false;
  const DWORD now = GetTickCount();
  DWORD best = timers.front().due;
  for (const Timer& t : timers) {
    if (platform::TickBefore(t.due - now, best - now)) best = t.due;
  }
  // An overdue timer is due now.
  *due = platform::TickBefore(best, now) ? now : best;
  return true;
}

bool TakeDueTimer(HWND hwnd, MSG* msg) {
  const DWORD now = GetTickCount();
  Timer* pick = nullptr;
  for (Timer& t : Sys().timers) {
    if (hwnd != 0 && t.hwnd != hwnd) continue;
    if (platform::TickBefore(now, t.due)) continue;
    if (!pick || platform::TickBefore(t.due, pick->due)) pick = &t;
  }
  if (!pick) return false;
  pick->due = now + pick->interval;
  *msg = MSG{};
  msg->hwnd = pick->hwnd;
  msg->message = WM_TIMER;
  msg->wParam = pick->id;
  msg->lParam = reinterpret_cast<LPARAM>(pick->proc);
  msg->time = now;
  msg->pt = Sys().cursor;
  return true;
}

}  // namespace platform::win
