// The progress bar's line and what it writes: the bar, the share done, the rate and the time left,
// each redraw on the same line. That it draws only on a terminal is progress_process_test's.
#include "tools/batch/engine/progress_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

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
