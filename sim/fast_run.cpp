// The fast run: every child's draws first (child_draws.h), then the 100 generations bred from
// them. Genomes are 16-bit values (gene j is bit j), which makes a child two byte picks and an
// exclusive or; the plain operations in simulation.cpp are the model.
#include "sim/fast_run.h"

#include <algorithm>

#include "sim/child_draws.h"
#include "sim/genome_sort.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

constexpr std::uint16_t intactGenome = 0xFFFF;

struct Build {
  DrawChildrenFunction drawCrossed;
  MakeOutputsFunction makeOutputs;
  SortGenomesFunction sort;
};

// The load of a generation whose weight sums add up to `sum`, rounded as MeanFitness and the run
// round it: the product with the single-precision 0.01, then 1 minus it.
inline float LoadOfSum(std::int32_t sum) {
  const float mean =
      static_cast<float>(static_cast<double>(sum) / 65536.0 * static_cast<double>(0.01f));
  return static_cast<float>(1.0 - static_cast<double>(mean));
}

// Genes 0-7 from the first parent, 8-15 from the second, then the flips. Returns the sum of the
// children's weight sums.
std::int32_t BreedChildren(const ChildDraws& draws, int from, const std::uint16_t* sorted,
                           std::uint16_t* children) {
  std::int32_t sum = 0;
  const std::uint8_t* first = draws.first + from;
  const std::uint8_t* second = draws.second + from;
  const std::uint16_t* flips = draws.flips + from;
#pragma GCC unroll 4
  for (int i = 0; i < populationSize; ++i) {
    const std::uint32_t crossed = (sorted[first[i]] & 0x00FFu) | (sorted[second[i]] & 0xFF00u);
    const std::uint32_t child = crossed ^ flips[i];
    children[i] = static_cast<std::uint16_t>(child);
    sum += static_cast<std::int32_t>(child);
  }
  return sum;
}

// Leaves the module state as the plain run leaves it: the last children's genes beside the
// fitness of the generation they were bred from, sorted.
void StoreModuleState(const std::uint16_t* children, const std::uint16_t* parents) {
  SimulationState& state = Simulation();
  for (int i = 0; i < populationSize; ++i) {
    for (int k = 0; k < geneCount; ++k) {
      const auto gene = static_cast<std::int16_t>((children[i] >> k) & 1);
      state.Population[i].genes[k] = gene;
      state.Offspring[i].genes[k] = gene;
    }
    state.Population[i].fitness = static_cast<float>(parents[i] / 65536.0);
  }
  state.fitnessDivisor = 65536;
  state.generation = generationCount;
}

// When every child is crossed the draws are made a few generations at a time, so that they stay
// in the nearest cache; the block stream of the other runs draws the whole run at once.
constexpr int batchGenerations = 4;
static_assert(generationCount % batchGenerations == 0);

void RunFast(const Build& build, LoadSeries& series, std::int16_t cullCount,
             std::int16_t mutationPercent, std::int16_t crossoverPercent) {
  const DrawRules rules(cullCount, mutationPercent, crossoverPercent);
  const bool batched = crossoverPercent >= 100;
  ChildDraws draws;
  std::uint32_t state = RandomState();
  if (!batched) {
    state = DrawChildrenFromBlocks(build.makeOutputs, state, rules, runChildren, draws);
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
    sum = BreedChildren(draws, from, sorted, genomes);
  }
  StoreModuleState(genomes, sorted);
  SetRandomState(state);
}

}  // namespace

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

void RunSimulationFast(RunPath path, LoadSeries& series, std::int16_t cullCount,
                       std::int16_t mutationPercent, std::int16_t crossoverPercent) {
  static constexpr Build avx2{&DrawCrossedChildrenAvx2, &MakeOutputsAvx2, &SortGenomesAvx2};
  static constexpr Build baseline{&DrawCrossedChildrenSse2, &MakeOutputsSse2, &SortGenomesSse2};
  RunFast(path == RunPath::avx2 ? avx2 : baseline, series, cullCount, mutationPercent,
          crossoverPercent);
}
