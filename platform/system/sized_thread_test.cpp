// SizedThread: the body runs on a thread whose stack is the size asked for, not the process's stack
// limit, and the object joins what it holds.
#include "platform/system/sized_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>

namespace platform {
namespace {

std::size_t OwnStackSize() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  return size;
}

TEST(SizedThread, TheBodyRunsOnAStackOfTheSizeAskedFor) {
  for (const std::size_t asked : {std::size_t{256} << 10, std::size_t{3} << 20, std::size_t{16} << 20}) {
    SCOPED_TRACE(asked);
    std::size_t seen = 0;
    SizedThread thread(asked, [&] { seen = OwnStackSize(); });
    ASSERT_TRUE(thread.joinable());
    thread.join();
    EXPECT_FALSE(thread.joinable());
    // The system may round up to whole pages; never below.
    EXPECT_GE(seen, asked);
    EXPECT_LT(seen, asked + (std::size_t{1} << 20));
  }
}

TEST(SizedThread, EndingOrReplacingTheObjectJoinsItsThread) {
  std::atomic<int> done = 0;
  {
    SizedThread first(1 << 20, [&] { ++done; });
    first = SizedThread(1 << 20, [&] { ++done; });
    EXPECT_GE(done.load(), 1);
    SizedThread moved(std::move(first));
    EXPECT_FALSE(first.joinable());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(moved.joinable());
  }
  EXPECT_EQ(done.load(), 2);
}

}  // namespace
}  // namespace platform
