// The progress bar's line and what it writes: the bar, the share done, the rate and the time left,
// fitted to a width, each redraw on the same line. That it draws only on a terminal is
// progress_process_test's.
#include "tools/batch/engine/progress_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

TEST(ProgressLine, ShowsShareRateAndTimeLeft) {
  EXPECT_EQ(ProgressLine(0, 100, 0.0), "[------------------------------]   0%  0/100 runs");
  EXPECT_EQ(ProgressLine(50, 200, 2.0),
            "[#######-----------------------]  25%  50/200 runs  25 runs/s  0:06 left");
  EXPECT_EQ(ProgressLine(6553600, 6619136, 100.0),
            "[#############################-]  99%  6553600/6619136 runs  65536 runs/s  0:01 left");
  EXPECT_EQ(ProgressLine(1000, 100000, 1.0),
            "[------------------------------]   1%  1000/100000 runs  1000 runs/s  1:39 left");
  EXPECT_EQ(ProgressLine(7, 7, 0.0), "[##############################] 100%  7/7 runs");
  EXPECT_EQ(ProgressLine(65536, 65536, 0.5, true),
            "[##############################] 100%  65536/65536 runs  131072 runs/s  done in 0.5 s");
}

// Narrower terminals: the bar narrows, then the rate (while running), the lead, the counts, the
// bar and the time go, in that order; the share done stays to the last.
TEST(ProgressLine, FitsTheWidthLeavingOutWhatIsNeededLeast) {
  struct Row {
    std::string lead;
    std::int64_t done;
    std::int64_t total;
    double seconds;
    bool finished;
    std::size_t width;
    std::string line;
  };
  const Row rows[] = {
      {"cells 3/10  ", 3276800, 6619136, 63.0, false, 79,
       "cells 3/10  [######-------]  49%  3276800/6619136 runs  52013 runs/s  1:04 left"},
      {"cells 3/10  ", 3276800, 6619136, 63.0, false, 60,
       "[#########-----------]  49%  3276800/6619136 runs  1:04 left"},
      {"cells 3/10  ", 3276800, 6619136, 63.0, false, 30, "[#####-------]  49%  1:04 left"},
      {"cells 3/10  ", 3276800, 6619136, 63.0, false, 20, " 49%  1:04 left"},
      {"cells 3/10  ", 3276800, 6619136, 63.0, false, 9, " 49%"},
      {"cells 3/10  ", 3276800, 6619136, 63.0, false, 2, " 4"},
      // Once finished the closing speed outlasts the counts and the bar.
      {"cells 10/10  ", 6619136, 6619136, 127.3, true, 79,
       "[###################] 100%  6619136/6619136 runs  51996 runs/s  done in 127.3 s"},
      {"cells 10/10  ", 6619136, 6619136, 127.3, true, 40, "100%  51996 runs/s  done in 127.3 s"},
      {"", 50, 200, 2.0, false, 79,
       "[#######-----------------------]  25%  50/200 runs  25 runs/s  0:06 left"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FittedProgressLine(row.lead, row.done, row.total, row.seconds, row.finished, row.width),
              row.line)
        << row.width;
  }
  for (std::size_t width = 0; width <= 120; ++width) {
    for (const bool finished : {false, true}) {
      const std::string line = FittedProgressLine("cells 1/2  ", 500, 1000, 1.0, finished, width);
      EXPECT_LE(line.size(), width) << line;
      if (width >= 4) {
        EXPECT_NE(line.find("50%"), std::string::npos) << line;
      }
    }
  }
}

TEST(ProgressBar, RedrawsOneLineAndEndsIt) {
  std::ostringstream terminal;
  ProgressBar bar(&terminal, 10);
  bar.Advance(4);
  bar.Show();
  bar.Advance(6);
  bar.Finish();
  const std::string text = terminal.str();
  EXPECT_EQ(text.rfind("\r[############------------------]  40%  4/10 runs", 0), 0U) << text;
  EXPECT_NE(text.find("\r[##############################] 100%  10/10 runs  "), std::string::npos) << text;
  EXPECT_NE(text.find(" runs/s  done in "), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

}  // namespace
