// Times one simulation run with the experiment's arguments against the bare serial generator chain
// that such a run consumes, and prints the ratio of their medians (or single times) in this run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/run_path_skip.h"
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

// The experiment's run, from seed 1 each time, or from a new seed each time as a sweep makes them:
// then the processor cannot learn where one seed's redraws fall, as it partly does when seed 1
// repeats.
// A crossover below 100 draws a decision for every child, which changes how many outputs it takes.
template <RunFunction run, bool newSeeds = false, std::int16_t crossover = 100>
void Run(benchmark::State& state) {
  LoadSeries series{};
  std::uint16_t seed = 1;
  for (auto _ : state) {
    SeedRandom(newSeeds ? seed++ : seed);
    run(series, 20, 10, crossover);
    benchmark::DoNotOptimize(series.data());
    benchmark::ClobberMemory();
  }
}

// The run on one of the fast builds.
template <RunPath path>
void RunOn(LoadSeries& series, std::int16_t cull, std::int16_t mutation, std::int16_t crossover) {
  RunSimulationFast(path, series, cull, mutation, crossover);
}

// Run on a fast build, skipped where the processor cannot take it.
template <RunPath path, bool newSeeds = false, std::int16_t crossover = 100>
void FastRun(benchmark::State& state) {
  if (SkipUnavailable(state, path)) return;
  Run<&RunOn<path>, newSeeds, crossover>(state);
}

// Every benchmark in microseconds, with the fastest repetition beside the median.
void Register(const std::string& name, void (*bench)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name.c_str(), bench)
      ->Unit(benchmark::kMicrosecond)
      ->ComputeStatistics("min", Fastest);
}

// RunSimulation<pathName>Crossover<c> over many seeds, for each crossover c in turn.
template <RunPath path, std::int16_t... crossovers>
void RegisterCrossovers(const std::string& pathName) {
  (Register("RunSimulation" + pathName + "Crossover" + std::to_string(crossovers),
            &FastRun<path, true, crossovers>),
   ...);
}

void RegisterAll() {
  Register("SerialChain", &SerialChain);
  Register("NextRandomCalls", &NextRandomCalls);
  Register("RunSimulation", &Run<&RunSimulation>);
  Register("RunSimulationPlain", &Run<&RunSimulationPlain>);
  Register("RunSimulationBaseline", &FastRun<RunPath::Baseline>);
  Register("RunSimulationAvx2", &FastRun<RunPath::Avx2>);
  Register("RunSimulationAvx2ManySeeds", &FastRun<RunPath::Avx2, true>);
  Register("RunSimulationBaselineManySeeds", &FastRun<RunPath::Baseline, true>);
  Register("RunSimulationAvx2Crossover37", &FastRun<RunPath::Avx2, true, 37>);
  Register("RunSimulationBaselineCrossover37", &FastRun<RunPath::Baseline, true, 37>);
  // The other crossovers that draw a decision: the share of children crossed sets how many
  // outputs a child takes, 18 or 19.
  RegisterCrossovers<RunPath::Avx2, 1, 10, 50, 90, 99>("Avx2");
  RegisterCrossovers<RunPath::Baseline, 1, 10, 50, 90, 99>("Baseline");
  Register("RunSimulationAvx512ManySeeds", &FastRun<RunPath::Avx512, true>);
  Register("RunSimulationAvx512Crossover37", &FastRun<RunPath::Avx512, true, 37>);
}

// Keeps each benchmark's median (or its single time without repetitions) for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        skipped[name] = run.error_message;
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        fromMedian[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !fromMedian[name]) {
        medians[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
  }

  void PrintRatios() const {
    const auto chain = medians.find("SerialChain");
    if (chain == medians.end()) {
      return;
    }
    // On a busy machine the processor time is the steadier ratio: time spent waiting for a core
    // is not the code's.
    for (const auto& [name, why] : skipped) {
      std::printf("%-32s skipped: %s\n", name.c_str(), why.c_str());
    }
    for (const auto& [name, time] : medians) {
      if (name != "SerialChain" && !skipped.contains(name)) {
        std::printf("%-32s %9.1f us  %5.3fx the serial chain (%.1f us); processor time %5.3fx\n",
                    name.c_str(), time.real, time.real / chain->second.real, chain->second.real,
                    time.cpu / chain->second.cpu);
      }
    }
  }

 private:
  struct Times {
    double real, cpu;
  };
  std::map<std::string, Times> medians;
  std::map<std::string, bool> fromMedian;
  std::map<std::string, std::string> skipped;  // a build this processor cannot take, and why
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RegisterAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
