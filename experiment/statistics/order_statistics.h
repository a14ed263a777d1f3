// The values at chosen ranks of many unordered floats, without sorting or moving them.
#pragma once

#include <cstddef>
#include <span>

// out[j] is the value of rank ranks[j] in `values` (rank 0 the smallest, n - 1 the largest), as a
// comparison sort would place it; -0 ranks below +0. The ranks ascend and are each below n; NaN has
// no rank. A few passes count the values into ranges of their bit patterns, then look again only at
// the ranges that hold a wanted rank.
void ValuesAtRanks(std::span<const float> values, std::span<const std::size_t> ranks, std::span<float> out);
