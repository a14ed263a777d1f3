// Breeding in 128-bit vectors with byte shuffles (SSSE3's, which SSE4.1 brings): the first
// parents' low bytes and the second parents' high bytes picked 16 children at a time from tables of
// the sorted parents. The WebAssembly build's (byte shuffles are WebAssembly's i8x16.swizzle); on
// x86 the tests check it where the processor has SSE4.1.
#include <smmintrin.h>

#include <algorithm>
#include <array>
#include <utility>

#include "sim/fast/breed.h"
#include "sim/fast/breed_blocks.h"
#include "sim/fast/sse41_target.h"

namespace {

using namespace breed_blocks;

// Positions cullCount + 16 t to + 15 as tables t of their low and of their high bytes, each XORed
// with the table before, so that the picks of all tables up to a position's own XOR together to its
// byte (a shuffle zeroes a byte whose index is negative and reads a larger index modulo 16).
template <int tables>
TARNWICK_SSE41 inline void MakeTables(std::int32_t cullCount, const std::uint16_t* sorted, __m128i* low,
                                      __m128i* high) {
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
#pragma GCC unroll 8
  for (int k = 0; k < tables; ++k) {
    const std::uint16_t* at = sorted + cullCount + tableValues * k;
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8));
    low[k] = _mm_packus_epi16(_mm_and_si128(first, lowBytes), _mm_and_si128(second, lowBytes));
    high[k] = _mm_packus_epi16(_mm_srli_epi16(first, 8), _mm_srli_epi16(second, 8));
  }
#pragma GCC unroll 8
  for (int k = tables - 1; k > 0; --k) {
    low[k] = _mm_xor_si128(low[k], low[k - 1]);
    high[k] = _mm_xor_si128(high[k], high[k - 1]);
  }
}

// The bytes of the tables at 16 positions, each less cullCount.
template <int tables>
TARNWICK_SSE41 inline __m128i Pick(const __m128i* t, __m128i index) {
  const __m128i nextTable = _mm_set1_epi8(tableValues);
  __m128i picked = _mm_shuffle_epi8(t[0], index);
#pragma GCC unroll 8
  for (int k = 1; k < tables; ++k) {
    index = _mm_sub_epi8(index, nextTable);
    picked = _mm_xor_si128(picked, _mm_shuffle_epi8(t[k], index));
  }
  return picked;
}

template <int tables>
TARNWICK_SSE41 std::int32_t Breed(const ChildDraws& draws, int from, std::int32_t cullCount,
                                  const std::uint16_t* sorted, std::uint16_t* children) {
  __m128i low[tables];
  __m128i high[tables];
  MakeTables<tables>(cullCount, sorted, low, high);
  const __m128i cull = _mm_set1_epi8(static_cast<char>(cullCount));
  // Each genome less 2^15 as a signed word, so that pairs add up in 32 bits.
  const __m128i bias = _mm_set1_epi16(static_cast<std::int16_t>(0x8000));
  const __m128i ones = _mm_set1_epi16(1);
  __m128i sums = _mm_setzero_si128();
  for (int b = 0; b < blocks; ++b) {
    const int at = std::min(b * blockChildren, lastBlock);
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws.first + from + at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws.second + from + at));
    const __m128i lows = Pick<tables>(low, _mm_sub_epi8(first, cull));
    const __m128i highs = Pick<tables>(high, _mm_sub_epi8(second, cull));
    const std::uint16_t* flips = draws.flips + from + at;
    __m128i genomes[2] = {_mm_xor_si128(_mm_unpacklo_epi8(lows, highs),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(flips))),
                          _mm_xor_si128(_mm_unpackhi_epi8(lows, highs),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(flips + 8)))};
    for (int h = 0; h < 2; ++h) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(children + at + 8 * h), genomes[h]);
      __m128i counted = _mm_xor_si128(genomes[h], bias);
      if (lastBlockNew != blockChildren && b == blocks - 1) {
        // Only the lanes the block before did not hold; a lane zeroed here counts as 2^15 below.
        const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        counted = _mm_and_si128(
            counted, _mm_cmpgt_epi16(_mm_add_epi16(lane, _mm_set1_epi16(static_cast<std::int16_t>(8 * h))),
                                     _mm_set1_epi16(blockChildren - 1 - lastBlockNew)));
      }
      sums = _mm_add_epi32(sums, _mm_madd_epi16(counted, ones));
    }
  }
  return GenomeSum(sums);
}

}  // namespace

std::int32_t BreedSse41(const ChildDraws& draws, int from, std::int32_t cullCount,
                        const std::uint16_t* sorted, std::uint16_t* children) {
  const auto made = []<int tables>() { return &Breed<tables>; };
  return BreedWithTables(made, draws, from, cullCount, sorted, children);
}
