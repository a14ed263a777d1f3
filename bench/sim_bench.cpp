// Times one simulation run with the experiment's arguments against the bare serial generator chain
// that such a run consumes, and prints the ratio of their medians (or single times) in this run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/fast/fast_run.h"
#include "sim/random.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

// The generator outputs one experiment run consumes after SeedRandom(1).
constexpr int chainLength = 180369;

// Beside the median: the fastest repetition, the one least disturbed by other work on the machine.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// The generator's steps with the state in a register: the latency of the dependency chain itself.
void SerialChain(benchmark::State& state) {
  for (auto _ : state) {
    std::uint32_t x = 1;
    benchmark::DoNotOptimize(x);
    std::int32_t sum = 0;
    for (int i = 0; i < chainLength; ++i) {
      x = LcgStep(x);
      sum += LcgOutput(x);
    }
    benchmark::DoNotOptimize(sum);
  }
}

// The same steps through the program's NextRandom, the state going through memory each call.
void NextRandomCalls(benchmark::State& state) {
  for (auto _ : state) {
    SeedRandom(1);
    std::int32_t sum = 0;
    for (int i = 0; i < chainLength; ++i) {
      sum += NextRandom();
    }
    benchmark::DoNotOptimize(sum);
  }
}

template <void (*run)(LoadSeries&, std::int16_t, std::int16_t, std::int16_t)>
void Run(benchmark::State& state) {
  LoadSeries series{};
  for (auto _ : state) {
    SeedRandom(1);
    run(series, 20, 10, 100);
    benchmark::DoNotOptimize(series.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(SerialChain)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(NextRandomCalls)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(Run<&RunSimulation>)
    ->Name("RunSimulation")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(Run<&RunSimulationPlain>)
    ->Name("RunSimulationPlain")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

void RunBaseline(LoadSeries& series, std::int16_t cull, std::int16_t mutation, std::int16_t crossover) {
  RunSimulationFast(RunPath::baseline, series, cull, mutation, crossover);
}
BENCHMARK(Run<&RunBaseline>)
    ->Name("RunSimulationBaseline")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

void RunAvx2(LoadSeries& series, std::int16_t cull, std::int16_t mutation, std::int16_t crossover) {
  RunSimulationFast(RunPath::avx2, series, cull, mutation, crossover);
}
void Avx2(benchmark::State& state) {
  if (!Avx2Available()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  Run<&RunAvx2>(state);
}
BENCHMARK(Avx2)->Name("RunSimulationAvx2")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// The same run from a different seed each time, as a sweep makes them: the processor cannot learn
// where one seed's redraws fall, as it partly does when seed 1 repeats.
template <RunPath path>
void ManySeeds(benchmark::State& state) {
  if (path == RunPath::avx2 && !Avx2Available()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  LoadSeries series{};
  std::uint16_t seed = 0;
  for (auto _ : state) {
    SeedRandom(seed++);
    RunSimulationFast(path, series, 20, 10, 100);
    benchmark::DoNotOptimize(series.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ManySeeds<RunPath::avx2>)
    ->Name("RunSimulationAvx2ManySeeds")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(ManySeeds<RunPath::baseline>)
    ->Name("RunSimulationBaselineManySeeds")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// Keeps each benchmark's median (or its single time without repetitions) for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[name] = run.GetAdjustedRealTime();
        fromMedian[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !fromMedian[name]) {
        medians[name] = run.GetAdjustedRealTime();
      }
    }
  }

  void PrintRatios() const {
    const auto chain = medians.find("SerialChain");
    if (chain == medians.end()) {
      return;
    }
    for (const auto& [name, time] : medians) {
      if (name != "SerialChain") {
        std::printf("%-32s %9.1f us  %5.3fx the serial chain (%.1f us)\n", name.c_str(), time,
                    time / chain->second, chain->second);
      }
    }
  }

 private:
  std::map<std::string, double> medians;
  std::map<std::string, bool> fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
