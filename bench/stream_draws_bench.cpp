// Times the two parts of a decision run's draws (crossover 37, the experiment's cull and mutation) on
// each build: the stream marks alone, over as many outputs as a run marks, and the whole of
// DrawChildrenFromMarks, marks and walk, for a run's children from a new state each time. The walk's
// share is the difference; the draws' correctness is left to their tests.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/run_path_skip.h"
#include "sim/fast/child_draws.h"
#include "sim/fast/fast_run.h"
#include "sim/fast/stream_marks.h"

namespace {

constexpr std::int16_t cull = 20;
constexpr std::int16_t mutation = 10;
constexpr std::int16_t crossover = 37;
// The stretches a run's 10,000 children at crossover 37 take, about 184,000 outputs.
constexpr int stretches = 45;
const MarkRules markRules(cull, mutation, crossover);
const DrawRules drawRules(cull, mutation, crossover);

void Marks(benchmark::State& state, RunPath path, MakeMarksFunction make) {
  if (SkipUnavailable(state, path)) return;
  const auto marks = std::make_unique<StreamMarks>();
  std::uint32_t start = 1;
  for (auto _ : state) {
    for (int s = 0; s < stretches; ++s) {
      make(start + static_cast<std::uint32_t>(s), markRules, StreamMarks::capacity, *marks);
      benchmark::ClobberMemory();
    }
    ++start;
  }
}

void MarksAndWalk(benchmark::State& state, RunPath path, MakeMarksFunction make) {
  if (SkipUnavailable(state, path)) return;
  const auto draws = std::make_unique<ChildDraws>();
  std::uint32_t start = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawChildrenFromMarks(make, start++, drawRules, runChildren, *draws));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK_CAPTURE(Marks, Avx2, RunPath::Avx2, &MakeMarksAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MarksAndWalk, Avx2, RunPath::Avx2, &MakeMarksAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Marks, Sse2, RunPath::Baseline, &MakeMarksSse2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MarksAndWalk, Sse2, RunPath::Baseline, &MakeMarksSse2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
