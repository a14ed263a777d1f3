// The vector shape of the stream marks (stream_marks_body.inc) with SSE2 alone: 16 outputs a block,
// states as 16-bit halves; mark_lanes_avx.h has AVX2 (32) and AVX-512 (64). Each shape says which
// output of a block each state lane makes, so that its packing order leaves the marks in stream
// order. The WebAssembly build takes this shape through emscripten's SSE2 header.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "sim/fast/lcg_halves.h"
#include "sim/fast/lcg_jump.h"
#include "sim/fast/sse2_words.h"

namespace marks {

struct Sse2 : Sse2Words {
  static constexpr int blockOutputs = 16;
  static constexpr int lanes = 8;  // per state vector; two vectors of halves
  using Test = __m128i;
  struct Lanes {
    __m128i low[2], high[2];
  };

  // Bits and bytes come out in lane order.
  static constexpr int OutputOf(int vector, int lane) { return lanes * vector + lane; }

  static Lanes Load(const std::uint32_t* states) {
    alignas(16) std::uint16_t halves[2][blockOutputs];
    for (int i = 0; i < blockOutputs; ++i) {
      halves[0][i] = static_cast<std::uint16_t>(states[i]);
      halves[1][i] = static_cast<std::uint16_t>(states[i] >> 16);
    }
    Lanes l;
#pragma GCC unroll 4
    for (int v = 0; v < 2; ++v) {
      l.low[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(halves[0] + lanes * v));
      l.high[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(halves[1] + lanes * v));
    }
    return l;
  }
  // The outputs of the states, which then move a block on.
  static void Next(Lanes& l, Words* r) {
    const LcgHalvesStep ahead(LcgJumpBy(blockOutputs));
#pragma GCC unroll 4
    for (int v = 0; v < 2; ++v) {
      r[v] = LcgHalvesStep::Output(l.high[v]);
      ahead.Advance(l.low[v], l.high[v]);
    }
  }

  // 1 in the lanes a test holds, 0 elsewhere.
  // One more where the test holds: its words are all ones, -1.
  static Words AddOne(Words w, Test t) { return _mm_sub_epi16(w, t); }
  static std::uint64_t Bits(Test a, Test b) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
  }
  static void StoreBytes(std::uint8_t* out, Words a, Words b) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
  }
  static void StoreWords(std::uint16_t* out, Words a, Words b) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), b);
  }
  // A byte of all ones where the test holds, 0 elsewhere.
  static void StoreTests(std::uint8_t* out, Test a, Test b) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi16(a, b));
  }
};

}  // namespace marks
