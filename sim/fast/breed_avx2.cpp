// Breeding's AVX2 build: the children's parent bytes picked 16 children at a time by byte
// shuffles from tables of the sorted parents, the first parents' low bytes in one half of a vector
// and the second parents' high bytes in the other. Only on a processor with AVX2.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <utility>

#include "sim/fast/breed.h"
#include "sim/fast/breed_blocks.h"

namespace {

using namespace breed_blocks;

#define TARNWICK_AVX2 __attribute__((target("avx2")))

// Positions cullCount + 16 t to + 15 as table t: their low bytes in the low half, high bytes in the
// high half, each half XORed with the table before, so that the picks of all tables up to a
// position's own XOR together to its byte (a shuffle zeroes a byte whose index is negative and
// reads a larger index modulo 16).
template <int tables>
TARNWICK_AVX2 inline void MakeTables(std::int32_t cullCount, const std::uint16_t* sorted, __m256i* t) {
  const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
#pragma GCC unroll 8
  for (int k = 0; k < tables; ++k) {
    const __m256i values =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sorted + cullCount + tableValues * k));
    // Per half: 8 values' low bytes, then their high bytes; the quarters reordered to 16 and 16.
    const __m256i packed =
        _mm256_packus_epi16(_mm256_and_si256(values, lowBytes), _mm256_srli_epi16(values, 8));
    t[k] = _mm256_permute4x64_epi64(packed, 0xD8);
  }
#pragma GCC unroll 8
  for (int k = tables - 1; k > 0; --k) {
    t[k] = _mm256_xor_si256(t[k], t[k - 1]);
  }
}

template <int tables>
TARNWICK_AVX2 std::int32_t Breed(const ChildDraws& draws, int from, std::int32_t cullCount,
                                 const std::uint16_t* sorted, std::uint16_t* children) {
  __m256i t[tables];
  MakeTables<tables>(cullCount, sorted, t);
  const __m256i cull = _mm256_set1_epi8(static_cast<char>(cullCount));
  const __m256i nextTable = _mm256_set1_epi8(tableValues);
  // Within each half: bytes 0-7 (low) and 8-15 (high) interleaved into 8 genomes.
  const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1,
                                              9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  // Each genome less 2^15 as a signed word, so that pairs add up in 32 bits.
  const __m256i bias = _mm256_set1_epi16(static_cast<std::int16_t>(0x8000));
  const __m256i ones = _mm256_set1_epi16(1);
  __m256i sums = _mm256_setzero_si256();
#pragma GCC unroll 8
  for (int b = 0; b < blocks; ++b) {
    const int at = std::min(b * blockChildren, lastBlock);
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws.first + from + at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws.second + from + at));
    __m256i index = _mm256_sub_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), cull);
    __m256i picked = _mm256_shuffle_epi8(t[0], index);
#pragma GCC unroll 8
    for (int k = 1; k < tables; ++k) {
      index = _mm256_sub_epi8(index, nextTable);
      picked = _mm256_xor_si256(picked, _mm256_shuffle_epi8(t[k], index));
    }
    // [16 low bytes | 16 high bytes] to [8 low, 8 high | 8 low, 8 high], then each half's pairs.
    const __m256i crossed = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(picked, 0xD8), interleave);
    const __m256i genomes = _mm256_xor_si256(
        crossed, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(draws.flips + from + at)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(children + at), genomes);
    __m256i counted = _mm256_xor_si256(genomes, bias);
    if (lastBlockNew != blockChildren && b == blocks - 1) {
      // Only the lanes the block before did not hold; a lane zeroed here counts as 2^15 below.
      const __m256i lane = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      counted = _mm256_and_si256(
          counted, _mm256_cmpgt_epi16(lane, _mm256_set1_epi16(blockChildren - 1 - lastBlockNew)));
    }
    sums = _mm256_add_epi32(sums, _mm256_madd_epi16(counted, ones));
  }
  return GenomeSum(_mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1)));
}

}  // namespace

std::int32_t BreedAvx2(const ChildDraws& draws, int from, std::int32_t cullCount, const std::uint16_t* sorted,
                       std::uint16_t* children) {
  const auto made = []<int tables>() { return &Breed<tables>; };
  return BreedWithTables(made, draws, from, cullCount, sorted, children);
}
