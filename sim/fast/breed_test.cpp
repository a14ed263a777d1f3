// Each build of breeding, a test each, against the model's rule (genes 0-7 of the first parent,
// 8-15 of the second, then the flips) and the sum of the children's genomes: for every cull, with
// parents anywhere from the cull to the fittest, at the start and the end of a run's draws.
#include "sim/fast/breed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sim/fast/vector_builds_test.h"

namespace {

class Breed : public OnVectorBuild<BuildOf<BreedFunction>> {};

TEST_P(Breed, ChildrenAndSumFollowTheParents) {
  const BreedFunction breed = GetParam().function;
  std::mt19937 random(28);
  auto draws = std::make_unique<ChildDraws>();
  for (int cull = 0; cull < populationSize; ++cull) {
    for (const int from : {0, 17, runChildren - populationSize}) {
      // Parents of all values; past the population, values that must never be picked.
      std::uint16_t sorted[sortedCapacity];
      for (int i = 0; i < sortedCapacity; ++i) {
        sorted[i] = i < populationSize ? static_cast<std::uint16_t>(random()) : 0x5A5A;
      }
      for (int i = 0; i < populationSize; ++i) {
        // Every parent position now and then, the cull and the fittest often.
        const auto pick = [&] {
          const auto r = static_cast<std::uint32_t>(random() % (populationSize - cull + 2));
          return static_cast<std::uint8_t>(r >= static_cast<std::uint32_t>(populationSize - cull)
                                               ? (r % 2 == 0 ? cull : populationSize - 1)
                                               : cull + r);
        };
        draws->first[from + i] = pick();
        draws->second[from + i] = pick();
        draws->flips[from + i] = static_cast<std::uint16_t>(random());
      }
      std::vector<std::uint16_t> expected(populationSize);
      std::int32_t expectedSum = 0;
      for (int i = 0; i < populationSize; ++i) {
        const int first = draws->first[from + i];
        const int second = draws->second[from + i];
        expected[i] = static_cast<std::uint16_t>(((sorted[first] & 0x00FF) | (sorted[second] & 0xFF00)) ^
                                                 draws->flips[from + i]);
        expectedSum += expected[i];
      }
      std::vector<std::uint16_t> children(populationSize);
      const std::int32_t sum = breed(*draws, from, cull, sorted, children.data());
      ASSERT_EQ(children, expected) << "cull " << cull << " from " << from;
      ASSERT_EQ(sum, expectedSum) << "cull " << cull << " from " << from;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, Breed,
                         ::testing::Values(Breed::ParamType{kSse2Build, &BreedSse2},
                                           Breed::ParamType{kSse41Build, &BreedSse41},
                                           Breed::ParamType{kAvx2Build, &BreedAvx2}),
                         kBuildName);

}  // namespace
