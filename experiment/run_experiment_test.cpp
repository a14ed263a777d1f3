// The experiment run: the mutation percentage from the stored rate, the seed from the clock's low
// 16 bits, and the reveal state left alone. The model itself is tested in sim/.
#include "experiment/run_experiment.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "experiment/experiment_state.h"
#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "platform/api/process.h"
#include "sim/random.h"
#include "sim/simulation.h"

namespace {

float Stored(const std::string& typed) {
  std::optional<float> rate = ParseRateText(typed);
  EXPECT_TRUE(rate) << typed;
  return rate.value_or(-1.0F);
}

TEST(MutationPercent, FromTheStoredRateNotTheTypedOne) {
  struct Row {
    const char* typed;
    std::int16_t percent;
  };
  const Row rows[] = {
      {"0.00", 0},  {"0.005", 0},  {"0.01", 0},   {"0.015", 1}, {"0.02", 1},  {"0.05", 5},
      {"0.10", 10}, {"0.25", 25},  {"0.29", 28},  {"0.30", 30}, {"0.50", 50}, {"0.70", 69},
      {"0.99", 99}, {"0.999", 99}, {"1.00", 100}, {"", 0},      {"1", 100},   {".0099999", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MutationPercent(Stored(row.typed)), row.percent) << row.typed;
  }
}

TEST(MutationPercent, HalfOfTheTwoDecimalTextsGiveOneLess) {
  int oneLess = 0;
  for (int hundredths = 0; hundredths <= 100; ++hundredths) {
    char typed[8];
    std::snprintf(typed, sizeof typed, "%d.%02d", hundredths / 100, hundredths % 100);
    std::int16_t percent = MutationPercent(Stored(typed));
    ASSERT_TRUE(percent == hundredths || percent == hundredths - 1) << typed;
    oneLess += percent == hundredths - 1 ? 1 : 0;
  }
  EXPECT_EQ(oneLess, 50);
}

class RunExperimentTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = TheExperiment(); }
  void TearDown() override {
    platform::UseRealClock();
    TheExperiment() = saved;
  }

  // The series a run makes when the clock reads `ticks`.
  static LoadSeries RunAt(DWORD ticks, float rate) {
    platform::UseVirtualClock(ticks);
    TheExperiment().loadSeries.fill(-1.0F);
    RunExperiment(rate);
    return TheExperiment().loadSeries;
  }

  ExperimentState saved;
};

bool SameBits(const LoadSeries& a, const LoadSeries& b) {
  using Bits = std::array<std::uint32_t, generationCount>;
  return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

// Known entries of the model after SeedRandom(1) at cull 20, mutation 10, crossover 100: a clock
// whose low 16 bits are 1 must give exactly them, with the rate 0.10 turned into 10 percent.
TEST_F(RunExperimentTest, SeedsWithTheLowBitsOfTheClock) {
  LoadSeries series = RunAt(0x00010001, Stored("0.10"));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(series[1]), 0x3D603DD0U);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(series[99]), 0x3E53422CU);
}

TEST_F(RunExperimentTest, ClocksThatAgreeInTheLow16BitsGiveTheSameSeries) {
  const float rate = Stored("0.29");
  for (DWORD ticks : {DWORD{0}, DWORD{12345}, DWORD{0xFFFF}, DWORD{0xFFFF0000}}) {
    LoadSeries first = RunAt(ticks, rate);
    LoadSeries later = RunAt(ticks + 65536, rate);
    EXPECT_TRUE(SameBits(first, later)) << ticks;
    // The clock really is read: one millisecond more is another stream.
    EXPECT_FALSE(SameBits(first, RunAt(ticks + 1, rate))) << ticks;
  }
}

// The run is exactly the simulation seeded with those 16 bits and the experiment's arguments.
TEST_F(RunExperimentTest, IsTheSimulationWithTheExperimentsArguments) {
  const float rate = Stored("0.70");
  LoadSeries viaExperiment = RunAt(0x1234ABCD, rate);
  LoadSeries direct{};
  SeedRandom(0xABCD);
  RunSimulation(direct, 20, 69, 100);
  EXPECT_TRUE(SameBits(viaExperiment, direct));
}

// The record the browser page shows: each run counted once, with the seed it really used.
TEST_F(RunExperimentTest, RecordsEachRunsSeed) {
  const std::uint32_t before = LastExperimentRun().count;
  const float rate = Stored("0.10");
  for (DWORD ticks : {DWORD{0x00010001}, DWORD{0xFFFF}, DWORD{0x1234ABCD}}) {
    const LoadSeries series = RunAt(ticks, rate);
    EXPECT_EQ(LastExperimentRun().seed, ticks & 0xFFFF) << ticks;
    LoadSeries again{};
    SeedRandom(LastExperimentRun().seed);
    RunSimulation(again, kExperimentCullCount, MutationPercent(rate), kExperimentCrossoverPercent);
    EXPECT_TRUE(SameBits(series, again)) << "the recorded seed reproduces the run";
  }
  EXPECT_EQ(LastExperimentRun().count, before + 3);
}

TEST_F(RunExperimentTest, LeavesTheRevealStateAndTheStoredRateAlone) {
  ExperimentState& state = TheExperiment();
  state.rate = 0.25F;
  state.shownCount = 37;
  state.lastPoint = Point{-5, 123};
  LoadSeries series = RunAt(777, Stored("0.50"));
  EXPECT_EQ(state.rate, 0.25F);
  EXPECT_EQ(state.shownCount, 37);
  EXPECT_EQ(state.lastPoint, (Point{-5, 123}));
  // Every entry was written: none keeps the -1 put there before the run.
  for (float load : series) {
    EXPECT_GE(load, 0.0F);
    EXPECT_LE(load, 1.0F);
  }
}

}  // namespace
