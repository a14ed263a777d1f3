// The statistics of the batch commands on samples whose answers are known by hand: interpolated
// percentiles at (n - 1) x q, the population standard deviation, a mean kept in double precision,
// and selection agreeing with sorting to the bit.
#include "tools/sim/load_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct PercentileRow {
  std::vector<float> sorted;
  double q;
  double expected;
};

TEST(Percentile, InterpolatesBetweenOrderStatistics) {
  const PercentileRow rows[] = {
      {{1, 2, 3, 4}, 0.0, 1.0},
      {{1, 2, 3, 4}, 0.25, 1.75},
      {{1, 2, 3, 4}, 0.5, 2.5},
      {{1, 2, 3, 4}, 0.75, 3.25},
      {{1, 2, 3, 4}, 1.0, 4.0},
      {{1, 2, 3, 4}, 0.05, 1.15},
      {{1, 2, 3, 4}, 0.95, 3.85},
      {{1, 2, 3, 4, 5}, 0.05, 1.2},
      {{1, 2, 3, 4, 5}, 0.5, 3.0},
      {{7}, 0.05, 7.0},
      {{7}, 0.95, 7.0},
      {{0, 10}, 0.05, 0.5},
      {{3, 3, 3, 9}, 0.5, 3.0},
      {{3, 3, 3, 9}, 0.95, 8.1},
  };
  for (const PercentileRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << "n " << row.sorted.size() << " q " << row.q);
    EXPECT_NEAR(Percentile(row.sorted, row.q), row.expected, 1e-12);
    std::vector<float> shuffled(row.sorted.rbegin(), row.sorted.rend());
    EXPECT_NEAR(SelectPercentile(shuffled, row.q), row.expected, 1e-12);
  }
}

TEST(Percentile, SelectionGivesTheSortedAnswerToTheBit) {
  std::mt19937 random(5);
  for (std::size_t n : {1u, 2u, 3u, 20u, 101u, 1000u, 4099u}) {
    std::vector<float> values(n);
    // Few distinct values, as loads have: ties must not matter either.
    for (float& v : values) v = static_cast<float>(random() % 97) / 96.0f;
    std::vector<float> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (double q : {0.0, 0.05, 0.25, 0.5, 0.75, 0.95, 1.0}) {
      std::vector<float> scratch = values;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(SelectPercentile(scratch, q)),
                std::bit_cast<std::uint64_t>(Percentile(sorted, q)))
          << "n " << n << " q " << q;
    }
  }
}

TEST(SortLoads, OrdersAsAComparisonSortDoes) {
  std::mt19937 random(11);
  std::vector<float> values{
      0.0f, -0.0f, 1.0f, -1.0f, 1e-45f, -1e-45f, 3e38f, -3e38f, 0.5f, 0.25f, 1.52587890625e-05f};
  for (int i = 0; i < 5000; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  std::erase_if(values, [](float v) { return v != v; });  // NaN has no place in an order
  for (int i = 0; i < 3000; ++i) values.push_back(static_cast<float>(random() % 65536) / 65536.0f);
  std::vector<float> expected = values;
  std::sort(expected.begin(), expected.end());
  SortLoads(values);
  EXPECT_EQ(values, expected);
  // The two zeros compare equal above; the sort puts the negative one first.
  const auto zero = std::find(values.begin(), values.end(), 0.0f);
  EXPECT_TRUE(std::signbit(*zero));
}

TEST(Summarise, AKnownSample) {
  std::vector<float> values{5, 9, 2, 4, 7, 4, 5, 4};
  const LoadStatistics s = Summarise(values);
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  EXPECT_DOUBLE_EQ(s.sd, 2.0) << "divided by n, not n - 1";
  EXPECT_EQ(s.min, 2.0);
  EXPECT_EQ(s.max, 9.0);
  EXPECT_DOUBLE_EQ(s.p5, 2.7);
  EXPECT_DOUBLE_EQ(s.p25, 4.0);
  EXPECT_DOUBLE_EQ(s.median, 4.5);
  EXPECT_DOUBLE_EQ(s.p75, 5.5);
  EXPECT_DOUBLE_EQ(s.p95, 8.3);
}

TEST(Summarise, SpreadOfTwoValuesIsHalfTheirDistance) {
  std::vector<float> values{0, 1};
  EXPECT_DOUBLE_EQ(Summarise(values).sd, 0.5);
}

TEST(Summarise, ConstantValuesHaveNoSpread) {
  std::vector<float> values(1000, 1.52587890625e-05f);
  const LoadStatistics s = Summarise(values);
  for (double v : {s.mean, s.min, s.p5, s.p25, s.median, s.p75, s.p95, s.max})
    EXPECT_EQ(v, 1.52587890625e-05);
  EXPECT_EQ(s.sd, 0.0);
}

TEST(Mean, SumsInDoublePrecision) {
  // A float sum would drop both ones against 2^24.
  const std::vector<float> values{16777216.0f, 1.0f, 1.0f};
  EXPECT_EQ(Mean(values), 16777218.0 / 3.0);
}

}  // namespace
