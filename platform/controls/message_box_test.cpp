// MessageBox under scripted input: modal (the owner gets no input while it is open, its timers go
// on), dismissed by OK, Enter, Escape or Space with IDOK, centred on its owner, and the owner left
// as it was.
#include "platform/controls/message_box.h"

#include <gtest/gtest.h>

#include "platform/controls/control_test_fixture.h"

namespace platform::testing {
namespace {

// The dialog is the boxes' owner.
class MessageBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    owner = dialog;
    SetWindowText(edit, "0.5");
  }
  void TearDown() override {
    OnMessageBox(nullptr);
    ControlTest::TearDown();
  }
  std::size_t OwnerCommands() const { return Rec().Count(owner, WM_COMMAND); }

  HWND owner = 0;
};

TEST_F(MessageBoxTest, OwnerGetsNoCommandWhileOpenAndOkReturns) {
  HWND box = 0;
  std::size_t commandsWhileOpen = 0;
  OnMessageBox([&](HWND b, HWND o) {
    box = b;
    EXPECT_EQ(o, owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    screen().Click(160, 180);  // the owner's Plot button, under no box
    screen().Type("9");        // and a key: the focus is in the box now
    screen().Pause(10);
    RECT r;
    GetWindowRect(GetDlgItem(b, IDOK), &r);
    screen().Click(static_cast<std::int16_t>((r.left + r.right) / 2),
                   static_cast<std::int16_t>((r.top + r.bottom) / 2));
  });
  Rec().react = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == owner && m == WM_COMMAND && IsWindow(box)) ++commandsWhileOpen;
    return std::nullopt;
  };
  EXPECT_EQ(MessageBox(owner, "Bad value", "Range Error", MB_OK), IDOK);
  ASSERT_NE(box, 0);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(commandsWhileOpen, 0u);
  EXPECT_EQ(OwnerCommands(), 0u);
  // The owner as it was: enabled, the focus back in its edit, the edit's text untouched.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), edit);
  char text[16];
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "0.5");
  // And input reaches it again.
  screen().Click(160, 180);
  RunLoop();
  EXPECT_EQ(OwnerCommands(), 1u);
}

struct Dismissal {
  const char* name;
  std::function<void(HeadlessDisplay&)> keys;
};

void PrintTo(const Dismissal& d, std::ostream* os) { *os << d.name; }

class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<Dismissal> {};

TEST_P(MessageBoxKeys, DismissWithIdOk) {
  OnMessageBox([](HWND, HWND) {});
  GetParam().keys(screen());  // queued before the box opens: it answers the box
  EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
  EXPECT_FALSE(InputStarved());
  EXPECT_EQ(OwnerCommands(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, MessageBoxKeys,
                         ::testing::Values(Dismissal{"Enter", [](HeadlessDisplay& s) { s.Key(VK_RETURN); }},
                                           Dismissal{"Escape", [](HeadlessDisplay& s) { s.Key(VK_ESCAPE); }},
                                           Dismissal{"Space", [](HeadlessDisplay& s) { s.Key(VK_SPACE); }}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MessageBoxTest, BoxIsCentredOnItsOwnerWithItsCaptionAndTakesTheFocus) {
  OnMessageBox([&](HWND box, HWND) {
    RECT b, o;
    GetWindowRect(box, &b);
    GetWindowRect(owner, &o);
    EXPECT_NEAR((b.left + b.right) / 2, (o.left + o.right) / 2, 1);
    EXPECT_NEAR((b.top + b.bottom) / 2, (o.top + o.bottom) / 2, 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDOK));
    char caption[32];
    GetWindowText(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "Range Error");
    EXPECT_EQ(screen().ZOrder().back(), NativeWindowOf(box));
    screen().Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner, "Please enter a value between 0.00 and 1.00", "Range Error", MB_OK), IDOK);
}

// The desktop learns whose box it is, and a box of a window kept above is kept above too: else a
// window manager stacks it under its owner, out of reach.
TEST_F(MessageBoxTest, BoxDeclaresItsOwnerAndIsKeptAboveWithIt) {
  for (const bool ownerAbove : {false, true}) {
    if (ownerAbove) SetSysModalWindow(owner);
    OnMessageBox([&](HWND box, HWND) {
      const HeadlessDisplay::Native* native = screen().Find(NativeWindowOf(box));
      ASSERT_NE(native, nullptr);
      EXPECT_EQ(native->owner, NativeWindowOf(owner));
      EXPECT_EQ(native->keptAbove, ownerAbove);
      screen().Key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, "text", "Range Error", MB_OK), IDOK);
  }
}

TEST_F(MessageBoxTest, LongTextWrapsIntoATallerBoxOfBoundedWidth) {
  RECT shortBox{}, longBox{};
  OnMessageBox([&](HWND box, HWND) {
    GetWindowRect(box, &shortBox);
    screen().Key(VK_RETURN);
  });
  MessageBox(owner, "Short", "Caption", MB_OK);
  OnMessageBox([&](HWND box, HWND) {
    GetWindowRect(box, &longBox);
    screen().Key(VK_RETURN);
  });
  std::string text;
  for (int i = 0; i < 12; ++i) text += "several words of text ";
  MessageBox(owner, text.c_str(), "Caption", MB_OK);
  EXPECT_LE(longBox.right - longBox.left, 360 + 2 * 16 + 8);
  EXPECT_GT(longBox.right - longBox.left, shortBox.right - shortBox.left);
  EXPECT_GE(longBox.bottom - longBox.top, shortBox.bottom - shortBox.top + 3 * 14);
}

TEST_F(MessageBoxTest, OwnerTimersTickWhileTheBoxIsOpen) {
  SetTimer(owner, 0, 60, nullptr);
  OnMessageBox([&](HWND, HWND) {
    screen().Pause(200);
    screen().Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner, "Wait", "Caption", MB_OK), IDOK);
  EXPECT_EQ(Rec().Count(owner, WM_TIMER), 3u);
}

TEST_F(MessageBoxTest, QuitWhileOpenEndsTheBoxAndReachesTheOuterLoop) {
  OnMessageBox([](HWND, HWND) { PostQuitMessage(4); });
  MessageBox(owner, "Text", "Caption", MB_OK);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageBoxTest, ScriptRunningOutEndsTheBoxInsteadOfHanging) {
  EXPECT_EQ(MessageBox(owner, "Nobody answers", "Caption", MB_OK), 0);
  EXPECT_TRUE(InputStarved());
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// A window manager's drag moves the owner (400 x 250, from 100, 100): the box opens over it where it
// is now, not where it started, on the starting screen and far across a larger one.
TEST_F(MessageBoxTest, BoxOpensOverItsOwnerWhereTheDesktopHasMovedIt) {
  struct Case {
    const char* what;
    std::int16_t screenWidth, screenHeight, x, y;
  };
  const Case cases[] = {
      {"across the screen", 640, 480, 220, 200},
      {"far across a larger screen", 1920, 1080, 1450, 780},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen().SetScreenSize(c.screenWidth, c.screenHeight);
    screen().DesktopMove(NativeWindowOf(owner), c.x, c.y);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    RECT o;
    GetWindowRect(owner, &o);
    EXPECT_EQ(o.left, c.x);
    EXPECT_EQ(o.top, c.y);
    EXPECT_EQ(o.right - o.left, 400);
    EXPECT_EQ(o.bottom - o.top, 250);
    OnMessageBox([&](HWND box, HWND) {
      RECT b;
      GetWindowRect(box, &b);
      EXPECT_NEAR((b.left + b.right) / 2, c.x + 200, 1);
      EXPECT_NEAR((b.top + b.bottom) / 2, c.y + 125, 1);
      screen().Key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, "Please enter a value between 0.00 and 1.00", "Range Error", MB_OK), IDOK);
  }
}

TEST_F(MessageBoxTest, BoxWithoutOwnerIsCentredOnTheScreen) {
  OnMessageBox([&](HWND box, HWND o) {
    EXPECT_EQ(o, 0);
    RECT b;
    GetWindowRect(box, &b);
    EXPECT_NEAR((b.left + b.right) / 2, 320, 1);
    EXPECT_NEAR((b.top + b.bottom) / 2, 240, 1);
    screen().Key(VK_ESCAPE);
  });
  EXPECT_EQ(MessageBox(0, "Alone", "Caption", MB_OK), IDOK);
}

}  // namespace
}  // namespace platform::testing
