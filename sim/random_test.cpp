// The generator's sequences and the rejection draw's redraw cases, as one table; per-thread state.
#include "sim/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "sim/random_state.h"
#include "sim/step_count.h"

namespace {

struct DrawCase {
  const char* name;
  std::uint16_t seed;
  std::int16_t bound;  // 0: raw NextRandom outputs
  std::vector<std::int16_t> expected;
  std::int64_t outputsConsumed;
};

const DrawCase drawCases[] = {
    {"outputs_seed1", 1, 0, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}, 8},
    {"outputs_seed0", 0, 0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}, 8},
    {"below100_seed1", 1, 100, {41, 67, 34, 0, 69, 24, 78, 58}, 8},
    {"below80_seed1", 1, 80, {41, 67, 14, 20, 49, 44, 38, 78}, 8},
    {"first_output_32700", 10002, 0, {32700, 1472}, 2},
    {"below100_redraws_32700", 10002, 100, {72}, 2},
    // 32700 lies below the limit 32720 of the bound 80: accepted there.
    {"below80_keeps_32700", 10002, 80, {60}, 1},
    {"first_output_32720", 10008, 0, {32720, 426}, 2},
    {"below80_redraws_32720", 10008, 80, {26}, 2},
    {"below100_redraws_32720", 10008, 100, {26}, 2},
    {"first_outputs_32767", 30091, 0, {32767, 17856}, 2},
    // The limit is based on 32767, so a power-of-two bound redraws 32767 as well.
    {"below1_redraws_32767", 30091, 1, {0}, 2},
    {"below128_redraws_32767", 30091, 128, {64}, 2},
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class RandomDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomDraws, YieldsTheSequenceAndConsumesTheOutputs) {
  const DrawCase& c = GetParam();
  SeedRandom(c.seed);
  std::vector<std::int16_t> got;
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    got.push_back(c.bound == 0 ? NextRandom() : RandomBelow(c.bound));
  }
  EXPECT_EQ(got, c.expected);
  EXPECT_EQ(StepsBetween(c.seed, RandomState(), 100), c.outputsConsumed);
}

INSTANTIATE_TEST_SUITE_P(Table, RandomDraws, ::testing::ValuesIn(drawCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RandomState, StartsAtOneOnEveryThread) {
  // A fresh thread has never been seeded: its stream is the one of SeedRandom(1).
  std::vector<std::int16_t> got;
  std::thread([&] {
    for (int i = 0; i < 3; ++i) {
      got.push_back(NextRandom());
    }
  }).join();
  EXPECT_EQ(got, (std::vector<std::int16_t>{41, 18467, 6334}));
}

TEST(RandomState, ThreadsDoNotShareTheStream) {
  SeedRandom(1);
  EXPECT_EQ(NextRandom(), 41);
  std::thread([] {
    SeedRandom(0);
    NextRandom();
    NextRandom();
  }).join();
  EXPECT_EQ(NextRandom(), 18467);
}

TEST(RandomState, SeedingAgainRestartsTheStream) {
  SeedRandom(7);
  const std::int16_t first = NextRandom();
  NextRandom();
  SeedRandom(7);
  EXPECT_EQ(NextRandom(), first);
  // The seed replaces the whole state: upper bits left by earlier steps do not survive.
  EXPECT_EQ(StepsBetween(7, RandomState(), 1), 1);
}

}  // namespace
