// Many runs of the model, one per seed, spread over threads: the shared engine of sweep and
// balance. The statistics over them are load_statistics.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "sim/load_series.h"
#include "tools/batch/engine/huge_page_floats.h"
#include "tools/batch/engine/seed_range.h"

class ProgressBar;

// What one run of the model is given besides its seed: a cell of balance and the atlas.
struct ModelSettings {
  std::int16_t mutationPercent;
  std::int16_t cull;
  std::int16_t crossover;
};

// One run seeded as the program seeds it, on the calling thread.
void RunSeed(const ModelSettings& run, std::uint16_t seed, LoadSeries& series);

// The loads of every run by generation: entry [g][i] is generation g of the run from seed
// seeds.first + i, whichever thread made it. Kept this way round so that each generation's loads
// lie together for its statistics. Made uninitialized, so that the memory is first touched by the
// threads that fill it rather than cleared by one thread beforehand.
class GenerationLoads {
 public:
  static constexpr std::size_t generations = std::tuple_size_v<LoadSeries>;

  explicit GenerationLoads(std::size_t runs) : runs_(runs), values_(generations * runs) {}

  std::span<float> operator[](std::size_t generation) const {
    return {values_.data() + generation * runs_, runs_};
  }

 private:
  std::size_t runs_;
  HugePageFloats values_;
};

// Each finished run advances `progress`.
GenerationLoads RunSeeds(const ModelSettings& run, SeedRange seeds, std::int32_t threads,
                         ProgressBar* progress);

// The same runs the other way round, into the caller's buffer of seeds.count x 100 floats: row i,
// rows[100 i] to rows[100 i + 99], is the run from seed seeds.first + i. For a caller that keeps
// each run whole (a matrix of runs handed on without a copy).
void RunSeedRows(const ModelSettings& run, SeedRange seeds, std::int32_t threads, std::span<float> rows,
                 ProgressBar* progress);
