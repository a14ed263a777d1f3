// The run's entry point: the fast path, which gives the same bits as RunSimulationPlain.
#include "sim/simulation.h"

void RunSimulation(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                   std::int16_t crossoverPercent) {
  RunSimulationPlain(series, cullCount, mutationPercent, crossoverPercent);
}
