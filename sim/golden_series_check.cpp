// The golden series outside GoogleTest, for builds that have none (the browser build runs it in
// Node): every row of the table through the program's run, bit for bit. Exit status 0 when all
// match; the first difference is printed.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "sim/random.h"
#include "sim/simulation.h"

namespace {

struct GoldenSeries {
  std::uint16_t seed;
  std::int16_t cull, mutation, crossover;
  std::uint32_t bits[100];
};

const GoldenSeries goldenTable[] = {
#include "sim/golden_series.inc"
};

using RunFunction = void (*)(LoadSeries&, std::int16_t, std::int16_t, std::int16_t);

bool Matches(const char* name, RunFunction run) {
  for (const GoldenSeries& golden : goldenTable) {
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
  std::printf("%s: %zu golden series match\n", name, std::size(goldenTable));
  return true;
}

}  // namespace

int main() {
  const bool plain = Matches("plain run", &RunSimulationPlain);
  const bool program = Matches("program's run", &RunSimulation);
  return plain && program ? 0 : 1;
}
