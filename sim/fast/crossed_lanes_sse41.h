// The crossed children's producer with 32-bit state lanes in 128-bit vectors: the SSE2 shape of
// crossed_lanes.h (8 children a group, the same 16-bit draws), its states stepped by SSE4.1's
// 32-bit lane multiply in place of 16-bit halves. For the WebAssembly build, where that multiply
// is WebAssembly's own i32x4.mul and the halves' emulation is slow.
#pragma once

#include <smmintrin.h>

#include <cstdint>

#include "sim/fast/crossed_lanes.h"
#include "sim/fast/crossed_tables.h"
#include "sim/fast/sse41_target.h"

namespace crossed {

struct Sse41 : Sse2 {
  // Children 0-3 and 4-7, each state doubled as in the AVX2 shape: it steps by the same
  // multiplier and twice the increment and holds the output in its top 15 bits.
  struct Lanes {
    __m128i first, second;
  };
  static constexpr DoubledJumps chainJumps[2] = {DoubledJumpsOf(SameChild, 0), DoubledJumpsOf(SameChild, 1)};

  TARNWICK_SSE41 static __m128i Load4(const std::uint32_t* from) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(from));
  }
  // Doubled states x a + c, lane by lane.
  TARNWICK_SSE41 static __m128i Jump(__m128i x, const std::uint32_t* a, const std::uint32_t* c) {
    return _mm_add_epi32(_mm_mullo_epi32(x, Load4(a)), Load4(c));
  }
  // The outputs of 8 doubled states, in lane order; each is below 2^15, so the signed pack keeps it.
  TARNWICK_SSE41 static Words Outputs(__m128i first, __m128i second) {
    return _mm_packs_epi32(_mm_srli_epi32(first, 17), _mm_srli_epi32(second, 17));
  }

  TARNWICK_SSE41 static Lanes Start(std::uint32_t state, int chain) {
    const __m128i x = _mm_set1_epi32(static_cast<int>(state * 2));
    const DoubledJumps& j = chainJumps[chain];
    return {Jump(x, j.multiplier.lane, j.increment.lane),
            Jump(x, j.multiplier.lane + 4, j.increment.lane + 4)};
  }

  TARNWICK_SSE41 static Words Step(Lanes& lanes) {
    const __m128i a = _mm_set1_epi32(static_cast<int>(lcgMultiplier));
    const __m128i c = _mm_set1_epi32(static_cast<int>(lcgIncrement * 2));
    lanes.first = _mm_add_epi32(_mm_mullo_epi32(lanes.first, a), c);
    lanes.second = _mm_add_epi32(_mm_mullo_epi32(lanes.second, a), c);
    return Outputs(lanes.first, lanes.second);
  }

  static constexpr Window32 windowMultipliers = WindowJumps(SameChild, Multiplier);
  static constexpr Window32 windowIncrements = WindowJumps(SameChild, DoubledIncrement);

  // Outputs 0-23 of the window from `state`, 8 to a vector.
  TARNWICK_SSE41 static void Window(std::uint32_t state, Words* out) {
    const __m128i x = _mm_set1_epi32(static_cast<int>(state * 2));
    for (int v = 0; v < windowWords; ++v) {
      const std::uint32_t* a = windowMultipliers.lane + 8 * v;
      const std::uint32_t* c = windowIncrements.lane + 8 * v;
      out[v] = Outputs(Jump(x, a, c), Jump(x, a + 4, c + 4));
    }
  }
};

}  // namespace crossed
