// What to run, read without the files: TakeAtlasRuns reads the grid, seeds, first generation and
// threads as the command does, needs no --out, and refuses what the command refuses, in its words.
#include "tools/batch/atlas/atlas_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the two entry points of the flag reader against each other: TakeAtlasRuns must accept
// flags that TakeAtlasArguments refuses only for want of --out, and both must refuse a bad flag
// with the same message. The values go in as a ready-made flag map, so no command line is parsed
// and no file is opened.
TEST(TakeAtlasRuns, ReadsWhatToRunWithoutTheFiles) {
  const FlagValues values{{"--cull", "15-25"}, {"--crossover", "100"},      {"--mutation", "0-5"},
                          {"--seeds", "7-99"}, {"--from-generation", "60"}, {"--threads", "3"}};
  AtlasArguments runs{};
  std::string error;
  ASSERT_TRUE(TakeAtlasRuns(values, runs, error)) << error;
  EXPECT_EQ(runs.grid.cull.first, 15);
  EXPECT_EQ(runs.grid.cull.last, 25);
  EXPECT_EQ(runs.grid.crossover.first, 100);
  EXPECT_EQ(runs.grid.crossover.last, 100);
  EXPECT_EQ(runs.grid.mutation.Count(), 6);
  EXPECT_EQ(runs.seeds.first, 7);
  EXPECT_EQ(runs.seeds.count, 93);
  EXPECT_EQ(runs.fromGeneration, 60);
  EXPECT_EQ(runs.threads, 3);

  AtlasArguments whole{};
  EXPECT_FALSE(TakeAtlasArguments(values, whole, error));
  EXPECT_EQ(error, "--out is required");
}

// Each bad flag stands alone, the others falling back to their defaults, so the error can only
// come from it. --out is added for the second call to rule out that refusal, and rfind at position
// 0 tests that the message starts with the flag's name.
TEST(TakeAtlasRuns, RefusesAsTheCommandDoes) {
  const struct {
    const char* flag;
    const char* value;
  } bad[] = {{"--cull", "100"},   {"--cull", "9-3"},      {"--crossover", "0-101"},
             {"--mutation", "x"}, {"--seeds", "5-65536"}, {"--from-generation", "100"},
             {"--threads", "0"},  {"--threads", "1025"}};
  for (const auto& row : bad) {
    FlagValues values{{row.flag, row.value}};
    AtlasArguments runs{};
    std::string runsError;
    EXPECT_FALSE(TakeAtlasRuns(values, runs, runsError)) << row.flag << " " << row.value;
    values.emplace("--out", "atlas.csv");
    AtlasArguments whole{};
    std::string wholeError;
    EXPECT_FALSE(TakeAtlasArguments(values, whole, wholeError));
    EXPECT_EQ(runsError, wholeError);
    EXPECT_EQ(runsError.rfind(row.flag, 0), 0U) << runsError;
  }
}

}  // namespace
