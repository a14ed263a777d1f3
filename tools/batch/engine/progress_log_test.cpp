// The progress line of a log: what it says, and that it comes only when due.
#include "tools/batch/engine/progress_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProgressLog, TheLineSaysHowFarHowFastAndHowLong) {
  // 2400 runs in 2 s make 1200 a second, so the other 4800 take 4 s.
  EXPECT_EQ(ProgressLogLine("cells 40/120", 2400, 7200, 2.0),
            "cells 40/120 (33%), 2400/7200 runs, 1200 runs/s, 0:00:04 left");
  // Half a second has passed, but with no run done there is no rate to show.
  EXPECT_EQ(ProgressLogLine("cells 0/10", 0, 1000, 0.5), "cells 0/10 (0%), 0/1000 runs");
  // At one run a second, 36000 runs remain: exactly ten hours.
  EXPECT_EQ(ProgressLogLine("cells 1/3", 1, 3600 * 10 + 1, 1.0),
            "cells 1/3 (0%), 1/36001 runs, 1 runs/s, 10:00:00 left");
}

TEST(ProgressLog, NothingBeforeItIsDueAndNothingWithoutALog) {
  std::ostringstream log;
  ProgressLog every(&log, std::chrono::seconds(3600), "tarnwick-sim atlas: ");
  // The interval counts from construction, so even the first call stays silent.
  every.Tick("cells 1/2", 1, 2);
  EXPECT_EQ(log.str(), "");
  ProgressLog always(&log, std::chrono::seconds(0), "tarnwick-sim atlas: ");
  always.Tick("cells 1/2", 1, 2);
  // Only the start is compared, because the rate after it depends on real elapsed time.
  EXPECT_EQ(log.str().rfind("tarnwick-sim atlas: cells 1/2 (50%), 1/2 runs", 0), 0u) << log.str();
  EXPECT_EQ(log.str().back(), '\n');
  ProgressLog none(nullptr, std::chrono::seconds(0), "");
  none.Tick("cells 1/2", 1, 2);
}

}  // namespace
