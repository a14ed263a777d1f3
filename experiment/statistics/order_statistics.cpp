// Selection by counting: one pass finds the smallest and largest bit pattern, a second counts the
// patterns into 4096 equal ranges between them, and the ranges that hold a wanted rank are gathered
// and searched the same way, each time 12 bits narrower, until a range holds a single pattern.
#include "experiment/statistics/order_statistics.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Bit patterns whose unsigned order is the numeric order: negatives reversed below the positives.
std::uint32_t OrderKey(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
float FromOrderKey(std::uint32_t key) {
  return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7FFFFFFFu : ~key);
}

constexpr int kRangeBits = 12;
constexpr std::size_t kRanges = std::size_t{1} << kRangeBits;

// The gathered keys of a range, for the next narrowing: one type, so the search instantiates once.
struct KeysOf {
  std::span<const std::uint32_t> keys;
  std::uint32_t operator()(std::size_t i) const { return keys[i]; }
};

// out[j] = the key of rank ranks[j] among key(0) ... key(n - 1).
template <class Key>
void KeysAtRanks(std::size_t n, const Key& key, std::span<const std::size_t> ranks,
                 std::span<std::uint32_t> out) {
  if (ranks.empty()) return;
  std::uint32_t low = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t high = 0;
  for (std::size_t i = 0; i < n; ++i) {
    low = std::min(low, key(i));
    high = std::max(high, key(i));
  }
  const int shift = std::max(0, static_cast<int>(std::bit_width(high - low)) - kRangeBits);
  const auto rangeOf = [&](std::uint32_t k) { return (k - low) >> shift; };

  // On the heap: 24 KB a level of the narrowing would not fit a thread's small stack.
  std::vector<std::uint32_t> counts(kRanges);
  for (std::size_t i = 0; i < n; ++i) ++counts[rangeOf(key(i))];

  // The range holding each rank, and how many keys lie in the ranges below it.
  std::vector<std::uint32_t> rangeOfRank(ranks.size());
  std::vector<std::size_t> below(ranks.size());
  std::uint32_t range = 0;
  std::size_t before = 0;
  for (std::size_t j = 0; j < ranks.size(); ++j) {
    while (before + counts[range] <= ranks[j]) before += counts[range++];
    rangeOfRank[j] = range;
    below[j] = before;
  }
  if (shift == 0) {  // every range is one key
    for (std::size_t j = 0; j < ranks.size(); ++j) out[j] = low + rangeOfRank[j];
    return;
  }

  // Gather the keys of the wanted ranges, each range into its own slot.
  constexpr std::uint16_t kUnwanted = 0xFFFF;
  std::vector<std::uint16_t> slotOf(kRanges, kUnwanted);
  std::vector<std::vector<std::uint32_t>> slots;
  for (std::uint32_t r : rangeOfRank) {
    if (slotOf[r] != kUnwanted) continue;
    slotOf[r] = static_cast<std::uint16_t>(slots.size());
    slots.emplace_back().reserve(counts[r]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t k = key(i);
    const std::uint16_t slot = slotOf[rangeOf(k)];
    if (slot != kUnwanted) slots[slot].push_back(k);
  }

  // The ranks of one range are consecutive, as the ranges ascend with them.
  for (std::size_t j = 0; j < ranks.size();) {
    std::size_t end = j;
    std::vector<std::size_t> inner;
    for (; end < ranks.size() && rangeOfRank[end] == rangeOfRank[j]; ++end)
      inner.push_back(ranks[end] - below[end]);
    const std::vector<std::uint32_t>& gathered = slots[slotOf[rangeOfRank[j]]];
    KeysAtRanks(gathered.size(), KeysOf{gathered}, inner, out.subspan(j, end - j));
    j = end;
  }
}

}  // namespace

void ValuesAtRanks(std::span<const float> values, std::span<const std::size_t> ranks, std::span<float> out) {
  assert(values.size() <= std::numeric_limits<std::uint32_t>::max());
  assert(std::is_sorted(ranks.begin(), ranks.end()) && (ranks.empty() || ranks.back() < values.size()));
  std::vector<std::uint32_t> keys(ranks.size());
  KeysAtRanks(
      values.size(), [&](std::size_t i) { return OrderKey(values[i]); }, ranks, keys);
  std::transform(keys.begin(), keys.end(), out.begin(), FromOrderKey);
}
