// The run's entry point where the fast form's x86 vector code does not compile (the browser
// build): the plain model, which the fast form equals bit for bit.
#include "sim/simulation.h"

void RunSimulation(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                   std::int16_t crossoverPercent) {
  RunSimulationPlain(series, cullCount, mutationPercent, crossoverPercent);
}
