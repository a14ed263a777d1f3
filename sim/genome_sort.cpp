// Two sorts of genome values: byte-wide counting passes for every x86-64, and a bitonic network on
// eight vectors of 16 values for AVX2. Equal values are equal genomes, so neither needs to keep
// equal records in order to breed the children the stable sort of SortByFitness breeds.
#include "sim/genome_sort.h"

#include <emmintrin.h>  // SSE2, part of every x86-64 processor

#include <cstring>
#include <utility>

#include "sim/simulation.h"

#define TARNWICK_INLINE inline __attribute__((always_inline))

namespace {

using u16x16 = std::uint16_t __attribute__((vector_size(32)));
using u32x8 = std::uint32_t __attribute__((vector_size(32)));
using u64x4 = std::uint64_t __attribute__((vector_size(32)));
constexpr int vectorCount = 8;
constexpr int laneCount = 16;
constexpr int networkSize = vectorCount * laneCount;  // 128: the population padded
static_assert(networkSize >= populationSize);
using Lanes = std::make_index_sequence<laneCount>;

// Lane i ^ j of v into lane i of partner, with shifts and 64-bit moves that every build has
// cheaply. Same-size vector casts only reinterpret the bits.
template <int j>
TARNWICK_INLINE void Partner(const u16x16& v, u16x16& partner) {
  if constexpr (j == 1) {
    const u32x8 words = (u32x8)v;
    partner = (u16x16)((words << 16) | (words >> 16));
  } else if constexpr (j == 2) {
    const u64x4 words = (u64x4)v;
    partner = (u16x16)((words << 32) | (words >> 32));
  } else if constexpr (j == 4) {
    const u64x4 words = (u64x4)v;
    partner = (u16x16)__builtin_shufflevector(words, words, 1, 0, 3, 2);
  } else {
    static_assert(j == 8);
    const u64x4 words = (u64x4)v;
    partner = (u16x16)__builtin_shufflevector(words, words, 2, 3, 0, 1);
  }
}

// One compare-exchange step of lanes i and i ^ j inside vector number `vector`. In the runs of
// length k being merged, a lane keeps the smaller value of its pair when it is the pair's lower
// lane, unless its run sorts descending (bit k of its index set).
template <int k, int j, int vector, std::size_t... i>
TARNWICK_INLINE void ExchangeInVector(u16x16& v, std::index_sequence<i...>) {
  u16x16 partner;
  Partner<j>(v, partner);
  const u16x16 low = v < partner ? v : partner;
  const u16x16 high = v < partner ? partner : v;
  // Lane i from low (index i) or from high (index i + 16).
  v = __builtin_shufflevector(
      low, high,
      ((((i & j) == 0) != (((vector * laneCount + static_cast<int>(i)) & k) != 0))
           ? static_cast<int>(i)
           : static_cast<int>(i) + laneCount)...);
}

template <int k, int j, std::size_t... vector>
TARNWICK_INLINE void ExchangeInVectors(u16x16 (&v)[vectorCount], std::index_sequence<vector...>) {
  (ExchangeInVector<k, j, static_cast<int>(vector)>(v[vector], Lanes()), ...);
}

// One compare-exchange step between whole vectors a and a + j / 16.
template <int k, int j, int a>
TARNWICK_INLINE void ExchangePair(u16x16 (&v)[vectorCount]) {
  constexpr int step = j / laneCount;
  if constexpr ((a & step) == 0) {
    const u16x16 low = v[a] < v[a + step] ? v[a] : v[a + step];
    const u16x16 high = v[a] < v[a + step] ? v[a + step] : v[a];
    if constexpr (((a * laneCount) & k) != 0) {
      v[a] = high;
      v[a + step] = low;
    } else {
      v[a] = low;
      v[a + step] = high;
    }
  }
}

template <int k, int j, std::size_t... a>
TARNWICK_INLINE void ExchangeAcrossVectors(u16x16 (&v)[vectorCount], std::index_sequence<a...>) {
  (ExchangePair<k, j, static_cast<int>(a)>(v), ...);
}

// Merges the bitonic runs of length k with steps j, j / 2, ..., 1.
template <int k, int j>
TARNWICK_INLINE void Merge(u16x16 (&v)[vectorCount]) {
  if constexpr (j >= laneCount) {
    ExchangeAcrossVectors<k, j>(v, std::make_index_sequence<vectorCount>());
  } else {
    ExchangeInVectors<k, j>(v, std::make_index_sequence<vectorCount>());
  }
  if constexpr (j > 1) {
    Merge<k, j / 2>(v);
  }
}

template <int k>
TARNWICK_INLINE void SortRuns(u16x16 (&v)[vectorCount]) {
  Merge<k, k / 2>(v);
  if constexpr (k < networkSize) {
    SortRuns<k * 2>(v);
  }
}

TARNWICK_INLINE void NetworkSort(const std::uint16_t* genomes, std::uint16_t* sorted) {
  // The padding is the largest value, so it sorts past the population.
  std::uint16_t padded[networkSize];
  std::memcpy(padded, genomes, sizeof(std::uint16_t) * populationSize);
  for (int i = populationSize; i < networkSize; ++i) {
    padded[i] = 0xFFFF;
  }
  u16x16 v[vectorCount];
  std::memcpy(v, padded, sizeof v);
  SortRuns<2>(v);
  std::memcpy(padded, v, sizeof v);
  std::memcpy(sorted, padded, sizeof(std::uint16_t) * populationSize);
}

// The population is counted and placed in four parts of 25, interleaved, so that runs of equal
// digits (frequent: fit genomes share their high byte) make four short chains of memory updates
// instead of one long one. Parts are contiguous, so each pass stays stable.
constexpr int sortParts = 4;
constexpr int partSize = populationSize / sortParts;
static_assert(partSize * sortParts == populationSize);

// Turns each part's 256 digit counts into the positions where that part's run of each digit
// starts: an exclusive prefix sum over digits, 16 at a time, with the earlier parts' counts added.
inline void CountsToStarts(std::uint8_t (&counts)[sortParts][256]) {
  __m128i carry = _mm_setzero_si128();
  for (int at = 0; at < 256; at += 16) {
    __m128i part[sortParts];
    for (int p = 0; p < sortParts; ++p) {
      part[p] = _mm_load_si128(reinterpret_cast<const __m128i*>(counts[p] + at));
    }
    __m128i sum = _mm_add_epi8(_mm_add_epi8(part[0], part[1]), _mm_add_epi8(part[2], part[3]));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 1));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
    __m128i start = _mm_add_epi8(_mm_slli_si128(sum, 1), carry);
    for (int p = 0; p < sortParts; ++p) {
      _mm_store_si128(reinterpret_cast<__m128i*>(counts[p] + at), start);
      start = _mm_add_epi8(start, part[p]);
    }
    // The last byte, the running total, spread over all 16.
    __m128i last = _mm_unpackhi_epi8(sum, sum);
    last = _mm_shuffle_epi32(_mm_unpackhi_epi16(last, last), 0xFF);
    carry = _mm_add_epi8(carry, last);
  }
}

// Ascending order of genome values in two stable byte-wide counting passes, low byte first.
void CountingSort(const std::uint16_t* genomes, std::uint16_t* sorted) {
  alignas(16) std::uint8_t low[sortParts][256] = {};
  alignas(16) std::uint8_t high[sortParts][256] = {};
  for (int j = 0; j < partSize; ++j) {
#pragma GCC unroll 4
    for (int p = 0; p < sortParts; ++p) {
      ++low[p][genomes[p * partSize + j] & 0xFF];
    }
  }
  CountsToStarts(low);
  std::uint16_t byLow[populationSize];
  for (int j = 0; j < partSize; ++j) {
#pragma GCC unroll 4
    for (int p = 0; p < sortParts; ++p) {
      const std::uint16_t value = genomes[p * partSize + j];
      byLow[low[p][value & 0xFF]++] = value;
    }
  }
  // The second pass's parts are parts of its own input.
  for (int j = 0; j < partSize; ++j) {
#pragma GCC unroll 4
    for (int p = 0; p < sortParts; ++p) {
      ++high[p][byLow[p * partSize + j] >> 8];
    }
  }
  CountsToStarts(high);
  for (int j = 0; j < partSize; ++j) {
#pragma GCC unroll 4
    for (int p = 0; p < sortParts; ++p) {
      const std::uint16_t value = byLow[p * partSize + j];
      sorted[high[p][value >> 8]++] = value;
    }
  }
}

}  // namespace

void SortGenomesCounting(const std::uint16_t* genomes, std::uint16_t* sorted) {
  CountingSort(genomes, sorted);
}

__attribute__((target("avx2"))) void SortGenomesNetwork(const std::uint16_t* genomes,
                                                        std::uint16_t* sorted) {
  NetworkSort(genomes, sorted);
}
