// Seeds are handed out in fixed chunks; each run lands in the slot of its seed.
#include "tools/batch/engine/seed_runs.h"

#include <algorithm>
#include <stdexcept>

#include "sim/random.h"
#include "sim/simulation.h"
#include "tools/batch/engine/parallel_for.h"
#include "tools/batch/engine/progress_bar.h"

namespace {

// A few milliseconds of runs: claiming a chunk costs nothing beside them, and the threads finish
// within one chunk of each other.
constexpr std::int32_t kSeedsPerChunk = 32;

}  // namespace

void RunSeed(const ModelSettings& run, std::uint16_t seed, LoadSeries& series) {
  SeedRandom(seed);
  // RunSimulation is handed no seed, so SeedRandom must come first. The arguments are not in
  // ModelSettings' field order, and as all three fields share one type, a swap would still
  // compile.
  RunSimulation(series, run.cull, run.mutationPercent, run.crossover);
}

GenerationLoads RunSeeds(const ModelSettings& run, SeedRange seeds, std::int32_t threads,
                         ProgressBar* progress) {
  GenerationLoads loads(static_cast<std::size_t>(seeds.count));
  ParallelFor(
      seeds.count, kSeedsPerChunk, threads,
      [&](std::int32_t begin, std::int32_t end) {
        LoadSeries series{};
        for (std::int32_t i = begin; i < end; ++i) {
          // The cast wraps past the last seed: first 65530 with i = 10 gives 65540, which becomes
          // seed 4.
          RunSeed(run, static_cast<std::uint16_t>(seeds.first + i), series);
          // Each run writes only column i of every generation, so threads fill the shared table
          // without a lock.
          for (std::size_t g = 0; g < series.size(); ++g) loads[g][static_cast<std::size_t>(i)] = series[g];
        }
        // Once the bar is stopped this throws StoppedEarly, which ParallelFor passes on, so no
        // loads are returned.
        if (progress != nullptr) progress->Advance(end - begin);
      },
      progress);
  return loads;
}

void RunSeedRows(const ModelSettings& run, SeedRange seeds, std::int32_t threads, std::span<float> rows,
                 ProgressBar* progress) {
  constexpr std::size_t kRow = std::tuple_size_v<LoadSeries>;
  // Checked before any thread starts, since the copy below does not check bounds: 24 seeds need
  // exactly 2400 floats.
  if (rows.size() != static_cast<std::size_t>(seeds.count) * kRow) {
    throw std::invalid_argument("RunSeedRows: the buffer is not one row of loads per seed");
  }
  ParallelFor(
      seeds.count, kSeedsPerChunk, threads,
      [&](std::int32_t begin, std::int32_t end) {
        LoadSeries series{};
        for (std::int32_t i = begin; i < end; ++i) {
          RunSeed(run, static_cast<std::uint16_t>(seeds.first + i), series);
          // Row i starts at i * kRow, so seed index 3 fills floats 300 to 399.
          std::copy(series.begin(), series.end(), rows.begin() + static_cast<std::ptrdiff_t>(i * kRow));
        }
        if (progress != nullptr) progress->Advance(end - begin);
      },
      progress);
}
