// Scripted input turned into messages: the mouse to the deepest window under it in client
// coordinates, or to the capture; keys to the focus; nothing to disabled windows or past a
// system-modal window.
#include <gtest/gtest.h>

#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

// A left press as the window procedure received it, with x and y in that window's client
// coordinates and not in those of the screen.
struct Click {
  HWND hwnd;
  std::int16_t x;
  std::int16_t y;
};

// The left presses in the order they were dispatched. WM_LBUTTONDBLCLK is a different message, so
// a press turned into a double click would not be in the list.
std::vector<Click> Downs() {
  std::vector<Click> out;
  for (const Logged& l : Rec().log) {
    if (l.message == WM_LBUTTONDOWN) {
      // The low word of lParam is x and the high word y. The casts to a signed type bring back
      // negative values, which a window with the capture gets for a pointer left of or above it.
      out.push_back({l.hwnd, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(l.lParam))),
                     static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(l.lParam)))});
    }
  }
  return out;
}

// WindowAt picks the top-level window from the top of the z-order down, then ChildAt descends into
// its shown children, shifting the point into client coordinates at each step.
TEST_F(WindowTest, MouseGoesToTheDeepestWindowUnderItInClientCoordinates) {
  const HWND back = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND front = Top(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  const HWND child = Child(front, 1, {10, 10, 50, 50}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  const HWND hidden = Child(front, 2, {60, 10, 90, 50}, WS_CHILD);
  // In the front window this is client (50, 50). The child's rectangle ends at 50, and PtInRect
  // leaves the right and bottom edges out, so the press stays with the front window.
  screen().Click(150, 150);  // front window over the back one, outside the child
  // Across, 111 less the window's 100, the child's 10 and its border of 1 gives 0; down, 112 less
  // the same 111 gives 1.
  screen().Click(111, 112);  // inside the child's border: client (0, 1)
  screen().Click(170, 120);  // where the hidden child would be
  // The back window comes last because a press raises it: after that it would cover the front one
  // at (150, 150) and take the press meant for it.
  screen().Click(50, 50);    // only the back window is there
  RunLoop();
  const std::vector<Click> downs = Downs();
  // The checks below index the list, so a wrong count has to end the test here.
  ASSERT_EQ(downs.size(), 4u);
  EXPECT_EQ(downs[0].hwnd, front);
  EXPECT_EQ(downs[0].x, 50);
  EXPECT_EQ(downs[0].y, 50);
  EXPECT_EQ(downs[1].hwnd, child);
  EXPECT_EQ(downs[1].x, 0);
  EXPECT_EQ(downs[1].y, 1);
  EXPECT_EQ(downs[2].hwnd, front);
  EXPECT_EQ(downs[3].hwnd, back);
  EXPECT_EQ(downs[3].x, 50);
  (void)hidden;
}

// The first and third clicks hit the same point, which lies in both windows. Only the raise done
// by the click between them changes who receives the press.
TEST_F(WindowTest, ClickingABackWindowRaisesItAndGivesItTheFocus) {
  const HWND back = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND front = Top(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  SetFocus(front);
  screen().Click(150, 150);  // front
  screen().Click(50, 50);    // back comes up
  screen().Click(150, 150);  // now the back window is on top there
  RunLoop();
  const std::vector<Click> downs = Downs();
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[2].hwnd, back);
  EXPECT_EQ(GetFocus(), back);
  // The display keeps an order of its own, topmost last, so the raise must have reached the native
  // window as well as the window table.
  EXPECT_EQ(screen().ZOrder().back(), NativeWindowOf(back));
}

// The capture is set while the press is being dispatched. It can steer the move after it only
// because the loop turns one input event into a message at a time.
TEST_F(WindowTest, CaptureGetsTheMouseWhereverItIs) {
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND child = Child(top, 1, {10, 10, 50, 50});
  Rec().react = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == child && m == WM_LBUTTONDOWN) SetCapture(h);
    if (h == child && m == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  // A bare MouseDown sends no move first, whereas Click does. That is why the expected list opens
  // with a press, but has a move before the press on the top window.
  screen().MouseDown(20, 20);
  screen().MouseMove(150, 160);
  screen().MouseUp(150, 160);
  screen().Click(150, 160);
  RunLoop();
  std::vector<std::pair<HWND, UINT>> mouse;
  LPARAM upAt = 0;
  for (const Logged& l : Rec().log) {
    // WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP have consecutive numbers, so the range takes
    // in just these three.
    if (l.message >= WM_MOUSEMOVE && l.message <= WM_LBUTTONUP) mouse.emplace_back(l.hwnd, l.message);
    if (l.message == WM_LBUTTONUP && l.hwnd == child) upAt = l.lParam;
  }
  EXPECT_EQ(mouse, (std::vector<std::pair<HWND, UINT>>{{child, WM_LBUTTONDOWN},
                                                       {child, WM_MOUSEMOVE},
                                                       {child, WM_LBUTTONUP},
                                                       {top, WM_MOUSEMOVE},
                                                       {top, WM_LBUTTONDOWN},
                                                       {top, WM_LBUTTONUP}}));
  // The release is outside the child but still measured from its client origin at (10, 10): 150 -
  // 10 = 140 and 160 - 10 = 150.
  EXPECT_EQ(upAt, MAKELPARAM(140, 150));
}

// Only the parent is disabled, yet the child under the pointer, which was also given the focus,
// must get neither the press nor the key.
TEST_F(WindowTest, DisabledWindowsAndTheirChildrenGetNoInput) {
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND child = Child(top, 1, {10, 10, 50, 50});
  SetFocus(child);
  EnableWindow(top, FALSE);
  EXPECT_FALSE(IsWindowEnabled(top));
  screen().Click(20, 20);
  screen().Type("x");
  RunLoop();
  EXPECT_EQ(Rec().Count(child, WM_LBUTTONDOWN), 0u);
  EXPECT_EQ(Rec().Count(child, WM_KEYDOWN), 0u);
  EXPECT_EQ(Rec().Count(top, WM_LBUTTONDOWN), 0u);
  EXPECT_EQ(EnableWindow(top, TRUE), TRUE);  // it was disabled
  screen().Click(20, 20);
  RunLoop();
  // One press, not two: the click made while the window was disabled was dropped, not kept until
  // it was enabled again.
  EXPECT_EQ(Rec().Count(child, WM_LBUTTONDOWN), 1u);
}

// The popup is owned by the modal window and lies outside its rectangle, so it is ownership and
// not position that lets its click through.
TEST_F(WindowTest, SystemModalWindowShutsOutOthersButNotWhatItOwns) {
  const HWND modal = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  const HWND other = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  const HWND owned =
      CreateWindow("Recorder", "box", WS_POPUP | WS_VISIBLE, 400, 0, 50, 50, modal, 0, 0, nullptr);
  // The return value is the previous system-modal window, here none.
  EXPECT_EQ(SetSysModalWindow(modal), 0);
  screen().Click(250, 50);
  screen().Click(410, 10);
  screen().Click(10, 10);
  RunLoop();
  EXPECT_EQ(Rec().Count(other, WM_LBUTTONDOWN), 0u);
  EXPECT_EQ(Rec().Count(owned, WM_LBUTTONDOWN), 1u);
  EXPECT_EQ(Rec().Count(modal, WM_LBUTTONDOWN), 1u);
  EXPECT_EQ(GetParent(owned), modal);
}

// RouteKey records the key's state before it fills the message, so Shift already reads as down
// during its own WM_KEYDOWN. The samples are taken at key downs, not at WM_CHAR.
TEST_F(WindowTest, KeyStateFollowsTheScriptedKeys) {
  const HWND top = Top();
  std::vector<bool> shiftAtChar;
  Rec().react = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN) shiftAtChar.push_back(GetKeyState(VK_SHIFT) < 0);
    return std::nullopt;
  };
  SetFocus(top);
  screen().Type("aB");
  RunLoop();
  EXPECT_EQ(shiftAtChar, (std::vector<bool>{false, true, true}));  // a, Shift, B
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// The second of two left presses, for a class that asks for double clicks or not.
struct SecondPress {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  UINT classStyle;
  DWORD pause;  // virtual milliseconds between the presses
  // Offset of the second press from the first, which is at (50, 50).
  std::int16_t dx, dy;
  // What the second press must arrive as; the first is a plain WM_LBUTTONDOWN in every row.
  UINT message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SecondPress; without it a failure would print the struct's raw bytes.
void PrintTo(const SecondPress& press, std::ostream* os) { *os << press.name; }

class DoubleClicks : public WindowTest, public ::testing::WithParamInterface<SecondPress> {};

TEST_P(DoubleClicks, ComeSoonAndNearEnoughOnlyForClassesThatAsk) {
  WNDCLASS wc;
  wc.style = GetParam().classStyle;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Clicked";
  ASSERT_TRUE(RegisterClass(&wc));
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND target = Child(top, 1, {10, 10, 110, 110}, WS_CHILD | WS_VISIBLE, "Clicked");
  screen().Click(50, 50);
  screen().Pause(GetParam().pause);
  screen().Click(static_cast<std::int16_t>(50 + GetParam().dx),
                 static_cast<std::int16_t>(50 + GetParam().dy));
  RunLoop();
  std::vector<UINT> presses;
  for (const Logged& l : Rec().log) {
    if (l.hwnd == target && (l.message == WM_LBUTTONDOWN || l.message == WM_LBUTTONDBLCLK)) {
      presses.push_back(l.message);
    }
  }
  EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, GetParam().message}));
}

// The rows sit on both sides of each limit. The time must be less than 500, so 499 passes and 500
// does not; the distance may equal half the system metric, so 2 passes and 3 does not. Click must
// therefore add no virtual time of its own.
INSTANTIATE_TEST_SUITE_P(Table, DoubleClicks,
                         ::testing::Values(SecondPress{"Immediate", CS_DBLCLKS, 0, 0, 0, WM_LBUTTONDBLCLK},
                                           SecondPress{"JustInTime", CS_DBLCLKS, 499, 0, 0, WM_LBUTTONDBLCLK},
                                           SecondPress{"TooLate", CS_DBLCLKS, 500, 0, 0, WM_LBUTTONDOWN},
                                           SecondPress{"NearCorner", CS_DBLCLKS, 0, 2, -2, WM_LBUTTONDBLCLK},
                                           SecondPress{"TooFarRight", CS_DBLCLKS, 0, 3, 0, WM_LBUTTONDOWN},
                                           SecondPress{"TooFarUp", CS_DBLCLKS, 0, 0, -3, WM_LBUTTONDOWN},
                                           SecondPress{"ClassDidNotAsk", CS_HREDRAW, 0, 0, 0,
                                                       WM_LBUTTONDOWN}),
                         [](const auto& test) { return std::string(test.param.name); });

// No time passes between the clicks, so each press is soon enough, and what decides is the
// remembered window, which a completed double click or a middle press clears.
TEST_F(WindowTest, DoubleClickNeedsTwoPressesOfTheLeftButtonOnOneWindow) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Clicked";
  ASSERT_TRUE(RegisterClass(&wc));
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND left = Child(top, 1, {0, 0, 100, 200}, WS_CHILD | WS_VISIBLE, "Clicked");
  const HWND right = Child(top, 2, {100, 0, 200, 200}, WS_CHILD | WS_VISIBLE, "Clicked");
  screen().Click(99, 50);  // three presses: the third begins anew
  screen().Click(99, 50);
  screen().Click(99, 50);
  // One pixel from the last press and just as soon, so only the change of window keeps this from
  // being a double click.
  screen().Click(100, 50);  // next to it, but on the other window
  screen().Click(50, 50);
  // Without this the left presses around it, at one point and one time, would pair up.
  screen().Click(50, 50, MouseButton::Middle);
  screen().Click(50, 50);
  RunLoop();
  std::vector<std::pair<HWND, UINT>> presses;
  WPARAM middleFlags = 0;
  for (const Logged& l : Rec().log) {
    if (l.message == WM_LBUTTONDOWN || l.message == WM_LBUTTONDBLCLK || l.message == WM_MBUTTONDOWN ||
        l.message == WM_MBUTTONUP) {
      presses.emplace_back(l.hwnd, l.message);
    }
    if (l.message == WM_MBUTTONDOWN) middleFlags = l.wParam;
  }
  EXPECT_EQ(presses, (std::vector<std::pair<HWND, UINT>>{{left, WM_LBUTTONDOWN},
                                                         {left, WM_LBUTTONDBLCLK},
                                                         {left, WM_LBUTTONDOWN},
                                                         {right, WM_LBUTTONDOWN},
                                                         {left, WM_LBUTTONDOWN},
                                                         {left, WM_MBUTTONDOWN},
                                                         {left, WM_MBUTTONUP},
                                                         {left, WM_LBUTTONDOWN}}));
  // The button state is updated before the flags are read, so a press carries its own button; the
  // left one was released by then.
  EXPECT_EQ(middleFlags, MK_MBUTTON);
}

}  // namespace
}  // namespace platform::testing
