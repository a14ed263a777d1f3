// Both builds of the genome sort against std::sort, on populations shaped like the run's (crowded
// high bytes, many equal values) and on the edges: all equal, the padding value, zero.
#include "sim/genome_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "sim/fast_run.h"
#include "sim/simulation.h"

namespace {

// Runs each available build of the sort on the same populations and holds the results to one
// expected order. The sorts are gathered here so that the AVX2 build joins only where the
// processor can execute it; elsewhere the tests cover the SSE2 build alone. The random test
// compares whole arrays with std::sort, the uniform one checks where a single odd value lands.
std::vector<SortGenomesFunction> Sorts() {
  std::vector<SortGenomesFunction> sorts{&SortGenomesSse2};
  if (Avx2Available()) {
    sorts.push_back(&SortGenomesAvx2);
  }
  return sorts;
}

TEST(SortGenomes, AscendingLikeStdSort) {
  std::mt19937 random(2024);
  const auto anyValue = [&] { return static_cast<std::uint16_t>(random()); };
  const auto crowded = [&] { return static_cast<std::uint16_t>(0xFF00 | (random() % 8)); };
  // Gives 0, 0x7FFF or 0xFFFE. A comparison that took the values as signed would put 0xFFFE, then
  // -2, ahead of 0.
  const auto fewValues = [&] { return static_cast<std::uint16_t>((random() % 3) * 0x7FFF); };
  const auto nearIntact = [&] {
    return static_cast<std::uint16_t>(0xFFFF ^ (1u << (random() % 16)));
  };
  for (int round = 0; round < 400; ++round) {
    std::uint16_t genomes[populationSize];
    for (std::uint16_t& genome : genomes) {
      // Each shape gets 100 of the 400 rounds, and the fixed seed makes a failing round number
      // repeatable.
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
    for (SortGenomesFunction sort : Sorts()) {
      std::uint16_t sorted[populationSize];
      sort(genomes, sorted);
      ASSERT_EQ(std::vector<std::uint16_t>(sorted, sorted + populationSize), expected)
          << "round " << round;
    }
  }
}

TEST(SortGenomes, UniformPopulations) {
  for (std::uint16_t value : {0x0000, 0x0001, 0x8000, 0xFFFE, 0xFFFF}) {
    std::uint16_t genomes[populationSize];
    std::fill(genomes, genomes + populationSize, value);
    genomes[17] = 0x1234;
    for (SortGenomesFunction sort : Sorts()) {
      std::uint16_t sorted[populationSize];
      sort(genomes, sorted);
      const std::uint16_t lone = 0x1234;
      // The lone value goes last above 0x0000 and 0x0001, and first below 0x8000, 0xFFFE and
      // 0xFFFF.
      EXPECT_EQ(sorted[value < lone ? 99 : 0], lone) << "value " << value;
      EXPECT_EQ(std::count(sorted, sorted + populationSize, value), populationSize - 1);
    }
  }
}

}  // namespace
