// Many runs of the model, one per seed, spread over threads: the shared engine of sweep and
// balance. The statistics over them are load_statistics.h's.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/load_series.h"
#include "tools/sim/batch_arguments.h"

class ProgressBar;

struct RunArguments {
  std::int16_t mutationPercent;
  std::int16_t cull;
  std::int16_t crossover;
};

// One run seeded as the program seeds it, on the calling thread.
void RunSeed(const RunArguments& run, std::uint16_t seed, LoadSeries& series);

// The loads of every run by generation: entry [g][i] is generation g of the run from seed
// seeds.first + i, whichever thread made it. Kept this way round so that each generation's loads
// lie together for its statistics.
using GenerationLoads = std::array<std::vector<float>, 100>;

// Each finished run advances `progress`.
GenerationLoads RunSeeds(const RunArguments& run, SeedRange seeds, std::int32_t threads,
                         ProgressBar* progress);
