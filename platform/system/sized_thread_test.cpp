// SizedThread: the body runs on a thread whose stack is the size asked for, not the process's stack
// limit, and the object joins what it holds.
#include "platform/system/sized_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>

namespace platform {
namespace {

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

// The stack taken from the heap, when no thread can be made, is checked by the batch command's
// process tests under a process limit.
TEST(RunWithStack, TheBodyRunsOnceWithTheStackAskedAndWhatItThrowsComesBack) {
  const std::size_t own = OwnStackSize();
  ASSERT_GT(own, std::size_t{64} << 10);
  for (const std::size_t asked : {std::size_t{16} << 10, own + (std::size_t{32} << 20)}) {
    SCOPED_TRACE(asked);
    int runs = 0;
    std::size_t seen = 0;
    std::thread::id where;
    RunWithStack(asked, [&] {
      ++runs;
      seen = OwnStackSize();
      where = std::this_thread::get_id();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_GE(seen, asked);
    EXPECT_EQ(where == std::this_thread::get_id(), asked < own) << "a thread only when this one is too small";
    EXPECT_THROW(RunWithStack(asked, [] { throw std::runtime_error("from the body"); }), std::runtime_error);
  }
}

}  // namespace
}  // namespace platform
