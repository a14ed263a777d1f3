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

std::string TestName(const char* tag) {
  return "tarnwick-one-copy-test-" + std::to_string(::getpid()) + "-" + tag;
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
  const std::string name = TestName("later");
  platform::InstanceChannel running(name);
  std::atomic<int> raises = 0;
  running.OnRaise([&] { ++raises; });
  ASSERT_FALSE(running.Claim());

  platform::InstanceChannel channel(name);
  OneCopy later(channel);
  EXPECT_EQ(FindWindow("TarnwickMain", "Tarnwick"), 0) << "nothing found before the claim";
  ASSERT_EQ(later.Claim(), kRunningCopy);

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
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (raises == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(raises, 1) << "the running copy heard no raise";
}

TEST_F(OneCopyTest, FirstCopyHandsARaiseToTheDisplay) {
  const std::string name = TestName("first");
  platform::InstanceChannel channel(name);
  OneCopy first(channel);
  ASSERT_EQ(first.Claim(), 0);
  const platform::NativeWindow window =
      screen->CreateNativeWindow({0, 0, 10, 10}, std::make_shared<platform::Surface>(10, 10), "w", true);
  screen->ShowNativeWindow(window, platform::NativeShow::Minimized);
  first.ServeRaises(*screen);

  platform::InstanceChannel later(name);
  ASSERT_TRUE(later.Claim());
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
