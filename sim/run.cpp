// The run's entry point: the fast form, on the widest build the processor has. It gives the same
// bits as RunSimulationPlain.
#include "sim/fast/fast_run.h"
#include "sim/simulation.h"

void RunSimulation(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                   std::int16_t crossoverPercent) {
  RunSimulationFast(FastestPath(), series, cullCount, mutationPercent, crossoverPercent);
}
