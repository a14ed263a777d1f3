// One generator step in 16-bit SSE2 lanes, for processors without a 32-bit vector multiply: each
// state is kept as its low and high halves in separate vectors, and
// (h 2^16 + l) a + c = l a_lo + c_lo + 2^16 (hi(l a_lo) + h a_lo + l a_hi + c_hi) mod 2^32,
// the carry out of the low half added in. The output is the new high half less its top bit.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "sim/fast/lcg_jump.h"

struct LcgHalvesStep {
  __m128i aLow, aHigh, cLow, cHigh, cLowBiased;

  // The same jump in every lane.
  explicit LcgHalvesStep(LcgJump jump)
      : LcgHalvesStep(_mm_set1_epi16(static_cast<std::int16_t>(jump.a & 0xFFFF)),
                      _mm_set1_epi16(static_cast<std::int16_t>(jump.a >> 16)),
                      _mm_set1_epi16(static_cast<std::int16_t>(jump.c & 0xFFFF)),
                      _mm_set1_epi16(static_cast<std::int16_t>(jump.c >> 16))) {}

  // A jump of each lane's own, as the halves of its multiplier and increment.
  LcgHalvesStep(__m128i aLow_, __m128i aHigh_, __m128i cLow_, __m128i cHigh_)
      : aLow(aLow_), aHigh(aHigh_), cLow(cLow_), cHigh(cHigh_), cLowBiased(_mm_xor_si128(cLow_, SignBit())) {}

  static __m128i SignBit() { return _mm_set1_epi16(static_cast<std::int16_t>(0x8000)); }

  // The 15-bit outputs of 8 states.
  static __m128i Output(__m128i high) { return _mm_and_si128(high, _mm_set1_epi16(0x7FFF)); }

  // Steps 8 states by the jump.
  void Advance(__m128i& low, __m128i& high) const {
    const __m128i productLow = _mm_mullo_epi16(low, aLow);
    const __m128i productHigh = _mm_add_epi16(
        _mm_mulhi_epu16(low, aLow), _mm_add_epi16(_mm_mullo_epi16(high, aLow), _mm_mullo_epi16(low, aHigh)));
    low = _mm_add_epi16(productLow, cLow);
    // The carry out of the low half: the sum wrapped below the increment. -1 where it did, and
    // SSE2 compares only signed words, so both sides are shifted by 2^15.
    const __m128i carry = _mm_cmpgt_epi16(cLowBiased, _mm_xor_si128(low, SignBit()));
    high = _mm_sub_epi16(_mm_add_epi16(productHigh, cHigh), carry);
  }
};
