// The golden series outside GoogleTest, for builds that have none (the browser build runs it in
// Node): every row of the table through the plain run, the fast run and the program's run, bit for
// bit; then the fast run against the plain one across seeds, percentages, culls and crossovers,
// series and generator state. Exit status 0 when all match; the first difference is printed.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "sim/fast/fast_run.h"
#include "sim/golden_series.h"
#include "sim/random.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

using golden_table::GoldenSeries;
using golden_table::kTable;

bool Matches(const char* name, RunFunction run) {
  for (const GoldenSeries& golden : kTable) {
    LoadSeries series{};
    SeedRandom(golden.seed);
    run(series, golden.cull, golden.mutation, golden.crossover);
    for (std::size_t g = 0; g < series.size(); ++g) {
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(series[g]);
      if (bits != golden.bits[g]) {
        std::printf("%s: seed %u cull %d mutation %d crossover %d generation %zu: 0x%08X, golden 0x%08X\n",
                    name, golden.seed, golden.cull, golden.mutation, golden.crossover, g, bits,
                    golden.bits[g]);
        return false;
      }
    }
  }
  std::printf("%s: %zu golden series match\n", name, std::size(kTable));
  return true;
}

void RunFastest(LoadSeries& series, std::int16_t cull, std::int16_t mutation, std::int16_t crossover) {
  RunSimulationFast(FastestPath(), series, cull, mutation, crossover);
}

struct Outcome {
  LoadSeries series{};
  std::uint32_t randomState = 0;
};

Outcome RunFrom(std::uint32_t start, RunFunction run, std::int16_t cull, std::int16_t mutation,
                std::int16_t crossover) {
  Outcome outcome;
  SetRandomState(start);
  run(outcome.series, cull, mutation, crossover);
  outcome.randomState = RandomState();
  return outcome;
}

// Every cull and crossover that takes a path of its own, with percentages out of range too.
bool FastMatchesPlainAcrossArguments() {
  int runs = 0;
  for (const std::int16_t cull : std::initializer_list<std::int16_t>{0, 20, 50, 99}) {
    for (const std::int16_t crossover : std::initializer_list<std::int16_t>{-1, 0, 37, 99, 100, 101}) {
      for (int k = 0; k < 12; ++k) {
        const std::uint32_t start = static_cast<std::uint32_t>(k * 2654435761u + cull * 40503u + crossover);
        const auto mutation = static_cast<std::int16_t>(k == 0    ? -5
                                                        : k == 11 ? 250
                                                                  : (k * 37 + cull + crossover) % 101);
        const Outcome plain = RunFrom(start, &RunSimulationPlain, cull, mutation, crossover);
        const Outcome fast = RunFrom(start, &RunFastest, cull, mutation, crossover);
        ++runs;
        for (std::size_t g = 0; g < plain.series.size(); ++g) {
          const std::uint32_t want = std::bit_cast<std::uint32_t>(plain.series[g]);
          const std::uint32_t got = std::bit_cast<std::uint32_t>(fast.series[g]);
          if (want != got || plain.randomState != fast.randomState) {
            std::printf(
                "fast run against plain: state %u cull %d mutation %d crossover %d generation %zu: "
                "0x%08X (state after %u), plain 0x%08X (state after %u)\n",
                start, cull, mutation, crossover, g, got, fast.randomState, want, plain.randomState);
            return false;
          }
        }
      }
    }
  }
  std::printf("fast run against plain: %d runs match\n", runs);
  return true;
}

}  // namespace

int main() {
  const bool plain = Matches("plain run", &RunSimulationPlain);
  const bool fast = Matches("fast run", &RunFastest);
  const bool program = Matches("program's run", &RunSimulation);
  const bool across = FastMatchesPlainAcrossArguments();
  return plain && fast && program && across ? 0 : 1;
}
