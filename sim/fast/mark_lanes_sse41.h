// The stream marks' SSE2 shape of mark_lanes.h (16 outputs a block, the same 16-bit words) with
// 32-bit state lanes stepped by SSE4.1's 32-bit lane multiply in place of 16-bit halves. For the
// WebAssembly build, where that multiply is WebAssembly's own i32x4.mul.
#pragma once

#include <smmintrin.h>

#include <cstdint>

#include "sim/fast/lcg_jump.h"
#include "sim/fast/mark_lanes.h"
#include "sim/fast/sse41_target.h"

namespace marks {

struct Sse41 : Sse2 {
  static constexpr int lanes = 4;
  // Four vectors of 4 states, each doubled: it steps by the same multiplier and twice the
  // increment and holds its output in the top 15 bits.
  struct Lanes {
    __m128i s[4];
  };

  // A word vector packs two state vectors in order, so the outputs stay in lane order.
  static constexpr int OutputOf(int vector, int lane) { return lanes * vector + lane; }

  TARNWICK_SSE41 static Lanes Load(const std::uint32_t* states) {
    Lanes l;
    for (int v = 0; v < 4; ++v) {
      l.s[v] = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(states + lanes * v)), 1);
    }
    return l;
  }
  TARNWICK_SSE41 static void Next(Lanes& l, Words* r) {
    constexpr LcgJump ahead = LcgJumpBy(blockOutputs);
    const __m128i a = _mm_set1_epi32(static_cast<int>(ahead.a));
    const __m128i c = _mm_set1_epi32(static_cast<int>(ahead.c * 2));
#pragma GCC unroll 4
    for (int w = 0; w < 2; ++w) {
      // Each output is below 2^15, so the signed pack keeps it.
      r[w] = _mm_packs_epi32(_mm_srli_epi32(l.s[2 * w], 17), _mm_srli_epi32(l.s[2 * w + 1], 17));
    }
#pragma GCC unroll 4
    for (__m128i& s : l.s) {
      s = _mm_add_epi32(_mm_mullo_epi32(s, a), c);
    }
  }
};

}  // namespace marks
