// Reading the shared flags of series and plot.
#include "tools/batch/cli/single_run_arguments.h"

#include <optional>

#include "experiment/run_arguments.h"
#include "sim/model_sizes.h"

// Reads one run's seed, cull and crossover, stopping at the first refused flag; the seed has no
// fallback, so leaving it out is an error.
bool TakeSingleRun(const FlagValues& values, SingleRun& out, std::string& error) {
  std::int32_t seed = 0;
  std::int32_t cull = 0;
  std::int32_t crossover = 0;
  if (!TakeWholeNumber(values, "--seed", 0, 65535, std::nullopt, seed, error) ||
      !TakeWholeNumber(values, "--cull", 0, cullCountMax, kExperimentCullCount, cull, error) ||
      !TakeWholeNumber(values, "--crossover", 0, hundredPercent, kExperimentCrossoverPercent, crossover,
                       error)) {
    return false;
  }
  // Reached only when all three pass, so a refusal leaves `out` unchanged.
  out = {static_cast<std::uint16_t>(seed), static_cast<std::int16_t>(cull),
         static_cast<std::int16_t>(crossover)};
  return true;
}
