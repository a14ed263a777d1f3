// The statistics of the batch commands on samples whose answers are known by hand: interpolated
// percentiles at (n - 1) x q, the population standard deviation, a mean kept in double precision.
#include "experiment/statistics/load_statistics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct PercentileRow {
  std::vector<float> sorted;
  double q;
  double expected;
};

TEST(Percentiles, InterpolateBetweenOrderStatistics) {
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
    const std::vector<float> reversed(row.sorted.rbegin(), row.sorted.rend());
    const std::array<double, 1> qs{row.q};
    std::array<double, 1> at{};
    Percentiles(reversed, qs, at);
    EXPECT_NEAR(at[0], row.expected, 1e-12);
  }
}

TEST(Percentiles, SeveralAtOnceInAnyOrderOfQuantiles) {
  // Quantiles out of order and repeated, sharing order statistics, on a sample small enough that
  // neighbouring quantiles fall between the same two values.
  const std::vector<float> values{4, 1, 3, 2};
  const std::array<double, 5> qs{0.95, 0.05, 0.5, 0.05, 0.1};
  std::array<double, 5> at{};
  Percentiles(values, qs, at);
  const std::array<double, 5> expected{3.85, 1.15, 2.5, 1.15, 1.3};
  for (std::size_t i = 0; i < qs.size(); ++i) EXPECT_NEAR(at[i], expected[i], 1e-12) << "q " << qs[i];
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
