// The experiment's state before anything writes it: all zero, as the graph expects before a Plot.
// A program of its own so that no other test has touched the state first.
#include "experiment/experiment_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ExperimentState, OneInstanceAllZeroAtStart) {
  const ExperimentState& state = TheExperiment();
  EXPECT_EQ(&state, &TheExperiment());
  EXPECT_EQ(state.rate, 0.0F);
  EXPECT_EQ(state.shownCount, 0);
  EXPECT_EQ(state.lastPoint, (Point{0, 0}));
  for (float load : state.loadSeries) {
    EXPECT_EQ(load, 0.0F);
  }
}

}  // namespace
