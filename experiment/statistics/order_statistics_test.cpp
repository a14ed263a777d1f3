// Selection against a comparison sort, on the samples that stress counting by bit pattern: signs,
// zeros of both signs, subnormals and the extremes, heavy ties, and a tight cluster inside a wide
// spread that takes every narrowing step.
#include "experiment/statistics/order_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Sample {
  const char* name;
  std::vector<float> values;
};

std::vector<Sample> Samples() {
  std::mt19937 random(11);
  std::vector<Sample> samples;
  samples.push_back({"one value", {0.25f}});
  samples.push_back({"all equal", std::vector<float>(3000, 1.52587890625e-05f)});

  std::vector<float> twoValues(4099);
  for (float& v : twoValues) v = random() % 7 == 0 ? 0.125f : 0.5f;
  samples.push_back({"two values", twoValues});

  std::vector<float> loads(65536);  // the shape of a generation: multiples of 2^-24 near each other
  for (float& v : loads) v = static_cast<float>(0.1 + static_cast<double>(random() % 40000) / 16777216.0);
  samples.push_back({"close loads", loads});

  std::vector<float> wide{0.0f, -0.0f, 1.0f, -1.0f, 1e-45f, -1e-45f, 3e38f, -3e38f, 0.5f, 0.25f};
  for (int i = 0; i < 5000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(v)) wide.push_back(v);
  }
  // Neighbouring bit patterns that share every range of the first two counting passes.
  for (std::uint32_t i = 0; i < 3000; ++i) wide.push_back(std::bit_cast<float>(0x3F000000u + i % 37));
  std::shuffle(wide.begin(), wide.end(), random);
  samples.push_back({"wide with a cluster", wide});
  return samples;
}

TEST(ValuesAtRanks, EqualsTheSortedOrder) {
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(sample.name);
    std::vector<float> sorted = sample.values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    std::vector<std::size_t> ranks;
    if (n <= 10000) {
      for (std::size_t r = 0; r < n; ++r) ranks.push_back(r);
    } else {
      for (std::size_t r : {std::size_t{0}, std::size_t{1}, n / 20, n / 20, n / 2, n - 2, n - 1})
        ranks.push_back(r);
    }
    std::vector<float> out(ranks.size());
    ValuesAtRanks(sample.values, ranks, out);
    for (std::size_t j = 0; j < ranks.size(); ++j) ASSERT_EQ(out[j], sorted[ranks[j]]) << "rank " << ranks[j];
  }
}

TEST(ValuesAtRanks, NegativeZeroRanksBelowPositiveZero) {
  const std::vector<float> values{0.0f, 1.0f, -0.0f};
  const std::vector<std::size_t> ranks{0, 1, 2};
  std::vector<float> out(3);
  ValuesAtRanks(values, ranks, out);
  EXPECT_TRUE(std::signbit(out[0]));
  EXPECT_FALSE(std::signbit(out[1]));
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 1.0f);
}

TEST(ValuesAtRanks, LeavesTheValuesWhereTheyAre) {
  const std::vector<float> values{3, 1, 2};
  const std::vector<float> before = values;
  const std::vector<std::size_t> ranks{1};
  std::vector<float> out(1);
  ValuesAtRanks(values, ranks, out);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(values, before);
}

}  // namespace
