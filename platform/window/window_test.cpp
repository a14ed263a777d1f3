// Creation, destruction and the window tree: WM_CREATE inside CreateWindow, children destroyed
// first, stale handles refused, focus messages, geometry of frames and children.
#include <gtest/gtest.h>

#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

TEST_F(WindowTest, CreateSendsCreateBeforeReturningWithTheCreationRecord) {
  // The address of this local is what CreateWindow passes through: lpCreateParams has to come back
  // as the same pointer, so the value 7 is never read.
  int cookie = 7;
  HWND seenInCreate = 0;
  CREATESTRUCT copy;
  Rec().react = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_CREATE) {
      seenInCreate = h;
      // Copies the record while WM_CREATE is being handled, so the checks after CreateWindow don't
      // follow the message's pointer.
      copy = *reinterpret_cast<CREATESTRUCT*>(l);
    }
    return std::nullopt;
  };
  // "recorder" finds the class that other tests spell "Recorder", since class names match
  // regardless of case. The four numbers are x, y, width and height, so cy must read 40.
  const HWND h = CreateWindow("recorder", "Title", WS_POPUP, 10, 20, 30, 40, 0, 0, 5, &cookie);
  ASSERT_NE(h, 0);
  EXPECT_EQ(seenInCreate, h);
  EXPECT_EQ(copy.lpCreateParams, &cookie);
  EXPECT_EQ(copy.x, 10);
  EXPECT_EQ(copy.cy, 40);
  EXPECT_EQ(copy.hInstance, 5);
  EXPECT_STREQ(copy.lpszName, "Title");
  EXPECT_EQ(Rec().Messages(h).front(), WM_CREATE);
  // WS_POPUP was given without WS_VISIBLE, so the new window stays hidden.
  EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(WindowTest, CreateFailsCleanly) {
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  // The class exists here, so it is the parent that makes these two fail: a WS_CHILD window needs
  // one, and neither 0 nor 0x1234 names a window.
  EXPECT_EQ(CreateWindow("Recorder", "", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(CreateWindow("Recorder", "", WS_CHILD, 0, 0, 10, 10, 0x1234, 0, 0, nullptr), 0);
  EXPECT_EQ(CreateWindow(nullptr, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  Rec().react = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering WM_CREATE with -1 refuses the window: creation returns 0 and the handle the
    // procedure has already seen goes dead. The procedure still gets WM_DESTROY as its last
    // message, so it can undo what it set up.
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(Top(), 0);
  ASSERT_FALSE(Rec().log.empty());
  EXPECT_FALSE(IsWindow(Rec().log.front().hwnd));
  EXPECT_EQ(Rec().log.back().message, WM_DESTROY);
}

TEST_F(WindowTest, RegisterClassRefusesDuplicatesAndIncompleteRecords) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  // Differs only in case from the class already registered. The procedure is valid, so the name
  // alone causes the refusal.
  wc.lpszClassName = "RECORDER";
  EXPECT_FALSE(RegisterClass(&wc));
  wc.lpszClassName = nullptr;
  EXPECT_FALSE(RegisterClass(&wc));
  // An unused name, which leaves the null procedure as the only reason to refuse.
  wc.lpszClassName = "Fresh";
  wc.lpfnWndProc = nullptr;
  EXPECT_FALSE(RegisterClass(&wc));
  EXPECT_FALSE(RegisterClass(nullptr));
}

TEST_F(WindowTest, DestroyTakesChildrenFirstAndRefusesTheHandlesAfterwards) {
  const HWND top = Top();
  const HWND a = Child(top, 1, {0, 0, 10, 10});
  const HWND b = Child(a, 2, {0, 0, 5, 5});
  const HWND c = Child(top, 3, {20, 0, 30, 10});
  Rec().log.clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<HWND> order;
  for (const Logged& l : Rec().log) {
    if (l.message == WM_DESTROY) order.push_back(l.hwnd);
  }
  // Depth first: b goes before its parent a, then a's sibling c, and top last. Siblings go in the
  // order they were created.
  EXPECT_EQ(order, (std::vector<HWND>{b, a, c, top}));
  for (HWND h : {top, a, b, c}) {
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(h));
  }
  Rec().log.clear();
  // A return of 0 could also come from a procedure, so the empty log is what proves that the
  // message reached none.
  SendMessage(top, WM_USER, 0, 0);
  EXPECT_TRUE(Rec().log.empty());
  // The freed slot comes back under another handle.
  const HWND again = Top();
  EXPECT_NE(again, 0);
  // If the old value came back, a program still holding it would act on the new window.
  EXPECT_NE(again, top);
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowTest, BogusHandlesAreRefusedQuietly) {
  for (HWND h : {HWND{0}, HWND{1}, HWND{0xFFFF}, HWND{0x0200}}) {
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_EQ(GetDlgItem(h, 1), 0);
    EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
    // Starts out non-zero so that the check shows GetClientRect clearing the rectangle for a bad
    // handle, not merely leaving it alone.
    RECT r{1, 2, 3, 4};
    GetClientRect(h, &r);
    EXPECT_EQ(r, RECT{});
    EXPECT_EQ(GetDC(h), 0);
    // These two calls have no result to check; they only have to return.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
  }
}

TEST_F(WindowTest, ProcedureDestroyingItsOwnWindowInsideAMessage) {
  const HWND top = Top();
  const HWND child = Child(top, 1, {0, 0, 10, 10});
  SetTimer(child, 9, 10, nullptr);
  SetFocus(child);
  Rec().react = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      DestroyWindow(h);
      // The handle is dead as soon as the first call returns, even though the window's own
      // procedure is still running.
      EXPECT_FALSE(DestroyWindow(h));
      return 5;
    }
    return std::nullopt;
  };
  // The procedure's answer still reaches the sender after the window is gone.
  EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 5);
  EXPECT_FALSE(IsWindow(child));
  // Focus drops to 0 and does not pass to the parent.
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_EQ(GetDlgItem(top, 1), 0);
  // Its timer is gone with it: the loop runs out of input without a tick for the dead window.
  PostMessage(child, WM_USER, 0, 0);
  // The pause of 100 outlasts the timer's interval of 10, so a surviving timer would have had time
  // to tick.
  screen().Pause(100);
  EXPECT_EQ(RunLoop(), kStarvedQuitCode);
  EXPECT_EQ(Rec().Count(child, WM_TIMER), 0u);
}

TEST_F(WindowTest, TreeQueriesAndGeometry) {
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {100, 50, 300, 200});
  const HWND edit = Child(top, 1000, {10, 20, 90, 45}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  const HWND inner = Child(edit, 5, {2, 3, 12, 13});
  EXPECT_EQ(GetDlgItem(top, 1000), edit);
  EXPECT_EQ(GetDlgItem(top, 5), 0);  // only direct children
  EXPECT_EQ(GetDlgCtrlID(edit), 1000);
  EXPECT_EQ(GetParent(inner), edit);
  RECT r;
  GetClientRect(top, &r);
  EXPECT_EQ(r, (RECT{0, 0, 200, 150}));
  GetClientRect(edit, &r);
  // The child is 80 by 25; one pixel of border on each side leaves 78 by 23.
  EXPECT_EQ(r, (RECT{0, 0, 78, 23}));  // inside the one-pixel border
  GetWindowRect(edit, &r);
  // Top has no frame, so its client origin is its corner (100, 50); adding (10, 20) gives (110,
  // 70).
  EXPECT_EQ(r, (RECT{110, 70, 190, 95}));
  GetWindowRect(inner, &r);
  // Children are placed from the parent's client origin, inside its border: 110 + 1 + 2 = 113 and
  // 70 + 1 + 3 = 74.
  EXPECT_EQ(r, (RECT{113, 74, 123, 84}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  screen().SetScreenSize(1024, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_NE(LoadCursor(0, IDC_ARROW), 0);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocusMessages) {
  const HWND top = Top();
  const HWND a = Child(top, 1, {0, 0, 10, 10});
  const HWND b = Child(top, 2, {20, 0, 30, 10});
  EXPECT_EQ(SetFocus(a), top);  // showing the top-level window gave it the focus
  Rec().log.clear();
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(Rec().log.size(), 2u);
  EXPECT_EQ(Rec().log[0].hwnd, a);
  EXPECT_EQ(Rec().log[0].message, WM_KILLFOCUS);
  // Each message names the other window in wParam: the one gaining focus for WM_KILLFOCUS, the one
  // losing it for WM_SETFOCUS.
  EXPECT_EQ(Rec().log[0].wParam, b);
  EXPECT_EQ(Rec().log[1].hwnd, b);
  EXPECT_EQ(Rec().log[1].message, WM_SETFOCUS);
  EXPECT_EQ(Rec().log[1].wParam, a);
  EXPECT_EQ(GetFocus(), b);
  // A handle that names no window returns 0 and leaves the focus where it was.
  EXPECT_EQ(SetFocus(0x7777), 0);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(WindowTest, TopLevelWindowsAreNativeWindowsOfTheDisplay) {
  const HWND h = Top(WS_POPUP, {10, 84, 410, 384});
  const NativeWindow n = NativeWindowOf(h);
  ASSERT_NE(n, 0);
  const HeadlessDisplay::Native* native = screen().Find(n);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->rect, (RECT{10, 84, 410, 384}));
  EXPECT_EQ(native->surface->width, 400);
  EXPECT_EQ(native->surface->height, 300);
  EXPECT_EQ(native->show, NativeShow::Hidden);
  ShowWindow(h, SW_SHOWNORMAL);
  EXPECT_EQ(screen().Find(n)->show, NativeShow::Shown);
  ShowWindow(h, SW_SHOWMINIMIZED);
  EXPECT_EQ(screen().Find(n)->show, NativeShow::Minimized);
  // A minimised window counts as not visible, though it was shown just before.
  EXPECT_FALSE(IsWindowVisible(h));
  SetWindowText(h, "Renamed");
  EXPECT_EQ(screen().Find(n)->title, "Renamed");
  char buffer[4];
  // The size of 4 includes the terminating zero, so three characters fit; GetWindowTextLength
  // still reports all seven.
  EXPECT_EQ(GetWindowText(h, buffer, 4), 3);
  EXPECT_STREQ(buffer, "Ren");
  EXPECT_EQ(GetWindowTextLength(h), 7);
  DestroyWindow(h);
  EXPECT_EQ(screen().Find(n), nullptr);
}

// The program's icon reaches every top-level window, made before or after it is set, and stays
// until the window system is reset; a broken icon changes nothing.
TEST_F(WindowTest, ProgramIconGoesToEveryTopLevelWindow) {
  Icon icon;
  icon.colours = Surface(2, 2, 0x123456);
  // One opacity value for each of the 2 by 2 pixels.
  icon.opacity = {0, 255, 255, 128};
  auto iconOf = [this](HWND h) { return screen().Find(NativeWindowOf(h))->icon; };
  const HWND before = Top();
  EXPECT_FALSE(iconOf(before).Valid());
  SetProgramIcon(icon);
  const HWND after = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  // For a WS_POPUP window the parent argument sets the owner, so this one is still top-level and
  // must get the icon too.
  const HWND owned = CreateWindow("Recorder", "owned", WS_POPUP, 5, 5, 20, 20, after, 0, 0, nullptr);
  for (const HWND h : {before, after, owned}) {
    EXPECT_EQ(iconOf(h).colours.pixels, icon.colours.pixels) << h;
    EXPECT_EQ(iconOf(h).opacity, icon.opacity) << h;
  }

  Icon broken = icon;
  // Three opacity values for four pixels make the icon invalid.
  broken.opacity.pop_back();
  SetProgramIcon(broken);
  EXPECT_EQ(iconOf(Top()).opacity, icon.opacity);

  // The reset forgets the classes as well, so "Recorder" has to be registered again before Top can
  // create a window.
  ResetWindowSystem();
  SetCurrentDisplay(std::make_unique<HeadlessDisplay>(640, 480));
  RegisterSystemClass([] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recorder";
    return wc;
  }());
  EXPECT_FALSE(iconOf(Top()).Valid());
}

}  // namespace
}  // namespace platform::testing
