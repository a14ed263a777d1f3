// The runs behind the page's band, in a web worker: every seed's run at one mutation percentage
// (cull 20, crossover 100, as the window runs them), and the sweep's statistics over them, with
// the same code and the same text as tarnwick-sim sweep prints. The workers and the page's use of
// them are web/band.js's.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "experiment/run_arguments.h"
#include "experiment/statistics/load_statistics.h"
#include "sim/random.h"
#include "sim/simulation.h"

namespace {

// A run's late load: the mean of its loads from this generation to the last.
constexpr int kLateFrom = 50;

std::string Statistic(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

extern "C" {

// Runs seeds first to first + count - 1 at `percent` into out[g * count + i] (generation g of the
// run from seed first + i).
EMSCRIPTEN_KEEPALIVE void tw_band_runs(int percent, int first, int count, float* out) {
  LoadSeries series{};
  for (int i = 0; i < count; ++i) {
    SeedRandom(static_cast<std::uint16_t>(first + i));
    RunSimulation(series, kExperimentCullCount, static_cast<std::int16_t>(percent),
                  kExperimentCrossoverPercent);
    for (int g = 0; g < generationCount; ++g) out[g * count + i] = series[static_cast<std::size_t>(g)];
  }
}

// The sweep's CSV over `runs` runs laid out as tw_band_runs lays them, and each run's late load
// into late[i] (the mean in double, generations in order). The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tw_band_table(const float* loads, int runs, double* late) {
  static std::string csv;
  csv = "generation,mean,sd,min,p5,p25,median,p75,p95,max\n";
  const auto n = static_cast<std::size_t>(runs);
  for (int g = 0; g < generationCount; ++g) {
    const LoadStatistics s = Summarise(std::span<const float>(loads + static_cast<std::size_t>(g) * n, n));
    csv += std::to_string(g);
    for (double v : {s.mean, s.sd, s.min, s.p5, s.p25, s.median, s.p75, s.p95, s.max})
      csv += "," + Statistic(v);
    csv += "\n";
  }
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int g = kLateFrom; g < generationCount; ++g) sum += loads[static_cast<std::size_t>(g) * n + i];
    late[i] = sum / (generationCount - kLateFrom);
  }
  return csv.c_str();
}
}
