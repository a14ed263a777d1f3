// The state of the current experiment: the last accepted rate, its load series and how much of the
// series the graph shows. Held here; written by the rate field, the run, the main window and the graph.
#pragma once

#include <cstdint>

#include "platform/api/types.h"
#include "sim/load_series.h"

// A pixel position on the graph, as the platform lays it out.
using Point = POINT;

struct ExperimentState {
  float rate = 0.0F;
  LoadSeries loadSeries{};
  std::int16_t shownCount = 0;  // generations 0 to shownCount - 1 are drawn
  Point lastPoint{};            // the pixel of generation shownCount - 1 once drawn
};

// The program's one experiment, statically allocated and all zero at start.
ExperimentState& TheExperiment();
