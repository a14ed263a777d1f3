// Whole series as float bit patterns, recorded from the plain run (and checked once against an
// independent model of it), so that any change moving a single bit of any form of the run fails.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "sim/golden_record.h"
#include "sim/golden_series.h"
#include "sim/random.h"
#include "sim/simulation.h"

namespace {

using golden_table::GoldenSeries;
using golden_table::kTable;

void ExpectGolden(RunFunction run) {
  for (const GoldenSeries& golden : kTable) {
    LoadSeries series{};
    SeedRandom(golden.seed);
    run(series, golden.cull, golden.mutation, golden.crossover);
    for (std::size_t g = 0; g < series.size(); ++g) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(series[g]), golden.bits[g])
          << "seed " << golden.seed << " cull " << golden.cull << " mutation " << golden.mutation
          << " crossover " << golden.crossover << " generation " << g;
    }
  }
}

TEST(GoldenSeries, PlainRunMatches) { ExpectGolden(&RunSimulationPlain); }

TEST(GoldenSeries, ProgramRunMatches) { ExpectGolden(&RunSimulation); }

// The committed table is what target tarnwick_golden_regen writes today, to the byte: recording it
// again changes nothing.
TEST(GoldenSeries, RecordingItAgainGivesTheCommittedFile) {
  std::ifstream in(TARNWICK_GOLDEN_FILE, std::ios::binary);
  ASSERT_TRUE(in) << TARNWICK_GOLDEN_FILE;
  const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(committed == golden_table::RecordedTable())
      << TARNWICK_GOLDEN_FILE << " is not what tarnwick-golden records (target tarnwick_golden_regen)";
}

}  // namespace
