// The one ExperimentState of the program; what its fields mean is in experiment_state.h.
#include "experiment/experiment_state.h"

namespace {
ExperimentState experimentState;
}  // namespace

ExperimentState& TheExperiment() { return experimentState; }
