// One experiment run in WebAssembly, timed on the engine's clock (performance.now() in a browser):
// the browser build's figures beside the native tarnwick_bench_sim. For the fast form (the program's
// run, its SSE2 build as WebAssembly SIMD) at crossover 100 and 37 and for the plain model, prints
// the median over 7 rounds of the time per run, each round from fresh seeds, as
// tarnwick_bench_sim's ManySeeds figures are made. Runs under node and in a page (web_run_chromium.js).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "sim/random.h"
#include "sim/simulation.h"

namespace {

void Time(const char* name, RunFunction run, std::int16_t crossover, int runsPerRound) {
  std::array<double, 7> perRun{};
  LoadSeries series{};
  float sink = 0;
  int seed = 1;
  for (double& t : perRun) {
    const double start = emscripten_get_now();
    for (int i = 0; i < runsPerRound; ++i) {
      SeedRandom(static_cast<std::uint16_t>(seed++));
      run(series, 20, 10, crossover);
      sink += series[99];
    }
    t = (emscripten_get_now() - start) / runsPerRound;
  }
  std::sort(perRun.begin(), perRun.end());
  std::printf(
      "%s, crossover %d: median %.1f us a run over 7 rounds of %d (min %.1f, max %.1f; checksum %g)\n", name,
      crossover, perRun[3] * 1000.0, runsPerRound, perRun[0] * 1000.0, perRun[6] * 1000.0,
      static_cast<double>(sink));
}

}  // namespace

int main() {
  Time("fast run", &RunSimulation, 100, 400);
  Time("fast run", &RunSimulation, 37, 400);
  Time("plain run", &RunSimulationPlain, 100, 20);
  return 0;
}
