// Each build of the genome sort, a test each, against std::sort, on populations shaped like the run's
// (crowded high bytes, many equal values), on populations of two values and on the edges: all equal, the
// padding value, zero.
#include "sim/fast/genome_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sim/fast/fast_run.h"
#include "sim/fast/vector_builds_test.h"
#include "sim/simulation.h"

namespace {

class SortGenomes : public OnVectorBuild<BuildOf<SortGenomesFunction>> {};

TEST_P(SortGenomes, AscendingLikeStdSort) {
  const SortGenomesFunction sort = GetParam().function;
  std::mt19937 random(2024);
  const auto anyValue = [&] { return static_cast<std::uint16_t>(random()); };
  const auto crowded = [&] { return static_cast<std::uint16_t>(0xFF00 | (random() % 8)); };
  const auto fewValues = [&] { return static_cast<std::uint16_t>((random() % 3) * 0x7FFF); };
  const auto nearIntact = [&] { return static_cast<std::uint16_t>(0xFFFF ^ (1u << (random() % geneCount))); };
  for (int round = 0; round < 400; ++round) {
    std::uint16_t genomes[populationSize];
    for (std::uint16_t& genome : genomes) {
      switch (round % 4) {
        case 0:
          genome = anyValue();
          break;
        case 1:
          genome = crowded();
          break;
        case 2:
          genome = fewValues();
          break;
        default:
          genome = nearIntact();
          break;
      }
    }
    std::vector<std::uint16_t> expected(genomes, genomes + populationSize);
    std::sort(expected.begin(), expected.end());
    std::uint16_t sorted[populationSize];
    sort(genomes, sorted);
    ASSERT_EQ(std::vector<std::uint16_t>(sorted, sorted + populationSize), expected) << "round " << round;
  }
}

// Populations of two values: a sorting network that orders every such population orders all of
// them. Each pair sits on an edge of a build: the bias of the signed SSE2 lanes, the padding value
// inside the population, the extremes, neighbours.
TEST_P(SortGenomes, TwoValuesAnywhere) {
  const SortGenomesFunction sort = GetParam().function;
  const std::uint16_t pairs[][2] = {{0x7FFF, 0x8000}, {0xFFFE, 0xFFFF}, {0x0000, 0xFFFF}, {0x0000, 0x0001}};
  std::mt19937 random(7);
  for (const auto& [low, high] : pairs) {
    std::vector<std::vector<std::uint16_t>> populations;
    for (int place = 0; place < populationSize; ++place) {
      for (const auto& [many, one] : {std::pair{low, high}, std::pair{high, low}}) {
        std::vector<std::uint16_t> lone(populationSize, many);
        lone[place] = one;
        populations.push_back(lone);
      }
    }
    for (int round = 0; round < 300; ++round) {
      const auto highShare = static_cast<std::uint32_t>(random() % (populationSize + 1));
      std::vector<std::uint16_t> mixed(populationSize);
      for (std::uint16_t& genome : mixed) {
        genome = random() % populationSize < highShare ? high : low;
      }
      populations.push_back(mixed);
    }
    for (const std::vector<std::uint16_t>& genomes : populations) {
      std::vector<std::uint16_t> expected = genomes;
      std::sort(expected.begin(), expected.end());
      std::vector<std::uint16_t> sorted(populationSize);
      sort(genomes.data(), sorted.data());
      ASSERT_EQ(sorted, expected) << "values " << low << " and " << high;
    }
  }
}

TEST_P(SortGenomes, UniformPopulations) {
  const SortGenomesFunction sort = GetParam().function;
  for (std::uint16_t value : std::initializer_list<std::uint16_t>{0x0000, 0x0001, 0x8000, 0xFFFE, 0xFFFF}) {
    std::uint16_t genomes[populationSize];
    std::fill(genomes, genomes + populationSize, value);
    genomes[17] = 0x1234;
    std::uint16_t sorted[populationSize];
    sort(genomes, sorted);
    const std::uint16_t lone = 0x1234;
    EXPECT_EQ(sorted[value < lone ? populationSize - 1 : 0], lone) << "value " << value;
    EXPECT_EQ(std::count(sorted, sorted + populationSize, value), populationSize - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, SortGenomes,
                         ::testing::Values(SortGenomes::ParamType{kSse2Build, &SortGenomesSse2},
                                           SortGenomes::ParamType{kAvx2Build, &SortGenomesAvx2}),
                         kBuildName);

}  // namespace
