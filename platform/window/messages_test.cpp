// The queue and the loop: SendMessage is synchronous, posted messages come in order and before
// paint and timers, WM_CLOSE's default ends in a quit with 0, key downs become characters.
#include <gtest/gtest.h>

#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

// No loop runs here: SendMessage calls the window procedure directly, and the procedure's result,
// 40 + 2, is what it returns.
TEST_F(WindowTest, SendMessageIsHandledBeforeItReturns) {
  const HWND h = Top();
  bool handled = false;
  Rec().react = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_USER) return std::nullopt;
    handled = true;
    return static_cast<LRESULT>(w + l);
  };
  EXPECT_EQ(SendMessage(h, WM_USER, 40, 2), 42);
  EXPECT_TRUE(handled);
}

// Destroying the window removes its posted messages, so WM_USER + 1 never arrives. Quitting with 0
// from WM_DESTROY also leaves the starved mark unset, which tells this end from input running out.
TEST_F(WindowTest, CloseByDefaultDestroysAndTheQuitCodeEndsTheLoop) {
  const HWND h = Top();
  Rec().react = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY) {
      PostQuitMessage(0);
      return 0;
    }
    return std::nullopt;
  };
  PostMessage(h, WM_USER, 0, 0);
  PostMessage(h, WM_CLOSE, 0, 0);
  PostMessage(h, WM_USER + 1, 0, 0);  // after the close: the window is gone, so it is dropped
  EXPECT_EQ(RunLoop(), 0u);
  EXPECT_FALSE(InputStarved());
  EXPECT_FALSE(IsWindow(h));
  const std::vector<UINT> got = Rec().Messages(h);
  // Creating the window logs messages of its own, so only the last three are compared.
  const std::vector<UINT> tail(got.end() - 3, got.end());
  EXPECT_EQ(tail, (std::vector<UINT>{WM_USER, WM_CLOSE, WM_DESTROY}));
}

// The window is not shown, so no WM_PAINT gets between the posted messages and the quit. A message
// posted to window 0 belongs to no window but is queued all the same.
TEST_F(WindowTest, GetMessageReturnsZeroOnlyForQuitAndCarriesItsCode) {
  const HWND h = Top(WS_POPUP);
  PostMessage(h, WM_USER, 1, 0);
  PostMessage(0, WM_USER, 2, 0);
  PostQuitMessage(3);
  MSG msg;
  EXPECT_EQ(GetMessage(&msg, 0, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(GetMessage(&msg, 0, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_EQ(GetMessage(&msg, 0, 0, 0), FALSE);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

// The sources become ready in the reverse of the expected order: the timer is due first, then the
// paint, then the post.
TEST_F(WindowTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  const HWND h = Top(WS_POPUP);
  SetTimer(h, 1, 10, nullptr);
  AdvanceVirtualClock(10);
  ShowWindow(h, SW_SHOWNA);  // invalidates
  PostMessage(h, WM_USER, 0, 0);
  MSG msg;
  std::vector<UINT> order;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    order.push_back(msg.message);
    // Dispatching WM_PAINT validates the window; otherwise the next round would yield the same
    // paint again and never reach the timer.
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowTest, TranslateTurnsKeyDownsIntoCharactersInOrder) {
  const HWND h = Top();
  SetFocus(h);
  screen().Type("0.25");
  screen().Key(VK_BACK);
  // With Control down the letter becomes its place in the alphabet, 'A' - 'A' + 1 = 1. The key
  // down of Control itself yields no character.
  screen().Key('A', false, true);
  RunLoop();
  std::string typed;
  for (const Logged& l : Rec().log) {
    if (l.message == WM_CHAR) typed.push_back(static_cast<char>(l.wParam));
  }
  EXPECT_EQ(typed, std::string("0.25\b\x01"));
  EXPECT_TRUE(InputStarved());
}

TEST_F(WindowTest, PostMessageRefusesWhenTheQueueIsFull) {
  const HWND h = Top(WS_POPUP);
  // The bound in the loop ends the test even if no post is ever refused. The exact count also
  // needs a queue that is empty at the start.
  int accepted = 0;
  while (PostMessage(h, WM_USER, 0, 0) && accepted < 100000) ++accepted;
  EXPECT_EQ(accepted, 4096);
}

}  // namespace
}  // namespace platform::testing
