// The fast run against the plain one, bit for bit, on each build, a test each: series, module state and the
// generator state left behind, across seeds, percentages, culls and crossovers. Also its parts.
#include "sim/fast/fast_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "sim/fast/fast_division.h"
#include "sim/fast/lcg_jump.h"
#include "sim/fast/vector_builds_test.h"
#include "sim/random.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

// What a run leaves behind, gathered by value so that a plain and a fast run, which write the same
// module state one after the other, can be compared afterwards.
struct RunResult {
  LoadSeries series{};
  std::uint32_t randomState = 0;
  std::vector<std::int16_t> genes;
  // Held as bit patterns, so the comparison is exact: 0.0 and -0.0 differ, and a NaN equals the
  // same NaN.
  std::vector<std::uint32_t> fitness;
  std::int16_t generation = 0;
  std::int32_t fitnessDivisor = 0;

  // Defaulted, so a field added above joins the comparison by itself, but Capture must also fill
  // it.
  bool operator==(const RunResult&) const = default;
};

// Runs `run` from startState and copies out the results. The state is set first on each call
// because the run before has moved the generator on, and the copies are taken before the next run
// overwrites Simulation().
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

// Ties the path a run is asked for to the build whose available() guards it and whose name labels
// the test.
struct Path {
  RunPath path;
  VectorBuild build;
};

// The fast run's three builds, each a test of its own.
const Path kPaths[] = {
    {RunPath::Baseline, kSse2Build}, {RunPath::Avx2, kAvx2Build}, {RunPath::Avx512, kAvx512Build}};

std::string PathName(const Path& path) { return path.build.name; }
// GoogleTest finds this by argument-dependent lookup and prints the build's name in place of the
// raw bytes of a Path.
void PrintTo(const Path& path, std::ostream* out) { *out << path.build.name; }

// One test per build, cull and crossover; each draws its own seeds and mutation percentages.
class FastRunMatchesPlain : public ::testing::TestWithParam<std::tuple<Path, std::int16_t, std::int16_t>> {};

TEST_P(FastRunMatchesPlain, AcrossSeedsAndPercentages) {
  // Named, not bound: clang 14's lambdas cannot capture structured bindings.
  const Path& path = std::get<0>(GetParam());
  const std::int16_t cull = std::get<1>(GetParam());
  const std::int16_t crossover = std::get<2>(GetParam());
  // Asked before any run, since a build's instructions would fault on a processor without them.
  if (!path.build.available()) {
    GTEST_SKIP() << path.build.lacking;
  }
  constexpr int runs = 30;
  for (int k = 0; k < runs; ++k) {
    // 16-bit seeds as the program gives them, and now and then a state no seeding can give.
    const std::uint32_t mix = static_cast<std::uint32_t>(k * 2654435761u + cull * 40503u + crossover);
    // The whole mix for k = 4, 9, ..., 29, its upper half otherwise. With k 0, cull 20 and
    // crossover 37 the mix is 810097, so the start is 12.
    const std::uint32_t start = k % 5 == 4 ? mix : (mix >> 16);
    // Stays in 0 to 100, and as 37 shares no factor with 101 the 30 runs get 30 different
    // percentages. Cull 20 and crossover 37 give 57, 94, 30 and so on.
    const auto mutation = static_cast<std::int16_t>((k * 37 + cull + crossover) % 101);
    const auto plain =
        Capture(start, [&](LoadSeries& series) { RunSimulationPlain(series, cull, mutation, crossover); });
    const auto fast = Capture(
        start, [&](LoadSeries& series) { RunSimulationFast(path.path, series, cull, mutation, crossover); });
    // Stops at the first mismatch; the message adds the two values that the test's name, with its
    // build, cull and crossover, does not tell.
    ASSERT_TRUE(fast == plain) << "start state " << start << " mutation " << mutation;
  }
}

// GoogleTest wants unique names of letters, digits and underscores, so a negative cull or
// crossover in the list below would break this with its minus sign.
std::string CaseName(const ::testing::TestParamInfo<FastRunMatchesPlain::ParamType>& info) {
  const auto& [path, cull, crossover] = info.param;
  return PathName(path) + "_cull" + std::to_string(cull) + "_crossover" + std::to_string(crossover);
}

// Crossover 100 takes RunFast's batched draws, 0 and 37 the draws made for the whole run at once.
INSTANTIATE_TEST_SUITE_P(BuildsCullsAndCrossovers, FastRunMatchesPlain,
                         ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::Values(0, 20, 50, 99),
                                            ::testing::Values(0, 37, 100)),
                         CaseName);

class FastRunAtTheEdges : public ::testing::TestWithParam<Path> {};

// Percentages at and beyond both ends of the range, with start state and cull fixed. Crossover 101
// must act as the batched case, -1 as the other.
TEST_P(FastRunAtTheEdges, ExtremePercentagesMatchPlain) {
  const Path& path = GetParam();
  if (!path.build.available()) {
    GTEST_SKIP() << path.build.lacking;
  }
  for (std::int16_t mutation : std::initializer_list<std::int16_t>{-5, 0, 1, 99, 100, 250}) {
    for (std::int16_t crossover : std::initializer_list<std::int16_t>{-1, 1, 99, 101}) {
      const auto plain =
          Capture(4321, [&](LoadSeries& series) { RunSimulationPlain(series, 20, mutation, crossover); });
      const auto fast = Capture(
          4321, [&](LoadSeries& series) { RunSimulationFast(path.path, series, 20, mutation, crossover); });
      ASSERT_TRUE(fast == plain) << "mutation " << mutation << " crossover " << crossover;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, FastRunAtTheEdges, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<Path>& named) { return PathName(named.param); });

// Every bound a run divides by: parents below 1 to populationSize, percentages below 100.
TEST(SmallDivisor, DividesEveryOutputByEveryBound) {
  const auto largest = static_cast<std::uint32_t>(std::max(populationSize, hundredPercent));
  // Starts at 1 because r / n and r % n are undefined for 0.
  for (std::uint32_t n = 1; n <= largest; ++n) {
    const SmallDivisor divisor(n);
    const WordDivisor words(n);
    for (std::uint32_t r = 0; r <= static_cast<std::uint32_t>(lcgOutputMax); ++r) {
      ASSERT_EQ(divisor.Quotient(r), r / n) << r << " / " << n;
      ASSERT_EQ(divisor.Remainder(r), r % n) << r << " % " << n;
      ASSERT_EQ(words.Remainder(r), r % n) << r << " % " << n << " in 16-bit lanes";
    }
  }
}

// Compares a jump with the same number of LcgStep calls from one start. Zero steps must leave
// 12345 unchanged, and 31, 32 and 33 straddle a power of two.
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
