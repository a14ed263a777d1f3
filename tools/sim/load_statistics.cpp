// Mean, spread and percentiles of a set of loads, each computed one fixed way so that the same
// values always give the same bits.
#include "tools/sim/load_statistics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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

double Between(double a, double b, double fraction) { return a + (b - a) * fraction; }

// Bit patterns whose unsigned order is the numeric order: negatives reversed below the positives.
std::uint32_t OrderKey(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
float FromOrderKey(std::uint32_t key) {
  return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7FFFFFFFu : ~key);
}

constexpr int kDigitBits = 11;  // three passes cover 32 bits
constexpr std::uint32_t kDigits = 1u << kDigitBits;

}  // namespace

double Percentile(std::span<const float> sorted, double q) {
  const Position at = At(sorted.size(), q);
  const double a = sorted[at.low];
  if (at.low + 1 >= sorted.size()) return a;
  return Between(a, sorted[at.low + 1], at.fraction);
}

double SelectPercentile(std::span<float> values, double q) {
  const Position at = At(values.size(), q);
  auto nth = values.begin() + static_cast<std::ptrdiff_t>(at.low);
  std::nth_element(values.begin(), nth, values.end());
  const double a = *nth;
  if (at.low + 1 >= values.size() || at.fraction == 0.0) return a;
  // After the selection everything beyond nth is at least as large; the next order statistic is
  // the smallest of them.
  return Between(a, *std::min_element(nth + 1, values.end()), at.fraction);
}

void SortLoads(std::span<float> values) {
  std::vector<std::uint32_t> keys(values.size());
  std::vector<std::uint32_t> scratch(values.size());
  std::transform(values.begin(), values.end(), keys.begin(), OrderKey);
  for (int shift = 0; shift < 32; shift += kDigitBits) {
    std::array<std::size_t, kDigits> start{};
    for (std::uint32_t key : keys) ++start[(key >> shift) & (kDigits - 1)];
    std::size_t at = 0;
    for (std::size_t& count : start) at += std::exchange(count, at);
    for (std::uint32_t key : keys) scratch[start[(key >> shift) & (kDigits - 1)]++] = key;
    keys.swap(scratch);
  }
  std::transform(keys.begin(), keys.end(), values.begin(), FromOrderKey);
}

double Mean(std::span<const float> values) {
  double sum = 0.0;
  for (float v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

LoadStatistics Summarise(std::span<float> values) {
  LoadStatistics s{};
  s.mean = Mean(values);
  double squares = 0.0;
  for (float v : values) {
    const double d = v - s.mean;
    squares += d * d;
  }
  s.sd = std::sqrt(squares / static_cast<double>(values.size()));
  SortLoads(values);
  s.min = values.front();
  s.max = values.back();
  s.p5 = Percentile(values, 0.05);
  s.p25 = Percentile(values, 0.25);
  s.median = Percentile(values, 0.5);
  s.p75 = Percentile(values, 0.75);
  s.p95 = Percentile(values, 0.95);
  return s;
}
