// Times the batch command's many-run work: a sweep of all 65536 seeds on one thread and on every
// core (runs and statistics, wall-clock time), the statistics alone, and a whole balance of every
// seed at every mutation percentage. Parallel efficiency is single-thread time / (cores x all-core time).
#include <benchmark/benchmark.h>

#include <thread>

#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/commands/balance_table.h"
#include "tools/batch/commands/sweep_table.h"
#include "tools/batch/engine/parallel_for.h"
#include "tools/batch/engine/progress_bar.h"
#include "tools/batch/engine/seed_runs.h"

namespace {

// The program's arguments at a typed rate of 0.1.
constexpr ModelSettings kRun{10, 20, 100};

void FullSweep(benchmark::State& state) {
  const auto threads = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    ProgressBar silent(nullptr, kSeedCount);
    GenerationLoads loads = RunSeeds(kRun, SeedRange{}, threads, &silent);
    SweepTable table = SweepStatistics(loads, threads);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["runs/s"] = benchmark::Counter(
      static_cast<double>(kSeedCount) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void SweepStatisticsOnly(benchmark::State& state) {
  const auto threads = static_cast<std::int32_t>(state.range(0));
  const GenerationLoads runs = RunSeeds(kRun, SeedRange{}, DefaultThreadCount(), nullptr);
  for (auto _ : state) {
    SweepTable table = SweepStatistics(runs, threads);
    benchmark::DoNotOptimize(table.data());
  }
}

void FullBalance(benchmark::State& state) {
  const BatchArguments batch{SeedRange{}, 20, 100, DefaultThreadCount()};
  for (auto _ : state) {
    BalanceTable table = ComputeBalance(batch, kDefaultFromGeneration, nullptr);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["runs/s"] = benchmark::Counter(101.0 * kSeedCount * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

const std::int64_t kCores = DefaultThreadCount();

BENCHMARK(FullSweep)
    ->Arg(1)
    ->Arg(kCores)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(SweepStatisticsOnly)->Arg(1)->Arg(kCores)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullBalance)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
