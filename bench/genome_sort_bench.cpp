// Times the genome sort's two builds and std::sort on a batch of populations shaped like a run's
// (crowded high bytes, many equal values); the sort's correctness is left to its tests.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/run_path_skip.h"
#include "sim/fast/fast_run.h"
#include "sim/fast/genome_sort.h"
#include "sim/simulation.h"

namespace {

// Enough populations that the branch predictor cannot learn std::sort's path through one of them.
constexpr int batchSize = 64;

std::vector<std::uint16_t> ShapedPopulations() {
  std::mt19937 random(2024);
  std::vector<std::uint16_t> genomes(batchSize * populationSize);
  for (std::uint16_t& genome : genomes) {
    const std::uint32_t lost = random() % 4 == 0 ? 1u << (random() % 16) : 0u;
    genome = static_cast<std::uint16_t>((0xFF00 | (random() % 64)) ^ lost);
  }
  return genomes;
}

template <class Sort>
void SortBatch(benchmark::State& state, Sort sort) {
  const std::vector<std::uint16_t> genomes = ShapedPopulations();
  std::uint16_t sorted[populationSize];
  for (auto _ : state) {
    for (int population = 0; population < batchSize; ++population) {
      sort(genomes.data() + population * populationSize, sorted);
      benchmark::DoNotOptimize(sorted);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * batchSize);
}

void Sse2(benchmark::State& state) { SortBatch(state, &SortGenomesSse2); }

void Avx2(benchmark::State& state) {
  if (SkipUnavailable(state, RunPath::Avx2)) return;
  SortBatch(state, &SortGenomesAvx2);
}

void StdSort(benchmark::State& state) {
  SortBatch(state, [](const std::uint16_t* genomes, std::uint16_t* sorted) {
    std::copy(genomes, genomes + populationSize, sorted);
    std::sort(sorted, sorted + populationSize);
  });
}

BENCHMARK(Sse2)->Name("SortGenomesSse2")->Unit(benchmark::kMicrosecond);
BENCHMARK(Avx2)->Name("SortGenomesAvx2")->Unit(benchmark::kMicrosecond);
BENCHMARK(StdSort)->Name("StdSort")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
