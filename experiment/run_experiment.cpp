// The experiment run over the simulation; the only platform call is the one clock reading.
#include "experiment/run_experiment.h"

#include "experiment/experiment_state.h"
#include "experiment/run_arguments.h"
#include "platform/api/process.h"
#include "sim/random.h"
#include "sim/simulation.h"

namespace {
ExperimentRunRecord lastRun;
}  // namespace

const ExperimentRunRecord& LastExperimentRun() { return lastRun; }

void RunExperiment(float rate) {
  // Only 16 bits of the clock reach the generator: clicks 65536 ms apart give the same curve.
  lastRun.seed = LOWORD(GetTickCount());
  ++lastRun.count;
  SeedRandom(lastRun.seed);
  RunSimulation(TheExperiment().loadSeries, kExperimentCullCount, MutationPercent(rate),
                kExperimentCrossoverPercent);
}
