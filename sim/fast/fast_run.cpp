// The fast run: every child's draws first (child_draws.h), then the 100 generations bred from
// them. Genomes are 16-bit values (gene j is bit j), which makes a child two byte picks and an
// exclusive or; the plain operations in simulation.cpp are the model.
#include "sim/fast/fast_run.h"

#include <emmintrin.h>  // SSE2, part of every x86-64 processor

#include <cpuid.h>

#include <algorithm>

#include "sim/fast/child_draws.h"
#include "sim/fast/genome_sort.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

constexpr std::uint16_t intactGenome = 0xFFFF;

// Keeps GCC's vectorizer off a loop that is fastest as plain scalar code (clang leaves it be).
#if defined(__GNUC__) && !defined(__clang__)
#define TARNWICK_SCALAR __attribute__((optimize("no-tree-vectorize")))
#else
#define TARNWICK_SCALAR
#endif

struct Build {
  DrawChildrenFunction drawCrossed;
  MakeMarksFunction makeMarks;
  SortGenomesFunction sort;
};

// The load of a generation whose weight sums add up to `sum`, rounded as MeanFitness and the run
// round it: the product with the single-precision 0.01, then 1 minus it.
inline float LoadOfSum(std::int32_t sum) {
  const float mean = static_cast<float>(static_cast<double>(sum) / 65536.0 * static_cast<double>(0.01f));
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
    state.Population[i].fitness = static_cast<float>(parents[i] / 65536.0);
  }
  state.fitnessDivisor = 65536;
  state.generation = generationCount;
}

// When every child is crossed the draws are made a few generations at a time, so that they stay
// in the nearest cache; the walk over the stream marks of the other runs draws the whole run at once.
constexpr int batchGenerations = 4;
static_assert(generationCount % batchGenerations == 0);

void RunFast(const Build& build, LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
             std::int16_t crossoverPercent) {
  const DrawRules rules(cullCount, mutationPercent, crossoverPercent);
  const bool batched = crossoverPercent >= 100;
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

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

namespace {

// The processor's word on AVX-512 F, BW and VL, and the operating system's: XCR0 must show the
// SSE, AVX, opmask and both halves of the upper 512-bit state saved, or the registers are not kept
// across a switch of tasks.
bool ReadAvx512Support() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0) {
    return false;
  }
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
    return false;
  }
  constexpr unsigned wanted = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
  if ((b & wanted) != wanted) {
    return false;
  }
  unsigned low, high;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  constexpr unsigned saved = 0x02 | 0x04 | 0x20 | 0x40 | 0x80;
  return (low & saved) == saved;
}

}  // namespace

bool Avx512Available() {
  static const bool available = ReadAvx512Support();
  return available;
}

// The 512-bit marks have not yet run on a processor that has them: the tests check them wherever
// one does, and the program takes them only once they have passed there.
RunPath FastestPath() { return Avx2Available() ? RunPath::avx2 : RunPath::baseline; }

void RunSimulationFast(RunPath path, LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                       std::int16_t crossoverPercent) {
  static constexpr Build avx2{&DrawCrossedChildrenAvx2, &MakeMarksAvx2, &SortGenomesAvx2};
  static constexpr Build baseline{&DrawCrossedChildrenSse2, &MakeMarksSse2, &SortGenomesSse2};
  static constexpr Build avx512{&DrawCrossedChildrenAvx2, &MakeMarksAvx512, &SortGenomesAvx2};
  const Build& build = path == RunPath::avx512 ? avx512 : path == RunPath::avx2 ? avx2 : baseline;
  RunFast(build, series, cullCount, mutationPercent, crossoverPercent);
}
