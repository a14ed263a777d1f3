// tarnwick-sim balance in-process: its table equals the pooled late loads of the simulation's own
// runs, at every thread count to the bit; the percentages 0 and 100 give their known rows; the
// JSON holds the same table; the picture draws load against the mutation percentage.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "graph/graph_size.h"
#include "sim/random.h"
#include "sim/simulation.h"
#include "tools/batch/batch_json_test_support.h"
#include "tools/batch/batch_test_support.h"

namespace batch_testing {
namespace {

// The table built from the simulation directly: every seed's loads from `from` on, in seed order.
std::string ExpectedCsv(int first, int last, int from, std::int16_t cull) {
  std::string csv = "mutation_percent,mean,p5,p95\n";
  for (std::int16_t percent = 0; percent <= 100; ++percent) {
    std::vector<float> pool;
    for (int seed = first; seed <= last; ++seed) {
      LoadSeries series{};
      SeedRandom(static_cast<std::uint16_t>(seed));
      RunSimulation(series, cull, percent, 100);
      pool.insert(pool.end(), series.begin() + from, series.end());
    }
    const double mean = Mean(pool);
    std::sort(pool.begin(), pool.end());
    csv += std::to_string(percent) + "," + Printed(mean) + "," + Printed(Quantile(pool, 0.05)) + "," +
           Printed(Quantile(pool, 0.95)) + "\n";
  }
  return csv;
}

TEST(BalanceCommand, EqualsThePooledLateLoadsOfTheRunsAtEveryThreadCount) {
  const std::string expected = ExpectedCsv(40, 47, 80, 20);
  for (const char* threads : {"1", "5"}) {
    const Result result =
        Sim({"balance", "--seeds", "40-47", "--from-generation", "80", "--threads", threads});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected) << threads << " threads";
  }
  EXPECT_EQ(Sim({"balance", "--seeds", "3-5", "--from-generation", "97", "--cull", "60"}).out,
            ExpectedCsv(3, 5, 97, 60));
  // Fewer seeds than the parts a percentage is split into.
  EXPECT_EQ(Sim({"balance", "--seeds", "9", "--from-generation", "0", "--threads", "3"}).out,
            ExpectedCsv(9, 9, 0, 20));
}

TEST(BalanceCommand, NoMutationAndFullMutationGiveTheirKnownRows) {
  const Result result = Sim({"balance", "--seeds", "65530-65535"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Table table = ParseCsv(result.out);
  EXPECT_EQ(table.header, "mutation_percent,mean,p5,p95");
  ASSERT_EQ(table.rows.size(), 101U);
  for (std::size_t p = 0; p <= 100; ++p) EXPECT_EQ(table.rows[p][0], static_cast<double>(p));
  // No mutation: every genome stays intact.
  const double intact = AsPrinted(1.52587890625e-05);
  EXPECT_EQ(table.rows[0], (std::vector<double>{0, intact, intact, intact}));
  // Every gene flips each generation: generations 50 to 99 are half intact, half all lost.
  EXPECT_EQ(result.out.substr(result.out.rfind("\n100,")), "\n100,0.500007629,1.52587891e-05,1\n");
  // Between them the load climbs with the rate.
  EXPECT_LT(table.rows[5][1], table.rows[20][1]);
  EXPECT_LT(table.rows[20][1], table.rows[40][1]);
}

TEST(BalanceCommand, JsonHoldsTheSameTableWithTheArguments) {
  const Result csv = Sim({"balance", "--seeds", "7-9", "--from-generation", "90"});
  const Result json = Sim({"balance", "--seeds", "7-9", "--from-generation", "90", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  ExpectBatchFields(doc, {.firstSeed = 7, .lastSeed = 9, .cull = 20, .crossover = 100});
  EXPECT_EQ(doc.at("from_generation"), 90);
  const Table table = ParseCsv(csv.out);
  EXPECT_EQ(table.header, "mutation_percent,mean,p5,p95");
  ExpectJsonHoldsTable(doc.at("percentages"), table, 101);
}

TEST(BalanceCommand, PictureDrawsTheMeanLoadAgainstThePercentage) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  const Result result =
      Sim({"balance", "--seeds", "0-7", "--from-generation", "90", "--out", folder + "b.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Table table = ParseCsv(result.out);
  const platform::Surface picture = ReadPngFile(folder + "b.png");
  ASSERT_EQ(picture.width, kGraphWidth);
  for (int percent : {0, 10, 25, 50, 75}) {
    const int x = 37 + 191 * percent / 100;
    const int y = 185 - static_cast<int>(165.0L * static_cast<float>(table.rows[percent][1]));
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy) red |= picture.Contains(x, y + dy) && picture.At(x, y + dy) == kCurve;
    EXPECT_TRUE(red) << percent << "% at (" << x << ", " << y << ")";
  }
}

}  // namespace
}  // namespace batch_testing
