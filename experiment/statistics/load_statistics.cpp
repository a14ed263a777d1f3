// Mean, spread and percentiles of a set of loads, each computed one fixed way so that the same
// values always give the same bits.
#include "experiment/statistics/load_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "experiment/statistics/order_statistics.h"

namespace {

struct Position {
  std::size_t low;
  double fraction;  // towards the next order statistic
};

Position At(std::size_t n, double q) {
  const double h = static_cast<double>(n - 1) * q;
  const double low = std::floor(h);
  return {static_cast<std::size_t>(low), h - low};
}

// Whether the quantile lies strictly between two order statistics rather than on one.
bool Between(Position at, std::size_t n) { return at.fraction != 0.0 && at.low + 1 < n; }

}  // namespace

void Percentiles(std::span<const float> values, std::span<const double> qs, std::span<double> out) {
  const std::size_t n = values.size();
  std::vector<std::size_t> ranks;
  for (double q : qs) {
    const Position at = At(n, q);
    ranks.push_back(at.low);
    if (Between(at, n)) ranks.push_back(at.low + 1);
  }
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  std::vector<float> ranked(ranks.size());
  ValuesAtRanks(values, ranks, ranked);
  const auto valueOfRank = [&](std::size_t rank) -> double {
    return ranked[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) -
                                           ranks.begin())];
  };

  for (std::size_t i = 0; i < qs.size(); ++i) {
    const Position at = At(n, qs[i]);
    const double a = valueOfRank(at.low);
    out[i] = Between(at, n) ? a + (valueOfRank(at.low + 1) - a) * at.fraction : a;
  }
}

double Mean(std::span<const float> values) {
  double sum = 0.0;
  for (float v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

double StandardDeviation(std::span<const float> values, double mean) {
  double squares = 0.0;
  for (float v : values) {
    const double d = v - mean;
    squares += d * d;
  }
  return std::sqrt(squares / static_cast<double>(values.size()));
}

LoadStatistics Summarise(std::span<const float> values) {
  LoadStatistics s{};
  s.mean = Mean(values);
  s.sd = StandardDeviation(values, s.mean);
  // The extremes are the quantiles 0 and 1.
  constexpr std::array<double, 7> qs{0.0, 0.05, 0.25, 0.5, 0.75, 0.95, 1.0};
  std::array<double, qs.size()> at{};
  Percentiles(values, qs, at);
  s.min = at[0];
  s.p5 = at[1];
  s.p25 = at[2];
  s.median = at[3];
  s.p75 = at[4];
  s.p95 = at[5];
  s.max = at[6];
  return s;
}
