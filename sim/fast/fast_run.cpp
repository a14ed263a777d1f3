// The fast run: every child's draws first (child_draws.h), then the generations sorted and bred
// from them (genome_sort.h, breed.h). Genomes are 16-bit values (gene j is bit j), which makes a
// child two byte picks and an exclusive or; the plain operations in simulation.cpp are the model.
#include "sim/fast/fast_run.h"

#include <emmintrin.h>  // SSE2: every x86-64 processor; WebAssembly SIMD through emscripten's

#include <algorithm>

#include "sim/fast/child_draws.h"
#include "sim/fast/fast_builds.h"
#include "sim/fast/fast_limits.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

constexpr std::uint16_t intactGenome = (1u << geneCount) - 1;

// The load of a generation whose weight sums add up to `sum`, rounded as MeanFitness and the run
// round it: the product with the single-precision 0.01 (meanFactor), then 1 minus it.
inline float LoadOfSum(std::int32_t sum) {
  const float mean =
      static_cast<float>(static_cast<double>(sum) / runFitnessDivisor * static_cast<double>(meanFactor));
  return static_cast<float>(1.0 - static_cast<double>(mean));
}

// Leaves the module state as the plain run leaves it: the last children's genes beside the
// fitness of the generation they were bred from, sorted.
void StoreModuleState(const std::uint16_t* children, const std::uint16_t* parents) {
  SimulationState& state = Simulation();
  // Gene k of a genome is 1 exactly when its bit k is set: the bit compared with itself.
  const __m128i lowBits = _mm_setr_epi16(1 << 0, 1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 6, 1 << 7);
  const __m128i highBits = _mm_slli_epi16(lowBits, 8);
  for (int i = 0; i < populationSize; ++i) {
    const __m128i genome = _mm_set1_epi16(static_cast<std::int16_t>(children[i]));
    const __m128i low = _mm_srli_epi16(_mm_cmpeq_epi16(_mm_and_si128(genome, lowBits), lowBits), 15);
    const __m128i high = _mm_srli_epi16(_mm_cmpeq_epi16(_mm_and_si128(genome, highBits), highBits), 15);
    for (Individual* individual : {&state.Population[i], &state.Offspring[i]}) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(individual->genes), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(individual->genes + 8), high);
    }
    state.Population[i].fitness = static_cast<float>(parents[i] / static_cast<double>(runFitnessDivisor));
  }
  state.fitnessDivisor = runFitnessDivisor;
  state.generation = generationCount;
}

// When every child is crossed the draws are made a few generations at a time, so that they stay
// in the nearest cache; the walk over the stream marks of the other runs draws the whole run at once.
constexpr int batchGenerations = 10;
static_assert(generationCount % batchGenerations == 0);

void RunFast(const FastBuild& build, LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
             std::int16_t crossoverPercent) {
  const DrawRules rules(cullCount, mutationPercent, crossoverPercent);
  const bool batched = crossoverPercent >= hundredPercent;
  ChildDraws draws;
  std::uint32_t state = RandomState();
  if (!batched) {
    state = DrawChildrenFromMarks(build.makeMarks, state, rules, runChildren, draws);
  }
  std::uint16_t genomes[populationSize];
  std::uint16_t sorted[sortedCapacity] = {};
  std::fill(genomes, genomes + populationSize, intactGenome);
  std::int32_t sum = populationSize * intactGenome;
  for (int g = 0; g < generationCount; ++g) {
    int from = g * populationSize;
    if (batched) {
      if (g % batchGenerations == 0) {
        state = build.drawCrossed(state, rules, batchGenerations * populationSize, draws);
      }
      from = (g % batchGenerations) * populationSize;
    }
    series[g] = LoadOfSum(sum);
    build.sort(genomes, sorted);
    sum = build.breed(draws, from, cullCount, sorted, genomes);
  }
  StoreModuleState(genomes, sorted);
  SetRandomState(state);
}

}  // namespace

bool PathAvailable(RunPath path) {
  switch (path) {
    case RunPath::Avx2:
      return Avx2Available();
    case RunPath::Avx512:
      return Avx512Available();
    case RunPath::Baseline:
      break;
  }
  return true;
}

void RunSimulationFast(RunPath path, LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                       std::int16_t crossoverPercent) {
  RunFast(BuildOf(path), series, cullCount, mutationPercent, crossoverPercent);
}
