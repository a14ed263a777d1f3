// The run's entry point: the fast form, on the AVX2 build where the processor has it. It gives the
// same bits as RunSimulationPlain.
#include "sim/fast/fast_run.h"
#include "sim/simulation.h"

void RunSimulation(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                   std::int16_t crossoverPercent) {
  RunSimulationFast(Avx2Available() ? RunPath::avx2 : RunPath::baseline, series, cullCount,
                    mutationPercent, crossoverPercent);
}
