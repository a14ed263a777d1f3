// One fast run on a named build, for counting its instructions under callgrind
// (bench/count_instructions.sh): `tarnwick_run_once sse2|avx2|avx512 CROSSOVER [SEED]`, with the
// experiment's cull of 20 and mutation of 10. Prints the last load, so the run cannot be dropped.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/fast/fast_run.h"
#include "sim/random.h"
#include "sim/simulation.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s sse2|avx2|avx512 CROSSOVER [SEED]\n", argv[0]);
    return 2;
  }
  RunPath path = RunPath::Baseline;
  if (std::strcmp(argv[1], "avx2") == 0) {
    path = RunPath::Avx2;
  } else if (std::strcmp(argv[1], "avx512") == 0) {
    path = RunPath::Avx512;
  } else if (std::strcmp(argv[1], "sse2") != 0) {
    std::fprintf(stderr, "unknown build %s\n", argv[1]);
    return 2;
  }
  if (!PathAvailable(path)) {
    std::fprintf(stderr, "this processor cannot run the %s build\n", argv[1]);
    return 3;
  }
  const auto crossover = static_cast<std::int16_t>(std::atoi(argv[2]));
  SeedRandom(static_cast<std::uint16_t>(argc > 3 ? std::atoi(argv[3]) : 1));
  LoadSeries series{};
  RunSimulationFast(path, series, 20, 10, crossover);
  std::printf("%.9g\n", static_cast<double>(series[generationCount - 1]));
  return 0;
}
