// The default thread count follows the processors a thread may run on, not every processor of the
// machine: under taskset or a container's limit, more threads would only take turns. And a failure
// in one chunk (memory run out) reaches the caller instead of ending the process. Threads the system
// refuses are tested on the built program under a limit (limits_process_test.cpp).
#include "tools/batch/engine/parallel_for.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace {

TEST(DefaultThreadCount, FollowsTheProcessorsAThreadMayUse) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(DefaultThreadCount(), CPU_COUNT(&all));

  // A thread of its own, so that narrowing its processors leaves the test's other threads alone.
  int narrowed = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    if (sched_setaffinity(0, sizeof one, &one) == 0) narrowed = DefaultThreadCount();
  }).join();
  EXPECT_EQ(narrowed, 1);
}

TEST(ParallelFor, AFailingChunkStopsTheRestAndReachesTheCaller) {
  for (int threads : {1, 4, 64}) {
    std::atomic<int> done{0};
    bool caught = false;
    try {
      // A millisecond a chunk: the whole would take at least 150 ms on 64 threads.
      ParallelFor(10000, 1, threads, [&](std::int32_t begin, std::int32_t) {
        if (begin == 50) throw std::bad_alloc();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done.fetch_add(1);
      });
    } catch (const std::bad_alloc&) {
      caught = true;
    }
    EXPECT_TRUE(caught) << threads;
    // Chunks in hand finish, the rest never start.
    EXPECT_GE(done.load(), 50) << threads;
    EXPECT_LT(done.load(), 5000) << threads;
    EXPECT_EQ(TakeThreadShortfall().asked, 0) << "every thread was made";
  }
}

}  // namespace
