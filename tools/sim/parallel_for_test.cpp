// The default thread count follows the processors a thread may run on, not every processor of the
// machine: under taskset or a container's limit, more threads would only take turns.
#include "tools/sim/parallel_for.h"

#include <gtest/gtest.h>
#include <sched.h>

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

}  // namespace
