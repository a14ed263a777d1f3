// The generation cycle's operations and the known facts of whole series, on the plain run and on
// RunSimulation. The golden table is in simulation_golden_test.cpp.
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "sim/random.h"
#include "sim/random_state.h"
#include "sim/step_count.h"

namespace {

// Checks the model from two sides: whole runs, compared by bit pattern through SeededRun, and
// single operations called directly on this thread's Simulation() state. The parameterized tests
// run once for each form of the run, so a fact stated there binds both. The other tests share that
// state with whatever ran before them, so they first set the fields they depend on. Breeding is
// checked by drawing the same random numbers again, which makes the order of draws part of what is
// held fixed.
constexpr std::uint32_t twoToMinus16Bits = 0x37800000;  // 1.52587890625e-05
constexpr std::uint32_t oneBits = 0x3F800000;

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The run does not seed, so the seed is set here just before it. Tests that drop the returned
// series still use the call for what it leaves behind: the generator state and the Simulation()
// fields.
LoadSeries SeededRun(RunFunction run, std::uint16_t seed, std::int16_t cull, std::int16_t mutation,
                     std::int16_t crossover) {
  LoadSeries series{};
  SeedRandom(seed);
  run(series, cull, mutation, crossover);
  return series;
}

// Gives record `position` genes that spell its position in each half, so a child's halves name
// the parents they came from.
void SpellPositions() {
  for (std::int16_t i = 0; i < populationSize; ++i) {
    for (std::int16_t k = 0; k < geneCount; ++k) {
      // Position 37 is 0b100101, so genes 0, 2 and 5 are 1, and 8, 10 and 13 again. Positions stop
      // at 99 and fit in eight bits.
      Simulation().Population[i].genes[k] = static_cast<std::int16_t>((i >> (k % 8)) & 1);
    }
    Simulation().Population[i].fitness = static_cast<float>(i);
  }
}

// Reads eight genes from first on, lowest bit first, so first is 0 or 8. Genes of 0 and 1 give 0
// to 255.
std::int16_t HalfValue(const Individual& individual, std::int16_t first) {
  std::int16_t value = 0;
  for (std::int16_t k = 0; k < 8; ++k) {
    value = static_cast<std::int16_t>(value | (individual.genes[first + k] << k));
  }
  return value;
}

// The whole series facts hold for the plain run and for the one the program calls.
struct NamedRun {
  const char* name;
  RunFunction run;
};
void PrintTo(const NamedRun& r, std::ostream* os) { *os << r.name; }

class SeriesFacts : public ::testing::TestWithParam<NamedRun> {};

// Without mutation the children of intact parents are intact, so fitness stays at 65535/65536 and
// the load, 1 minus the mean, at 2^-16.
TEST_P(SeriesFacts, MutationZeroLeavesTheLoadAtTwoToMinus16) {
  for (std::uint16_t seed : std::initializer_list<std::uint16_t>{0, 1, 4242, 65535}) {
    const LoadSeries series = SeededRun(GetParam().run, seed, 20, 0, 100);
    for (std::size_t g = 0; g < series.size(); ++g) {
      ASSERT_EQ(Bits(series[g]), twoToMinus16Bits) << "seed " << seed << " generation " << g;
    }
  }
}

// Every gene flips at each breeding: generation 0 is all ones, generation 1 all zeros with load 1,
// generation 2 all ones again. The choice of parents makes no difference, so the seed does not
// matter.
TEST_P(SeriesFacts, MutationHundredAlternatesBetweenIntactAndDead) {
  for (std::uint16_t seed : std::initializer_list<std::uint16_t>{0, 1, 4242, 65535}) {
    const LoadSeries series = SeededRun(GetParam().run, seed, 20, 100, 100);
    for (std::size_t g = 0; g < series.size(); ++g) {
      ASSERT_EQ(Bits(series[g]), g % 2 == 0 ? twoToMinus16Bits : oneBits)
          << "seed " << seed << " generation " << g;
    }
  }
}

TEST_P(SeriesFacts, EntryZeroIsTheIntactLoadForEveryPercentage) {
  for (std::int16_t mutation = 0; mutation <= 100; ++mutation) {
    const LoadSeries series =
        SeededRun(GetParam().run, static_cast<std::uint16_t>(mutation * 97), 20, mutation, 100);
    ASSERT_EQ(Bits(series[0]), twoToMinus16Bits) << "mutation " << mutation;
  }
}

TEST_P(SeriesFacts, SeedOneExperimentEntries) {
  const LoadSeries series = SeededRun(GetParam().run, 1, 20, 10, 100);
  EXPECT_EQ(Bits(series[1]), 0x3D603DD0u);   // 0.05474644899368286
  EXPECT_EQ(Bits(series[99]), 0x3E53422Cu);  // 0.20630711317062378
}

// The second run starts from the state the first left in Simulation(), so equality also shows that
// nothing of an earlier run carries over.
TEST_P(SeriesFacts, SameSeedSameSeries) {
  const LoadSeries first = SeededRun(GetParam().run, 31337, 20, 7, 100);
  const LoadSeries second = SeededRun(GetParam().run, 31337, 20, 7, 100);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, SeededRun(GetParam().run, 31338, 20, 7, 100)) << "the seed must matter";
}

TEST_P(SeriesFacts, LeavesGenerationAtHundredAndTheDivisorSet) {
  // Cleared first, since an earlier run on this thread leaves the expected values behind and the
  // checks would pass without this run setting anything.
  Simulation().generation = 0;
  Simulation().fitnessDivisor = 0;
  SeededRun(GetParam().run, 5, 20, 10, 100);
  EXPECT_EQ(Simulation().generation, generationCount);
  EXPECT_EQ(Simulation().fitnessDivisor, 65536);
}

// Replays the draws a run must make, child by child, without breeding anything, and returns how
// many RandomBelow calls that took and the generator state it ended in.
std::pair<std::int64_t, std::uint32_t> ReplayDraws(std::uint16_t seed, std::int16_t cull,
                                                   std::int16_t crossover) {
  SeedRandom(seed);
  std::int64_t calls = 0;
  for (int child = 0; child < populationSize * generationCount; ++child) {
    bool crossed = true;
    // At 100 percent or more no decision is drawn and the child is crossed. Below that each child
    // costs one decision draw, even at 0 or less, where the answer is always no.
    if (crossover < hundredPercent) {
      crossed = RandomBelow(hundredPercent) < crossover;
      ++calls;
    }
    RandomBelow(static_cast<std::int16_t>(populationSize - cull));
    ++calls;
    if (crossed) {
      RandomBelow(static_cast<std::int16_t>(populationSize - cull));
      ++calls;
    }
    // One draw per gene whatever the mutation percentage, which is why this function does not take
    // it.
    for (int k = 0; k < geneCount; ++k) {
      RandomBelow(hundredPercent);
    }
    calls += geneCount;
  }
  return {calls, RandomState()};
}

TEST_P(SeriesFacts, DrawsFollowTheBreedingOrder) {
  struct Case {
    std::uint16_t seed;
    std::int16_t cull, mutation, crossover;
    std::int64_t calls;  // -1: depends on the crossover decisions
  };
  // At crossover 100 a child takes 2 parent and 16 gene draws; at 0 or -5 it takes 1 decision, 1
  // parent and 16 gene draws. Both make 18, times 10000 children 180000. At 37 percent a child
  // takes 19 when crossed, 18 when not. Cull 99 leaves one possible parent, yet it is still drawn.
  const Case cases[] = {
      {1, 20, 10, 100, 180000}, {1, 20, 55, 100, 180000},  {999, 0, 10, 0, 180000},
      {999, 50, 3, 37, -1},     {12, 99, 20, 100, 180000}, {12, 20, 10, -5, 180000},
  };
  for (const Case& c : cases) {
    const auto [calls, expectedState] = ReplayDraws(c.seed, c.cull, c.crossover);
    if (c.calls >= 0) {
      EXPECT_EQ(calls, c.calls);
    }
    SeededRun(GetParam().run, c.seed, c.cull, c.mutation, c.crossover);
    EXPECT_EQ(RandomState(), expectedState)
        << "seed " << c.seed << " cull " << c.cull << " crossover " << c.crossover;
  }
}

// The count exceeds the 180000 RandomBelow calls by 369, so calls and generator steps are not one
// to one. Mutation decides what a draw means, not whether it is made, so the three percentages
// agree.
TEST_P(SeriesFacts, ExperimentRunConsumes180369OutputsAfterSeedOne) {
  for (std::int16_t mutation : std::initializer_list<std::int16_t>{0, 10, 100}) {
    SeededRun(GetParam().run, 1, 20, mutation, 100);
    EXPECT_EQ(StepsBetween(1, RandomState(), 200000), 180369) << "mutation " << mutation;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SeriesFacts,
                         ::testing::Values(NamedRun{"plain", &RunSimulationPlain},
                                           NamedRun{"program", &RunSimulation}),
                         [](const auto& test) { return std::string(test.param.name); });

// A gene adds 2^j only when it is exactly 1. In the case with 2, -1 and 3, gene 2 alone counts,
// giving 4; testing for nonzero, or multiplying gene by weight, would give another sum.
TEST(WeightSum, CountsOnlyGenesEqualToOne) {
  struct Case {
    std::vector<std::int16_t> genes;
    std::int32_t sum;
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 65535},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 32768},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {{0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 2 + 8 + 4096},
      {{2, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 4},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    std::copy(c.genes.begin(), c.genes.end(), Simulation().Population[37].genes);
    EXPECT_EQ(WeightSum(37), c.sum);
  }
}

TEST(ComputeFitness, IsTheWeightSumOver65536) {
  // The divisor is module state that a run sets; a direct call needs it set here.
  Simulation().fitnessDivisor = 65536;
  InitPopulation();
  Simulation().Population[3].genes[15] = 0;
  std::fill(std::begin(Simulation().Population[4].genes), std::end(Simulation().Population[4].genes),
            std::int16_t{0});
  ComputeFitness();
  EXPECT_EQ(Simulation().Population[0].fitness, 65535.0f / 65536.0f);
  EXPECT_EQ(Simulation().Population[3].fitness, 32767.0f / 65536.0f);
  EXPECT_EQ(Bits(Simulation().Population[4].fitness), 0u);
}

TEST(MeanFitness, IsAProductWithSinglePrecisionHundredth) {
  // 409624 / 65536 in all: 99 records of 4096 and one of 4120.
  for (Individual& individual : Simulation().Population) {
    individual.fitness = 4096.0f / 65536.0f;
  }
  Simulation().Population[50].fitness = 4120.0f / 65536.0f;
  const float mean = MeanFitness();
  EXPECT_EQ(Bits(mean), 0x3D8001EBu);  // a quotient by 100 gives 0x3D8001EC
  EXPECT_EQ(Bits(static_cast<float>(1.0 - static_cast<double>(mean))), 0x3F6FFFC3u);
}

TEST(MeanFitness, DeadPopulationHasLoadOne) {
  for (Individual& individual : Simulation().Population) {
    individual.fitness = 0.0f;
  }
  EXPECT_EQ(Bits(MeanFitness()), 0u);
}

TEST(SortByFitness, IsAscendingAndKeepsEqualRecordsInOrder) {
  // Fitness values that do not follow from the genes: gene 0..6 carry each record's entry order.
  const std::vector<std::vector<float>> tables = {
      {0.5f, 0.25f, 0.5f, 0.25f, 0.75f, 0.25f, 0.0f, 0.5f},
      {0.3f, 0.3f, 0.3f, 0.3f},
      {0.9f, 0.8f, 0.7f, 0.6f, 0.6f, 0.7f, 0.8f, 0.9f},
      {0.1f, 0.2f, 0.3f, 0.1f},
  };
  for (const std::vector<float>& head : tables) {
    std::vector<std::pair<float, int>> expected;
    for (std::int16_t i = 0; i < populationSize; ++i) {
      Individual& individual = Simulation().Population[i];
      // The records after the table's head all tie at 0.5 too, so ties span the whole array.
      individual.fitness = i < static_cast<std::int16_t>(head.size()) ? head[i] : 0.5f;
      for (std::int16_t k = 0; k < geneCount; ++k) {
        individual.genes[k] = static_cast<std::int16_t>((i >> k) & 1);
      }
      expected.emplace_back(individual.fitness, i);
    }
    // The reference is a stable sort on fitness alone. For the first table it puts entry 6 first,
    // then 1, 3 and 5, then 0, 2, 7 and 8 to 99 at 0.5, and 4 last.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    SortByFitness();
    for (std::int16_t i = 0; i < populationSize; ++i) {
      const Individual& individual = Simulation().Population[i];
      int order = 0;
      for (std::int16_t k = 0; k < geneCount; ++k) {
        order |= individual.genes[k] << k;
      }
      ASSERT_EQ(individual.fitness, expected[i].first) << "position " << i;
      ASSERT_EQ(order, expected[i].second) << "position " << i << ": genes moved without fitness";
    }
  }
}

// Mutation 0 keeps the halves readable. Later children must still see the parents' genes as they
// were before breeding, so writing children straight into Population would break the match.
TEST(BreedGeneration, TakesHalvesFromParentsAboveTheCull) {
  for (std::int16_t cull : std::initializer_list<std::int16_t>{0, 20, 99}) {
    SpellPositions();
    SeedRandom(77);
    BreedGeneration(cull, 0, 100);
    // The parents drawn again from the same stream: first, then second, then 16 mutation draws.
    SeedRandom(77);
    for (std::int16_t i = 0; i < populationSize; ++i) {
      // The first cull records are never parents: at cull 20 a draw of 0 to 79 becomes position 20
      // to 99, and at cull 99 both parents are record 99.
      const auto parents = static_cast<std::int16_t>(populationSize - cull);
      const std::int16_t p1 = static_cast<std::int16_t>(cull + RandomBelow(parents));
      const std::int16_t p2 = static_cast<std::int16_t>(cull + RandomBelow(parents));
      for (int k = 0; k < geneCount; ++k) {
        RandomBelow(hundredPercent);
      }
      const Individual& child = Simulation().Population[i];
      ASSERT_EQ(HalfValue(child, 0), p1) << "child " << i << " cull " << cull;
      ASSERT_EQ(HalfValue(child, 8), p2) << "child " << i << " cull " << cull;
      ASSERT_EQ(child.fitness, static_cast<float>(i)) << "breeding must not touch fitness";
    }
  }
}

TEST(BreedGeneration, UncrossedChildCopiesOneParentAndFullMutationFlipsAll) {
  SpellPositions();
  SeedRandom(3);
  BreedGeneration(20, 100, 0);
  for (std::int16_t i = 0; i < populationSize; ++i) {
    const Individual& child = Simulation().Population[i];
    // Full mutation inverted each gene, and XOR with 0xFF undoes it: a half from parent 37 (0x25)
    // reads 0xDA, which turns back into 0x25.
    const std::int16_t low = static_cast<std::int16_t>(HalfValue(child, 0) ^ 0xFF);
    const std::int16_t high = static_cast<std::int16_t>(HalfValue(child, 8) ^ 0xFF);
    EXPECT_EQ(low, high) << "child " << i;
    EXPECT_GE(low, 20) << "child " << i;
    EXPECT_LT(low, populationSize) << "child " << i;
  }
}

// The fitness is overwritten with one value, so the positions spelled in the genes are the only
// sign of a swap between equals.
TEST(SortByFitness, MovesNothingWhenAllAreEqual) {
  SpellPositions();
  for (Individual& individual : Simulation().Population) {
    individual.fitness = 65535.0f / 65536.0f;
  }
  SortByFitness();
  for (std::int16_t i = 0; i < populationSize; ++i) {
    EXPECT_EQ(HalfValue(Simulation().Population[i], 0), i);
  }
}

}  // namespace
