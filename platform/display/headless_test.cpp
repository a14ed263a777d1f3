// The headless backend on its own: script timing against the virtual clock, starvation and the
// idle hook, typed text as keys, and the composed screen.
#include "platform/display/headless.h"

#include <gtest/gtest.h>

#include "platform/api/message.h"
#include "platform/api/process.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// Drives a HeadlessDisplay through its script and checks what each wait returns, where the virtual
// clock stops and which events come out. The input tests fill the script, or let the idle hook do
// it, then call WaitInput, which moves the clock, before reading events with NextInput. The last
// test needs no input: it shows and raises windows and reads single pixels of the composed screen.
// Deadlines are absolute ticks, counted from the 1000 at which each test starts.
class HeadlessTest : public ::testing::Test {
 protected:
  // The display member is constructed before SetUp runs, so it exists before the virtual clock is
  // switched on.
  void SetUp() override { UseVirtualClock(1000); }
  void TearDown() override { UseRealClock(); }
  HeadlessDisplay display{640, 480};
};

TEST_F(HeadlessTest, TimerDeadlineBeforeScriptedEventAdvancesClockToDeadlineOnly) {
  display.Pause(100);
  display.Click(5, 6);
  // The click is due at 1000 + 100 = 1100, so the deadline at 1060 comes first and no event may be
  // ready yet.
  EXPECT_EQ(display.WaitInput(1060), WaitResult::Timeout);
  EXPECT_EQ(GetTickCount(), 1060u);
  EXPECT_FALSE(display.NextInput());
  // No deadline: time runs on to the click, which then comes as move, down, up.
  EXPECT_EQ(display.WaitInput(std::nullopt), WaitResult::Input);
  EXPECT_EQ(GetTickCount(), 1100u);
  const Kind expected[] = {Kind::MouseMove, Kind::MouseDown, Kind::MouseUp};
  for (Kind k : expected) {
    auto e = display.NextInput();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, k);
    EXPECT_EQ(e->x, 5);
    EXPECT_EQ(e->y, 6);
  }
  EXPECT_FALSE(display.NextInput());
}

TEST_F(HeadlessTest, PollDoesNotMoveTimeOrStarve) {
  display.Pause(50);
  // A deadline equal to the current tick has already been reached, so the wait returns at once and
  // the pause stays pending.
  EXPECT_EQ(display.WaitInput(GetTickCount()), WaitResult::Timeout);
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_FALSE(display.Starved());
}

TEST_F(HeadlessTest, PauseAtEndLetsTimePassThenStarves) {
  display.Pause(500);
  EXPECT_EQ(display.WaitInput(1200), WaitResult::Timeout);
  EXPECT_EQ(display.WaitInput(1400), WaitResult::Timeout);
  EXPECT_FALSE(display.Starved());
  // The pause ends at 1500, before this deadline, and nothing follows it: the clock stops there
  // and does not run on to 1600.
  EXPECT_EQ(display.WaitInput(1600), WaitResult::Starved);
  EXPECT_EQ(GetTickCount(), 1500u);
  EXPECT_TRUE(display.Starved());
}

TEST_F(HeadlessTest, IdleHookCanFeedMoreInput) {
  int calls = 0;
  display.OnIdle([&] {
    if (++calls == 1) display.Key(VK_RETURN);
  });
  EXPECT_EQ(display.WaitInput(std::nullopt), WaitResult::Input);
  auto e = display.NextInput();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, Kind::KeyDown);
  EXPECT_EQ(e->key, VK_RETURN);
  // Takes the key-up, so the next wait finds nothing ready and must call the hook again, which now
  // adds nothing.
  display.NextInput();
  EXPECT_EQ(display.WaitInput(std::nullopt), WaitResult::Starved);
  EXPECT_EQ(calls, 2);
}

TEST_F(HeadlessTest, TypeProducesKeysWithCharactersAndShift) {
  display.Type("a.B?");
  struct Row {
    Kind kind;
    WPARAM key;
    char ch;
  };
  // The question mark comes as a bare Char event, with no key and no Shift around it.
  const Row rows[] = {
      {Kind::KeyDown, 'A', 'a'},       {Kind::KeyUp, 'A', 0},        {Kind::KeyDown, VK_OEM_PERIOD, '.'},
      {Kind::KeyUp, VK_OEM_PERIOD, 0}, {Kind::KeyDown, VK_SHIFT, 0}, {Kind::KeyDown, 'B', 'B'},
      {Kind::KeyUp, 'B', 0},           {Kind::KeyUp, VK_SHIFT, 0},   {Kind::Char, 0, '?'},
  };
  ASSERT_EQ(display.WaitInput(std::nullopt), WaitResult::Input);
  for (const Row& r : rows) {
    auto e = display.NextInput();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, r.kind);
    EXPECT_EQ(e->key, r.key);
    EXPECT_EQ(e->ch, r.ch);
  }
}

TEST_F(HeadlessTest, ComposeDrawsShownWindowsInZOrderClippedToScreen) {
  auto red = std::make_shared<Surface>(20, 10, Pixel(255, 0, 0));
  auto blue = std::make_shared<Surface>(20, 10, Pixel(0, 0, 255));
  auto hidden = std::make_shared<Surface>(640, 480, Pixel(0, 255, 0));
  const NativeWindow a = display.CreateNativeWindow({10, 10, 30, 20}, red, "a", true);
  const NativeWindow b = display.CreateNativeWindow({20, 15, 40, 25}, blue, "b", true);
  display.CreateNativeWindow({0, 0, 640, 480}, hidden, "hidden", true);
  // Only columns 630 to 639 of this window lie on the screen; the rest must be clipped.
  const NativeWindow edge = display.CreateNativeWindow({630, 470, 650, 480}, red, "edge", true);
  display.ShowNativeWindow(a, NativeShow::Shown);
  display.ShowNativeWindow(b, NativeShow::Shown);
  display.ShowNativeWindow(edge, NativeShow::Shown);

  Surface screen = display.ComposeScreen();
  EXPECT_EQ(screen.At(0, 0), Pixel(0, 128, 128));
  EXPECT_EQ(screen.At(15, 12), Pixel(255, 0, 0));
  EXPECT_EQ(screen.At(25, 17), Pixel(0, 0, 255));  // b is above a
  EXPECT_EQ(screen.At(639, 479), Pixel(255, 0, 0));

  // Point (25, 17) lies in both a and b, so it changes colour with the order; (35, 22) lies in b
  // alone.
  display.RaiseNativeWindow(a);
  screen = display.ComposeScreen();
  EXPECT_EQ(screen.At(25, 17), Pixel(255, 0, 0));
  EXPECT_EQ(screen.At(35, 22), Pixel(0, 0, 255));
  EXPECT_EQ((display.ZOrder()), (std::vector<NativeWindow>{b, edge, a}));
}

}  // namespace
}  // namespace platform
