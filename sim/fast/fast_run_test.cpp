// The fast run against the plain one, bit for bit, on both builds: series, module state and the
// generator state left behind, across seeds, percentages, culls and crossovers. Also its parts.
#include "sim/fast/fast_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "sim/fast/fast_division.h"
#include "sim/fast/lcg_jump.h"
#include "sim/random.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

struct RunResult {
  LoadSeries series{};
  std::uint32_t randomState = 0;
  std::vector<std::int16_t> genes;
  std::vector<std::uint32_t> fitness;
  std::int16_t generation = 0;
  std::int32_t fitnessDivisor = 0;

  bool operator==(const RunResult&) const = default;
};

template <class Run>
RunResult Capture(std::uint32_t startState, Run run) {
  SetRandomState(startState);
  RunResult result;
  run(result.series);
  result.randomState = RandomState();
  const SimulationState& s = Simulation();
  for (int i = 0; i < populationSize; ++i) {
    result.genes.insert(result.genes.end(), s.Population[i].genes, s.Population[i].genes + geneCount);
    result.genes.insert(result.genes.end(), s.Offspring[i].genes, s.Offspring[i].genes + geneCount);
    result.fitness.push_back(std::bit_cast<std::uint32_t>(s.Population[i].fitness));
  }
  result.generation = s.generation;
  result.fitnessDivisor = s.fitnessDivisor;
  return result;
}

std::vector<RunPath> Paths() {
  std::vector<RunPath> paths;
  for (const RunPath path : {RunPath::baseline, RunPath::avx2, RunPath::avx512}) {
    if (PathAvailable(path)) paths.push_back(path);
  }
  return paths;
}

// One test per cull and crossover; each draws its own seeds and mutation percentages.
class FastRunMatchesPlain : public ::testing::TestWithParam<std::tuple<std::int16_t, std::int16_t>> {};

TEST_P(FastRunMatchesPlain, AcrossSeedsAndPercentages) {
  const std::int16_t cull = std::get<0>(GetParam());
  const std::int16_t crossover = std::get<1>(GetParam());
  constexpr int runs = 30;
  for (int k = 0; k < runs; ++k) {
    // 16-bit seeds as the program gives them, and now and then a state no seeding can give.
    const std::uint32_t mix = static_cast<std::uint32_t>(k * 2654435761u + cull * 40503u + crossover);
    const std::uint32_t start = k % 5 == 4 ? mix : (mix >> 16);
    const auto mutation = static_cast<std::int16_t>((k * 37 + cull + crossover) % 101);
    const auto plain =
        Capture(start, [&](LoadSeries& series) { RunSimulationPlain(series, cull, mutation, crossover); });
    for (RunPath path : Paths()) {
      const auto fast = Capture(
          start, [&](LoadSeries& series) { RunSimulationFast(path, series, cull, mutation, crossover); });
      ASSERT_TRUE(fast == plain) << "start state " << start << " mutation " << mutation << " path "
                                 << static_cast<int>(path);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CullsAndCrossovers, FastRunMatchesPlain,
                         ::testing::Combine(::testing::Values(0, 20, 50, 99), ::testing::Values(0, 37, 100)));

TEST(FastRun, ExtremePercentagesMatchPlain) {
  for (std::int16_t mutation : std::initializer_list<std::int16_t>{-5, 0, 1, 99, 100, 250}) {
    for (std::int16_t crossover : std::initializer_list<std::int16_t>{-1, 1, 99, 101}) {
      const auto plain =
          Capture(4321, [&](LoadSeries& series) { RunSimulationPlain(series, 20, mutation, crossover); });
      for (RunPath path : Paths()) {
        const auto fast = Capture(
            4321, [&](LoadSeries& series) { RunSimulationFast(path, series, 20, mutation, crossover); });
        ASSERT_TRUE(fast == plain) << "mutation " << mutation << " crossover " << crossover;
      }
    }
  }
}

TEST(SmallDivisor, DividesEveryOutputByEveryBound) {
  for (std::uint32_t n = 1; n <= 100; ++n) {
    const SmallDivisor divisor(n);
    const WordDivisor words(n);
    for (std::uint32_t r = 0; r < 32768; ++r) {
      ASSERT_EQ(divisor.Quotient(r), r / n) << r << " / " << n;
      ASSERT_EQ(divisor.Remainder(r), r % n) << r << " % " << n;
      ASSERT_EQ(words.Remainder(r), r % n) << r << " % " << n << " in 16-bit lanes";
    }
  }
}

TEST(LcgJump, EqualsSingleSteps) {
  for (std::uint64_t steps : {0u, 1u, 2u, 31u, 32u, 33u, 1000u, 180369u}) {
    std::uint32_t walked = 12345;
    for (std::uint64_t i = 0; i < steps; ++i) {
      walked = LcgStep(walked);
    }
    EXPECT_EQ(LcgJumpBy(steps).Apply(12345), walked) << steps << " steps";
  }
}

}  // namespace
