// The bitonic sorting network over 128 lanes that both builds of the genome sort inline whole
// (genome_sort.cpp for SSE2, genome_sort_avx2.cpp for AVX2), written once with the compiler's
// vector types. Only those two files include it.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "sim/fast/fast_limits.h"
#include "sim/simulation.h"

#define TARNWICK_INLINE inline __attribute__((always_inline))

// The network in brief. The 128 values (the population, then padding that sorts last) form two
// blocks of 64, each 8 vectors of 8 lanes: SSE2 holds the blocks in 16 vectors, AVX2 in the two
// halves of 8. Phase k merges ascending runs of k / 2 into runs of k: value i meets value
// i ^ (k - 1), then i meets i + j for j = k / 4, ..., 1, the smaller always going to the lower
// index. With no directions to follow, every step is a minimum and a maximum of whole vectors, so
// the bit that a step pairs by must lie in the vector number, not in the lane. Of the six bits
// b0..b5 of an index within a block, three lie in the vector number (v0 v1 v2) and three in the
// lane (l0 l1 l2); interleaving the vector pairs that differ in v2, the low halves of the pair into
// one and the high halves into the other, swaps l2 into v2 and pushes v2 in at l0, l1 or l2 (lanes
// taken 1, 2 or 4 at a time), the lane bits between moving up one. The comments give the layout
// after each step as "v: bits of v0 v1 v2 | l: bits of l0 l1 l2".
//
// The maximum of a value and its lane-permuted mirror partner stays where the partner came from,
// without undoing the permutation: the merge that follows sorts a bitonic sequence just as well
// when a constant is XORed into its indices, so the runs still come out in order.

namespace genome_sort {

// With AVX2, vectors of 16 unsigned lanes, a block in each half. With SSE2 alone, vectors of 8
// signed lanes holding value - 32768 (SSE2 has only signed 16-bit minimum and maximum).
struct Wide {
  using Vector = std::uint16_t __attribute__((vector_size(32)));
  static constexpr int lanes = 16;
  static constexpr std::uint16_t bias = 0;
};
struct Narrow {
  using Vector = std::int16_t __attribute__((vector_size(16)));
  static constexpr int lanes = 8;
  static constexpr std::int16_t bias = INT16_MIN;
};

constexpr int blockSize = 64;
constexpr int blockVectors = 8;
constexpr int groupLanes = 8;  // the lanes of one block in a vector
static_assert(2 * blockSize == fast_limits::sortLanes);

// Vectors go by reference throughout: by value, 32-byte vectors would change the ABI of these
// helpers between the builds.
template <class Vector>
TARNWICK_INLINE void Exchange(Vector& low, Vector& high) {
  const Vector smaller = low < high ? low : high;
  high = low < high ? high : low;
  low = smaller;
}

template <int low, int high, class Vector>
TARNWICK_INLINE void ExchangeVectors(Vector* v) {
  Exchange(v[low], v[high]);
}

// Lane i ^ mask of v into lane i of flipped, within each block's 8 lanes.
template <int mask, class Vector, std::size_t... i>
TARNWICK_INLINE void FlipLanes(const Vector& v, Vector& flipped, std::index_sequence<i...>) {
  flipped = __builtin_shufflevector(
      v, v, static_cast<int>((i & ~std::size_t{7}) | ((i & 7) ^ std::size_t{mask}))...);
}

template <int mask, class Vector>
TARNWICK_INLINE void FlipLanes(const Vector& v, Vector& flipped) {
  if constexpr (mask == 7 && std::is_same_v<Vector, Narrow::Vector>) {
    // SSE2 reverses 8 lanes in three shuffles; left to itself, GCC moves them one by one.
    const __m128i quads = _mm_shufflelo_epi16(_mm_shufflehi_epi16((__m128i)v, 0x1B), 0x1B);
    flipped = (Vector)_mm_shuffle_epi32(quads, 0x4E);
  } else {
    FlipLanes<mask>(v, flipped, std::make_index_sequence<sizeof(Vector) / 2>());
  }
}

// Where lane i of the low (or high) interleave of a and b comes from, counting b's lanes after a's;
// width lanes are taken at a time, within each block's 8 lanes.
constexpr int InterleavedLane(int lanes, int width, bool high, int i) {
  const int group = i / groupLanes * groupLanes;
  const int j = i % groupLanes;
  const int source = group + (high ? groupLanes / 2 : 0) + j / (2 * width) * width + j % width;
  return (j / width) % 2 == 0 ? source : source + lanes;
}

template <int width, int a, int b, class Vector, std::size_t... i>
TARNWICK_INLINE void InterleavePair(Vector* v, std::index_sequence<i...>) {
  constexpr int lanes = sizeof(Vector) / 2;
  const Vector low =
      __builtin_shufflevector(v[a], v[b], InterleavedLane(lanes, width, false, static_cast<int>(i))...);
  v[b] = __builtin_shufflevector(v[a], v[b], InterleavedLane(lanes, width, true, static_cast<int>(i))...);
  v[a] = low;
}

// The first vector of pair a (0..3) of the vectors that differ only in vector bit `bit`; the
// second is 1 << bit further on.
template <int bit, int a>
constexpr int PairFirst = a / (1 << bit) * (2 << bit) + a % (1 << bit);

// Interleaves each vector pair that differs in vector bit `bit`, width lanes at a time.
template <int width, int bit, class Vector, std::size_t... a>
TARNWICK_INLINE void Interleave(Vector* v, std::index_sequence<a...>) {
  (InterleavePair<width, PairFirst<bit, static_cast<int>(a)>,
                  PairFirst<bit, static_cast<int>(a)> + (1 << bit)>(
       v, std::make_index_sequence<sizeof(Vector) / 2>()),
   ...);
}

template <int width, int bit = 2, class Vector>
TARNWICK_INLINE void Interleave(Vector* v) {
  Interleave<width, bit>(v, std::make_index_sequence<blockVectors / 2>());
}

// Compares each vector with the one that differs from it in vector bit `bit`.
template <int bit, class Vector, std::size_t... a>
TARNWICK_INLINE void ExchangeByBit(Vector* v, std::index_sequence<a...>) {
  (ExchangeVectors<PairFirst<bit, static_cast<int>(a)>, PairFirst<bit, static_cast<int>(a)> + (1 << bit)>(v),
   ...);
}

template <int bit, class Vector>
TARNWICK_INLINE void ExchangeByBit(Vector* v) {
  ExchangeByBit<bit>(v, std::make_index_sequence<blockVectors / 2>());
}

// Value x against value y's lanes flipped by mask; the maximum stays flipped in y.
template <int mask, class Vector>
TARNWICK_INLINE void ExchangeFlipped(Vector& x, Vector& y) {
  Vector partner;
  FlipLanes<mask>(y, partner);
  Exchange(x, partner);
  y = partner;
}

// The first step of a merge within a block: vector a against vector 7 - a with its lanes flipped
// by mask (the lane bits that belong to the runs being merged).
template <int mask, class Vector, std::size_t... a>
TARNWICK_INLINE void ExchangeMirrors(Vector* v, std::index_sequence<a...>) {
  (ExchangeFlipped<mask>(v[a], v[blockVectors - 1 - a]), ...);
}

template <int mask, class Vector>
TARNWICK_INLINE void ExchangeMirrors(Vector* v) {
  ExchangeMirrors<mask>(v, std::make_index_sequence<blockVectors / 2>());
}

// An 8-input sorting network of 19 comparators, in 6 rounds.
constexpr int columnComparators[19][2] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6},
                                          {3, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7}, {2, 4}, {3, 5},
                                          {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6}};

template <class Vector, std::size_t... c>
TARNWICK_INLINE void SortColumns(Vector* v, std::index_sequence<c...>) {
  (ExchangeVectors<columnComparators[c][0], columnComparators[c][1]>(v), ...);
}

// The last three steps of every merge, j = 4, 2, 1, once v: b0 b1 b2.
template <class Vector>
TARNWICK_INLINE void ExchangeLowBits(Vector* v) {
  ExchangeByBit<2>(v);
  ExchangeByBit<1>(v);
  ExchangeByBit<0>(v);
}

// The steps on bits 3 to 0 of a merge of 32 or 64, from v: b0 b1 b4 | l: b5 b2 b3 once the
// higher bits are done.
template <class Vector>
TARNWICK_INLINE void MergeFromBit3(Vector* v) {
  Interleave<1>(v);  // v: b0 b1 b3 | l: b4 b5 b2
  ExchangeByBit<2>(v);
  Interleave<1>(v);  // v: b0 b1 b2 | l: b3 b4 b5
  ExchangeLowBits(v);
}

// The last steps of a merge of 64, from v: b0 b1 b5 | l: b2 b3 b4 once bit 5 is done.
template <class Vector>
TARNWICK_INLINE void MergeLowBits(Vector* v) {
  Interleave<1>(v);  // v: b0 b1 b4 | l: b5 b2 b3
  ExchangeByBit<2>(v);
  MergeFromBit3(v);  // v: b0 b1 b2 | l: b3 b4 b5
}

// Sorts each block of 8 vectors. The load order is free, so the lanes are named to suit.
template <class Vector>
TARNWICK_INLINE void SortBlock(Vector* v) {
  // Runs of 8: each lane's column.
  SortColumns(v, std::make_index_sequence<19>());  // v: b0 b1 b2 | l: b5 b4 b3
  // Runs of 16.
  Interleave<4>(v);  // v: b0 b1 b3 | l: b5 b4 b2
  ExchangeMirrors<4>(v);
  Interleave<2>(v);  // v: b0 b1 b2 | l: b5 b3 b4
  ExchangeLowBits(v);
  // Runs of 32.
  Interleave<2>(v);  // v: b0 b1 b4 | l: b5 b2 b3
  ExchangeMirrors<6>(v);
  MergeFromBit3(v);  // v: b0 b1 b2 | l: b3 b4 b5
  // The block sorted.
  Interleave<1>(v);  // v: b0 b1 b5 | l: b2 b3 b4
  ExchangeMirrors<7>(v);
  MergeLowBits(v);  // v: b0 b1 b2 | l: b3 b4 b5
}

// After the step across the blocks: finishes the merge within each block, then moves b0 b1 b2
// into the lanes so that vector a of a block holds its values 8a .. 8a + 7 in order.
template <class Vector>
TARNWICK_INLINE void FinishBlock(Vector* v) {
  Interleave<1>(v);  // v: b0 b1 b5 | l: b2 b3 b4
  ExchangeByBit<2>(v);
  MergeLowBits(v);  // v: b0 b1 b2 | l: b3 b4 b5
  // Into the order of the values.
  Interleave<1, 2>(v);  // v: b0 b1 b5 | l: b2 b3 b4
  Interleave<1, 1>(v);  // v: b0 b4 b5 | l: b1 b2 b3
  Interleave<1, 0>(v);  // v: b3 b4 b5 | l: b0 b1 b2
}

// The last `available` values of the population, then lanes of the largest value: read as the
// vector that ends at the population's end, so no read goes past it. (Quads set into a vector of
// ones, the plainer way, make clang 14's WebAssembly backend loop for ever.)
template <int available, class Vector, std::size_t... i>
TARNWICK_INLINE void LoadTail(const std::uint16_t* genomes, Vector& v, std::index_sequence<i...>) {
  constexpr int lanes = sizeof(Vector) / 2;
  Vector last;
  std::memcpy(&last, genomes + populationSize - lanes, sizeof last);
  v = __builtin_shufflevector(last, ~Vector{},
                              (static_cast<int>(i) < available ? lanes - available + static_cast<int>(i)
                                                               : lanes + static_cast<int>(i))...);
}

// Vector j gets values lanes * j on of the block that starts at value `first`, the lanes past the
// population padded with the largest value, which sorts past it.
template <class Shape, int first, int j>
TARNWICK_INLINE void LoadVector(const std::uint16_t* genomes, typename Shape::Vector& v) {
  using Vector = typename Shape::Vector;
  constexpr int start = first + Shape::lanes * j;
  constexpr int available = populationSize - start;
  if constexpr (available >= Shape::lanes) {
    std::memcpy(&v, genomes + start, sizeof v);
  } else if constexpr (available > 0) {
    LoadTail<available>(genomes, v, std::make_index_sequence<Shape::lanes>());
  } else {
    v = ~Vector{};
  }
  v ^= Shape::bias;
}

template <class Shape, int first, std::size_t... j>
TARNWICK_INLINE void LoadBlock(const std::uint16_t* genomes, typename Shape::Vector* v,
                               std::index_sequence<j...>) {
  (LoadVector<Shape, first, static_cast<int>(j)>(genomes, v[j]), ...);
}

using Group = std::uint16_t __attribute__((vector_size(16)));

// Values 8 * a on of the block that starts at value `first`, from the 8 unbiased lanes `group`, as
// far as the population goes.
template <int first, int a>
TARNWICK_INLINE void StoreGroup(const Group& group, std::uint16_t* sorted) {
  constexpr int start = first + groupLanes * a;
  if constexpr (start + groupLanes <= populationSize) {
    std::memcpy(sorted + start, &group, sizeof group);
  } else if constexpr (start < populationSize) {
    static_assert((populationSize - start) % 4 == 0);
    using Quads = std::uint64_t __attribute__((vector_size(16)));
    const Quads quads = (Quads)group;
    for (int q = 0; q < (populationSize - start) / 4; ++q) {
      const std::uint64_t four = quads[q];
      std::memcpy(sorted + start + 4 * q, &four, sizeof four);
    }
  }
}

}  // namespace genome_sort
