// One experiment run in WebAssembly, timed on the engine's clock: the browser build's figure beside
// the native tarnwick_bench_sim. Prints the median of 7 rounds of 200 runs from fresh seeds.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "sim/random.h"
#include "sim/simulation.h"

int main() {
  std::array<double, 7> perRun{};
  LoadSeries series{};
  float sink = 0;
  for (double& t : perRun) {
    const double start = emscripten_get_now();
    for (int seed = 1; seed <= 200; ++seed) {
      SeedRandom(static_cast<std::uint16_t>(seed));
      RunSimulation(series, 20, 10, 100);
      sink += series[99];
    }
    t = (emscripten_get_now() - start) / 200.0;
  }
  std::sort(perRun.begin(), perRun.end());
  std::printf("one run (cull 20, mutation 10, crossover 100): median %.1f us over 7 rounds (checksum %g)\n",
              perRun[3] * 1000.0, static_cast<double>(sink));
  return 0;
}
