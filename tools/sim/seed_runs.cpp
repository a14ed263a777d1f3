// Seeds are handed out in fixed chunks; each run lands in the slot of its seed.
#include "tools/sim/seed_runs.h"

#include "sim/random.h"
#include "sim/simulation.h"
#include "tools/sim/parallel_for.h"
#include "tools/sim/progress_bar.h"

namespace {

// Large enough that claiming a chunk costs nothing beside its runs, small enough that the last
// chunks even out the threads.
constexpr std::int32_t kSeedsPerChunk = 128;

}  // namespace

void RunSeed(const RunArguments& run, std::uint16_t seed, LoadSeries& series) {
  SeedRandom(seed);
  RunSimulation(series, run.cull, run.mutationPercent, run.crossover);
}

std::vector<LoadSeries> RunSeeds(const RunArguments& run, SeedRange seeds, std::int32_t threads,
                                 ProgressBar* progress) {
  std::vector<LoadSeries> series(static_cast<std::size_t>(seeds.count));
  ParallelFor(
      seeds.count, kSeedsPerChunk, threads,
      [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t i = begin; i < end; ++i) {
          RunSeed(run, static_cast<std::uint16_t>(seeds.first + i), series[static_cast<std::size_t>(i)]);
        }
        if (progress != nullptr) progress->Advance(end - begin);
      },
      progress);
  return series;
}
