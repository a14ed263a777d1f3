// One experiment run: seed the generator from the clock and fill the experiment's load series.
// The reveal (shownCount, lastPoint) is left to the main window and the graph.
#pragma once

#include <cstdint>

// Seeds from the low 16 bits of the tick count and runs all 100 generations into
// TheExperiment().loadSeries; rate (0 to 1) becomes the mutation percentage.
void RunExperiment(float rate);

// The seed of the latest run and how many runs there have been, for showing a run beside the
// program (the browser page does).
struct ExperimentRunRecord {
  std::uint32_t count = 0;
  std::uint16_t seed = 0;
};
const ExperimentRunRecord& LastExperimentRun();
