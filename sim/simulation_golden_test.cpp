// Whole series as float bit patterns, recorded once from the plain run (and checked against an
// independent model of it), so that any change moving a single bit of any form of the run fails.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>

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

// Record mode: --gtest_also_run_disabled_tests --gtest_filter=*Record* prints the table's rows
// from the plain run. Only for a deliberate change of the model.
TEST(GoldenSeries, DISABLED_Record) {
  for (const GoldenSeries& golden : kTable) {
    LoadSeries series{};
    SeedRandom(golden.seed);
    RunSimulationPlain(series, golden.cull, golden.mutation, golden.crossover);
    std::printf("    {%u, %d, %d, %d, {", golden.seed, golden.cull, golden.mutation, golden.crossover);
    for (std::size_t g = 0; g < series.size(); ++g) {
      std::printf("%s0x%08X", g % 6 == 0 ? "\n        " : " ", std::bit_cast<std::uint32_t>(series[g]));
      std::printf("%s", g + 1 < series.size() ? "," : "");
    }
    std::printf("}},\n");
  }
}

}  // namespace
