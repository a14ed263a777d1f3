// Timers on the virtual clock: ticks on time and in order, a restart that does not double the
// timer, KillTimer, and no tick for a window that is gone.
#include <gtest/gtest.h>

#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

std::vector<DWORD> TickTimes(HWND h, UINT id) {
  std::vector<DWORD> times;
  for (const Logged& l : Rec().log) {
    if (l.hwnd == h && l.message == WM_TIMER && l.wParam == id) times.push_back(l.time);
  }
  return times;
}

TEST_F(WindowTest, SixtyMillisecondTimerTicksInOrderOnTheVirtualClock) {
  const HWND h = Top(WS_POPUP);
  EXPECT_EQ(SetTimer(h, 0, 60, nullptr), 1u);  // id 0 is a valid id; success is nonzero
  screen().Pause(300);
  EXPECT_EQ(RunLoop(), kStarvedQuitCode);
  EXPECT_EQ(TickTimes(h, 0), (std::vector<DWORD>{60, 120, 180, 240, 300}));
}

TEST_F(WindowTest, SettingTheSameTimerAgainRestartsItInsteadOfAddingOne) {
  const HWND h = Top(WS_POPUP);
  SetTimer(h, 7, 60, nullptr);
  Rec().react = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && GetTickCount() == 60) SetTimer(w, 7, 60, nullptr);
    return std::nullopt;
  };
  AdvanceVirtualClock(30);
  SetTimer(h, 7, 60, nullptr);  // restarted at 30: next tick at 90, not 60
  screen().Pause(220);
  RunLoop();
  EXPECT_EQ(TickTimes(h, 7), (std::vector<DWORD>{90, 150, 210}));
}

TEST_F(WindowTest, KillTimerStopsTicksAndTimersAreKeptApartByWindowAndId) {
  const HWND a = Top(WS_POPUP);
  const HWND b = Top(WS_POPUP);
  SetTimer(a, 1, 50, nullptr);
  SetTimer(b, 1, 70, nullptr);
  Rec().react = [&](HWND w, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && w == a && GetTickCount() == 100) {
      EXPECT_TRUE(KillTimer(w, static_cast<UINT>(id)));
    }
    return std::nullopt;
  };
  screen().Pause(300);
  RunLoop();
  EXPECT_EQ(TickTimes(a, 1), (std::vector<DWORD>{50, 100}));
  EXPECT_EQ(TickTimes(b, 1), (std::vector<DWORD>{70, 140, 210, 280}));
  EXPECT_FALSE(KillTimer(a, 1));
}

TEST_F(WindowTest, SlowHandlerNeverLeavesTwoTicksWaiting) {
  const HWND h = Top(WS_POPUP);
  SetTimer(h, 1, 60, nullptr);
  Rec().react = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && GetTickCount() == 60) AdvanceVirtualClock(200);  // a long run
    return std::nullopt;
  };
  screen().Pause(400);
  RunLoop();
  // One tick for the missed stretch, then the interval counted from it.
  EXPECT_EQ(TickTimes(h, 1), (std::vector<DWORD>{60, 260, 320, 380}));
}

TEST_F(WindowTest, TimerProcedureIsCalledByDispatch) {
  const HWND h = Top(WS_POPUP);
  static std::vector<DWORD> calls;
  calls.clear();
  SetTimer(h, 3, 25, [](HWND, UINT, UINT id, DWORD time) { calls.push_back(time + id * 1000); });
  screen().Pause(60);
  RunLoop();
  EXPECT_EQ(calls, (std::vector<DWORD>{3025, 3050}));
  EXPECT_EQ(Rec().Count(h, WM_TIMER), 0u);
}

}  // namespace
}  // namespace platform::testing
