// The watch over silent ranks: measured patience, the cells' own times, and who is taken for dead.
#include "tools/batch/atlas/cluster/atlas_watch.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(AtlasWatch, PatienceGrowsWithTheLongestCellAboveAFloor) {
  EXPECT_EQ(Patience(0.01), seconds(10));
  EXPECT_EQ(Patience(0.4), seconds(10));
  EXPECT_EQ(Patience(3), seconds(60));
  EXPECT_GT(Patience(30), Patience(3));
}

TEST(AtlasWatch, ACellStartsWhenTheOneBeforeItEnds) {
  CellTimer timer;
  const auto t0 = WatchClock::now();
  timer.Started(1, t0);
  timer.Started(2, t0);
  EXPECT_DOUBLE_EQ(timer.Finished(1, t0 + seconds(2)), 2.0);
  // Cell 2 waited behind cell 1: its own time starts when cell 1 ended.
  EXPECT_DOUBLE_EQ(timer.Finished(2, t0 + seconds(3)), 1.0);
  timer.Started(3, t0 + seconds(10));
  EXPECT_DOUBLE_EQ(timer.Finished(3, t0 + seconds(11)), 1.0);
  EXPECT_DOUBLE_EQ(timer.Longest(), 2.0);
}

TEST(AtlasWatch, ARankSilentFarLongerThanItsCellsIsTakenForDead) {
  const auto t0 = WatchClock::now();
  RankWatch watch(3, t0);
  watch.Granted(1, 2);
  watch.Granted(2, 2);
  // Nothing finished anywhere: no measure, nobody judged, however long.
  EXPECT_EQ(watch.Lost(t0 + seconds(600)), "");
  watch.Finished(0, 0.5);
  watch.Heard(1, t0 + seconds(1));
  watch.Finished(1, 0.5);
  watch.Heard(2, t0 + seconds(1));
  watch.Finished(2, 2.0);
  // Rank 1 is judged by its own 0.5 s (10 s floor), rank 2 by its 2 s (40 s).
  EXPECT_EQ(watch.Lost(t0 + seconds(10)), "");
  const std::string lost = watch.Lost(t0 + seconds(12));
  EXPECT_NE(lost.find("rank 1 has said nothing since "), std::string::npos) << lost;
  EXPECT_NE(lost.find("(11 s) while it holds 1 cell,"), std::string::npos) << lost;
  watch.Heard(1, t0 + seconds(12));
  EXPECT_EQ(watch.Lost(t0 + seconds(12)), "");
  EXPECT_NE(watch.Lost(t0 + seconds(42)).find("rank 1 "), std::string::npos);
  watch.Stopped(1);
  // A rank told that no more cells come owes nothing.
  EXPECT_EQ(watch.Lost(t0 + seconds(40)), "");
  EXPECT_NE(watch.Lost(t0 + seconds(42)).find("rank 2 "), std::string::npos);
}

TEST(AtlasWatch, TimeAwayIsNotTheOthersSilence) {
  const auto t0 = WatchClock::now();
  LoopGap gap(t0);
  EXPECT_EQ(gap.Since(t0 + milliseconds(5)), WatchClock::duration::zero());
  // Stopped for a minute (a suspended job): the whole gap was away.
  EXPECT_EQ(gap.Since(t0 + milliseconds(5) + seconds(60)), seconds(60));
  RankWatch watch(2, t0);
  watch.Finished(1, 0.1);
  watch.Away(seconds(60));
  EXPECT_EQ(watch.Lost(t0 + seconds(65)), "");
  EXPECT_NE(watch.Lost(t0 + seconds(71)), "");
}

}  // namespace
