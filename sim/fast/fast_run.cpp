// The fast run: every child's draws first (child_draws.h), then the generations bred from
// them. Genomes are 16-bit values (gene j is bit j), which makes a child two byte picks and an
// exclusive or; the plain operations in simulation.cpp are the model.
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

// Keeps GCC's vectorizer off a loop that is fastest as plain scalar code (clang leaves it be).
#if defined(__GNUC__) && !defined(__clang__)
#define TARNWICK_SCALAR __attribute__((optimize("no-tree-vectorize")))
#else
#define TARNWICK_SCALAR
#endif

// The load of a generation whose weight sums add up to `sum`, rounded as MeanFitness and the run
// round it: the product with the single-precision 0.01 (meanFactor), then 1 minus it.
inline float LoadOfSum(std::int32_t sum) {
  const float mean =
      static_cast<float>(static_cast<double>(sum) / runFitnessDivisor * static_cast<double>(meanFactor));
  return static_cast<float>(1.0 - static_cast<double>(mean));
}

// Genes 0-7 from the first parent, 8-15 from the second, then the flips. Plain scalar code is the
// fastest form; GCC's vectorizer would pack pairs of children, slower, so it is kept out.
TARNWICK_SCALAR void BreedChildren(const ChildDraws& draws, int from, const std::uint16_t* sorted,
                                   std::uint16_t* children) {
  const std::uint8_t* first = draws.first + from;
  const std::uint8_t* second = draws.second + from;
  const std::uint16_t* flips = draws.flips + from;
#pragma GCC unroll 4
  for (int i = 0; i < populationSize; ++i) {
    const std::uint32_t crossed = (sorted[first[i]] & 0x00FFu) | (sorted[second[i]] & 0xFF00u);
    children[i] = static_cast<std::uint16_t>(crossed ^ flips[i]);
  }
}

// The sum of a generation's weight sums, 8 genomes a step: each taken less 2^15 as a signed word,
// so that pairs of them add up in 32 bits.
std::int32_t SumOfGenomes(const std::uint16_t* genomes) {
  constexpr int vectors = populationSize / 8;
  const __m128i bias = _mm_set1_epi16(static_cast<std::int16_t>(0x8000));
  __m128i sums = _mm_setzero_si128();
  for (int v = 0; v < vectors; ++v) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(genomes + 8 * v));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_xor_si128(words, bias), _mm_set1_epi16(1)));
  }
  alignas(16) std::int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
  std::int32_t sum = lanes[0] + lanes[1] + lanes[2] + lanes[3] + vectors * 8 * 32768;
  for (int i = vectors * 8; i < populationSize; ++i) {
    sum += genomes[i];
  }
  return sum;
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
constexpr int batchGenerations = 4;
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
  std::uint16_t sorted[populationSize];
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
    BreedChildren(draws, from, sorted, genomes);
    sum = SumOfGenomes(genomes);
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
