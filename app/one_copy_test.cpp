// The one-copy rule's wiring: in a later copy FindWindow and BringWindowToTop reach the running
// copy through the channel; in the first copy a raise request reaches the display. Each side
// against a channel of this test's own name.
#include "app/one_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/api/platform.h"
#include "platform/controls/startup.h"
#include "platform/display/headless.h"

namespace app {
namespace {

// An abstract name of this test's own.
platform::InstanceAddress TestAddress(const char* tag) {
  return {"", "tarnwick-one-copy-test-" + std::to_string(::getpid()) + "-" + tag};
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class OneCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { screen = &platform::StartHeadless(); }
  void TearDown() override { platform::StopPlatform(); }
  platform::HeadlessDisplay* screen = nullptr;
};

TEST_F(OneCopyTest, LaterCopyFindsAndRaisesTheRunningOne) {
  const platform::InstanceAddress address = TestAddress("later");
  platform::InstanceChannel running(address);
  std::atomic<int> raises = 0;
  running.OnRaise([&](std::function<void()> done) {
    ++raises;
    done();
  });
  ASSERT_EQ(running.Claim(), platform::ClaimResult::First);

  platform::InstanceChannel channel(address);
  OneCopy later(channel);
  EXPECT_EQ(FindWindow("TarnwickMain", "Tarnwick"), 0) << "nothing found before the claim";
  ASSERT_EQ(later.Claim(), platform::ClaimResult::Running);
  EXPECT_EQ(later.PreviousInstance(), kRunningCopy);

  // A window of this process is still found and raised as its own.
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "OwnClass";
  ASSERT_TRUE(RegisterClass(&wc));
  const HWND own = CreateWindow("OwnClass", "Own", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 1, nullptr);
  ASSERT_NE(own, 0);
  EXPECT_EQ(FindWindow("OwnClass", "Own"), own);
  BringWindowToTop(own);
  EXPECT_FALSE(later.Raised()) << "raising our own window asked the running copy";

  const HWND other = FindWindow("TarnwickMain", "Tarnwick");
  EXPECT_EQ(other, kRunningCopyWindow);
  BringWindowToTop(other);
  EXPECT_TRUE(later.Raised());
  EXPECT_EQ(raises, 1) << "the answer came before the running copy had raised";
}

TEST_F(OneCopyTest, RunningCopyThatNeverRaisesIsNoRaise) {
  const platform::InstanceAddress address = TestAddress("silent");
  platform::InstanceChannel running(address, std::chrono::milliseconds(200));
  running.OnRaise([](std::function<void()>) {});  // never done, as a stuck copy
  ASSERT_EQ(running.Claim(), platform::ClaimResult::First);
  platform::InstanceChannel channel(address, std::chrono::milliseconds(200));
  OneCopy later(channel);
  ASSERT_EQ(later.Claim(), platform::ClaimResult::Running);
  BringWindowToTop(FindWindow("TarnwickMain", "Tarnwick"));
  EXPECT_FALSE(later.Raised());
}

TEST_F(OneCopyTest, FirstCopyHandsARaiseToTheDisplay) {
  const platform::InstanceAddress address = TestAddress("first");
  platform::InstanceChannel channel(address);
  OneCopy first(channel);
  ASSERT_EQ(first.Claim(), platform::ClaimResult::First);
  EXPECT_EQ(first.PreviousInstance(), 0);
  const platform::NativeWindow window =
      screen->CreateNativeWindow({0, 0, 10, 10}, std::make_shared<platform::Surface>(10, 10), "w", true);
  screen->ShowNativeWindow(window, platform::NativeShow::Minimized);
  first.ServeRaises(*screen);

  platform::InstanceChannel later(address);
  ASSERT_EQ(later.Claim(), platform::ClaimResult::Running);
  // The answer comes only once the display has raised, on the thread that waits on it.
  std::thread asker([&] { EXPECT_TRUE(later.RequestRaise()); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (screen->RaisesDone() == 0 && std::chrono::steady_clock::now() < deadline) {
    screen->WaitInput(GetTickCount());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  asker.join();
  EXPECT_EQ(screen->RaisesDone(), 1);
  EXPECT_EQ(screen->Find(window)->show, platform::NativeShow::Shown) << "the minimised window stays so";
  first.StopServingRaises();
}

}  // namespace
}  // namespace app
