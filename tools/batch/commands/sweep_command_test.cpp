// tarnwick-sim sweep in-process: its table equals the statistics of the single runs that series
// prints, at every thread count to the bit; the rates 0 and 1 give their known constant series; the
// JSON holds the same table; the picture puts the median inside its band on the program's axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "graph/graph_size.h"
#include "tools/batch/batch_json_test_support.h"
#include "tools/batch/batch_test_support.h"

namespace batch_testing {
namespace {

constexpr double kIntact = 1.52587890625e-05;  // the load of a population with every gene intact

// Every seed's loads as series prints them, read back to the exact floats.
std::vector<std::vector<float>> SeriesRuns(const std::string& rate, int first, int last,
                                           const std::vector<std::string>& model) {
  std::vector<std::vector<float>> runs;
  for (int seed = first; seed <= last; ++seed) {
    std::vector<std::string> args{"series", "--rate", rate, "--seed", std::to_string(seed)};
    args.insert(args.end(), model.begin(), model.end());
    const Result result = Sim(args);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<float> loads;
    for (const auto& row : ParseCsv(result.out).rows) loads.push_back(static_cast<float>(row[1]));
    runs.push_back(loads);
  }
  return runs;
}

// The CSV a sweep should print, built from the single runs in the plainest way.
std::string ExpectedCsv(const std::vector<std::vector<float>>& runs) {
  std::string csv = "generation,mean,sd,min,p5,p25,median,p75,p95,max\n";
  for (std::size_t g = 0; g < 100; ++g) {
    std::vector<float> loads;
    for (const auto& run : runs) loads.push_back(run[g]);
    const double mean = Mean(loads);
    const double sd = PopulationSd(loads, mean);
    std::sort(loads.begin(), loads.end());
    csv += std::to_string(g);
    for (double v :
         {mean, sd, double{loads.front()}, Quantile(loads, 0.05), Quantile(loads, 0.25), Quantile(loads, 0.5),
          Quantile(loads, 0.75), Quantile(loads, 0.95), double{loads.back()}}) {
      csv += "," + Printed(v);
    }
    csv += "\n";
  }
  return csv;
}

struct SweepCase {
  std::string rate;
  int first;
  int last;
  std::vector<std::string> model;  // --cull and --crossover, when not the program's
};

TEST(SweepCommand, EqualsTheStatisticsOfTheSingleRunsAtEveryThreadCount) {
  const SweepCase cases[] = {
      {"0.29", 300, 347, {}},
      {"0.07", 65500, 65535, {"--cull", "5", "--crossover", "50"}},
      {"0.5", 9, 9, {}},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.rate + " seeds " + std::to_string(c.first) + "-" + std::to_string(c.last));
    const std::string expected = ExpectedCsv(SeriesRuns(c.rate, c.first, c.last, c.model));
    for (const char* threads : {"1", "3", "8"}) {
      std::vector<std::string> args{
          "sweep",     "--rate", c.rate, "--seeds", std::to_string(c.first) + "-" + std::to_string(c.last),
          "--threads", threads};
      args.insert(args.end(), c.model.begin(), c.model.end());
      const Result result = Sim(args);
      ASSERT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err, "") << "no progress bar without a terminal";
      EXPECT_EQ(result.out, expected) << threads << " threads";
    }
  }
}

TEST(SweepCommand, RatesZeroAndOneGiveTheirConstantSeriesInEveryStatistic) {
  for (const char* rate : {"0", "1", "0.00", "1.000000"}) {
    SCOPED_TRACE(rate);
    const Result result = Sim({"sweep", "--rate", rate, "--seeds", "1000-1049", "--threads", "4"});
    ASSERT_EQ(result.status, 0) << result.err;
    const Table table = ParseCsv(result.out);
    ASSERT_EQ(table.rows.size(), 100U);
    const bool flipsEverything = std::string(rate).starts_with("1");
    for (std::size_t g = 0; g < 100; ++g) {
      // Mutation 100 flips every gene of every child: all intact at even generations, none at odd.
      const double load = AsPrinted(flipsEverything && g % 2 == 1 ? 1.0 : kIntact);
      EXPECT_EQ(table.rows[g], (std::vector<double>{static_cast<double>(g), load, 0, load, load, load, load,
                                                    load, load, load}))
          << "generation " << g;
    }
  }
}

TEST(SweepCommand, JsonHoldsTheSameTableWithTheArguments) {
  const std::vector<std::string> args{"sweep", "--rate", "0.1", "--seeds", "20-59", "--cull", "30"};
  const Result csv = Sim(args);
  std::vector<std::string> jsonArgs = args;
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  const Result json = Sim(jsonArgs);
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc.at("rate_text"), "0.1");
  EXPECT_EQ(doc.at("rate_bits"), "0x3DCCCCCD");
  EXPECT_EQ(doc.at("mutation_percent"), 10);
  ExpectBatchFields(doc, {.firstSeed = 20, .lastSeed = 59, .cull = 30, .crossover = 100});
  const Table table = ParseCsv(csv.out);
  EXPECT_EQ(table.header, "generation,mean,sd,min,p5,p25,median,p75,p95,max");
  ExpectJsonHoldsTable(doc.at("generations"), table, 100);
}

// Pixel rows of a load in the graph, as the program maps it.
int RowOf(double load) { return 185 - static_cast<int>(165.0L * static_cast<float>(load)); }

TEST(SweepCommand, PictureShowsTheMedianInsideItsBandOnTheProgramsAxes) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  const Result sweep = Sim({"sweep", "--rate", "0.1", "--seeds", "0-63", "--out", folder + "sweep.png"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  ASSERT_EQ(Sim({"plot", "--rate", "0.1", "--seed", "0", "--out", folder + "plot.png"}).status, 0);
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"plot.png", "sweep.png"}));
  const platform::Surface band = ReadPngFile(folder + "sweep.png");
  const platform::Surface plot = ReadPngFile(folder + "plot.png");
  ASSERT_EQ(band.width, kGraphWidth);
  ASSERT_EQ(band.height, kGraphHeight);

  // Outside the plot area (axes, ticks, labels, titles) the two pictures are the same.
  int differing = 0;
  for (int y = 0; y < kGraphHeight; ++y)
    for (int x = 0; x < kGraphWidth; ++x)
      if (x < 36 || y > 185 || y < 15 || x > 230) differing += band.At(x, y) != plot.At(x, y);
  EXPECT_EQ(differing, 0);

  const Table table = ParseCsv(sweep.out);
  for (int g : {5, 30, 50, 77, 98}) {  // not 99: LineTo leaves the last point unpainted
    SCOPED_TRACE("generation " + std::to_string(g));
    const int x = 37 + 191 * g / 100;
    const int top = RowOf(table.rows[g][8]);     // p95
    const int middle = RowOf(table.rows[g][6]);  // median
    const int bottom = RowOf(table.rows[g][4]);  // p5
    ASSERT_LT(top + 6, bottom) << "a band wide enough to see";
    int shaded = 0;
    bool red = false;
    for (int y = 20; y < 185; ++y) {
      const std::uint32_t p = band.At(x, y);
      if (y < top - 2 || y > bottom + 2) {
        EXPECT_EQ(p, kWhite) << "outside the band at y " << y;
      }
      shaded += p == kBandShade;
      red |= p == kCurve && std::abs(y - middle) <= 2;
    }
    EXPECT_TRUE(red) << "the median curve at y " << middle;
    EXPECT_GE(shaded, bottom - top - 5);
  }
}

}  // namespace
}  // namespace batch_testing
